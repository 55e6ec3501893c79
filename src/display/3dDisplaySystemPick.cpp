// What becomes of the object under the pointer: a selection, a drag, the start of a stroke, or the target of a drop.
#include "display/3dDisplaySystem.h"

#include "display/SceneTraversal.h"
#include "gl/Ryl3dCamera.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"
#include "model/wind/Fan.h"

namespace
{
bool IsLightOrFan(const RylDisplayObject* pObject)
{
    return dynamic_cast<const RylLight*>(pObject) || dynamic_cast<const CFan*>(pObject);
}

// Forces and collision objects must be selected first, so that a drag across them still turns the camera.
bool CanBeDragged(const RylDisplayObject* pObject)
{
    // The null test comes first because the later calls use the pointer. Lights and fans are
    // refused even when selected; a click on one switches the manipulator to rotation instead.
    if (!pObject || !pObject->HasTranslation() || IsLightOrFan(pObject))
        return false;
    // A force is decided here for good and never reaches the collision test below. A mesh force is
    // refused even when selected.
    if (const auto* pForce = dynamic_cast<const CForceObject*>(pObject))
        return pForce->IsSelected() && !pForce->IsMeshForce();
    return pObject->IsSelected() || !dynamic_cast<const CCollisionObject*>(pObject);
}
} // namespace

// ---- Requests ----

void C3dDisplaySystem::RequestPick(EPickPurpose ePurpose)
{
    const RylSysApp& app = SysApp();
    // Each new request replaces a hover that still waits, so quick moves of the pointer do not
    // pile up picks. Requests for other purposes stay queued and run in the order they came.
    CancelPicks(EPickPurpose::Hover);
    // The pick runs later, from RunPendingPicks, when keys, pointer and active viewport may have
    // changed. The request therefore keeps them as they were at the event.
    m_vPickRequests.push_back({.m_ePurpose = ePurpose,
                               .m_eViewport = GetActiveViewport(),
                               .m_vecPixel = m_cMouse.GetPosition(),
                               .m_bShift = app.IsShiftDown(),
                               .m_bControl = app.IsControlDown(),
                               .m_bAlt = app.IsAltDown(),
                               .m_bNavigationKey = IsNavigationKeyHeld(),
                               .m_bFocusMode = m_owner.IsInFocusMode()});
}

void C3dDisplaySystem::CancelPicks(EPickPurpose ePurpose)
{
    std::erase_if(m_vPickRequests, [&](const SPickRequest& request) { return request.m_ePurpose == ePurpose; });
}

void C3dDisplaySystem::RequestDrop(const RylMouseState& mouse, const SAssetDragData& sAsset)
{
    // RequestPick reads the pointer and the active viewport, so both must be up to date before it
    // is called.
    m_cMouse = mouse;
    m_cLayout.SetActive(m_cLayout.DetermineProjection(mouse.GetPosition()));
    RequestPick(EPickPurpose::Drop);
    m_vPickRequests.back().m_sAsset = sAsset;
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::RunPendingPicks()
{
    // While the model computes, requests stay queued for a later call.
    if (m_model.IsComputing())
        return;
    // The queue is emptied before the first pick runs, so a request made during a pick goes into
    // the new queue and does not disturb this loop.
    for (const SPickRequest& request : std::exchange(m_vPickRequests, {}))
        RunPick(request);
}

// ---- Answers ----

void C3dDisplaySystem::RunPick(const SPickRequest& request)
{
    // With the navigation key held outside focus mode, hover, click and stroke look for editable
    // spines alone. Press and drop set their own scope whatever the key.
    const bool bDraws = request.m_bNavigationKey && !request.m_bFocusMode;
    EPickScope eScope = bDraws ? EPickScope::EditableSpines : EPickScope::Everything;
    if (request.m_ePurpose == EPickPurpose::Press)
        eScope = EPickScope::SceneObjects;
    else if (request.m_ePurpose == EPickPurpose::Drop)
        eScope = EPickScope::WithMaterial;

    // A copy, so that the picking mark stays out of the viewport's own view.
    SCameraView view = GetView(request.m_eViewport);
    view.m_bPicking = true;
    SSceneContext context = GetContext(view);
    context.m_pViewCamera = GetProjection(request.m_eViewport).GetCameraObject();
    const SPickResult result = m_cPicker.Pick(context, request.m_vecPixel, eScope);

    // Every purpose shares this step: the handlers below take the object and its point from these
    // members, not from the request.
    m_pHoverObject = result.m_pObject;
    m_hoverPoint.reset();
    if (m_pHoverObject && m_pHoverObject->GetParent())
        m_cWatcher.Hold(m_pHoverObject);
    // A force gives its own position rather than the point that was hit. Lights, fans, the axis
    // and empty space leave the point unset, and ZoomToHoverPoint then does nothing.
    if (dynamic_cast<const CForceObject*>(m_pHoverObject))
        m_hoverPoint = m_pHoverObject->GetTranslation();
    else if (m_pHoverObject && !IsLightOrFan(m_pHoverObject) && m_pHoverObject != m_model.GetAxis())
        m_hoverPoint = Unproject(view, request.m_vecPixel, result.m_fDepth);

    switch (request.m_ePurpose)
    {
    case EPickPurpose::Hover:
        m_model.SetHandDrawnEditNode(m_cStroke.IsDrawing() ? nullptr : m_pHoverObject);
        return;
    case EPickPurpose::Press:
        BeginObjectDrag(request, result.m_fDepth);
        return;
    // The stroke begins first and then counts as a click too.
    case EPickPurpose::Stroke:
        BeginHandDrawing(request);
        [[fallthrough]];
    case EPickPurpose::Click:
        ResolveClick(request);
        break;
    case EPickPurpose::Drop:
        ResolveDrop(request.m_sAsset);
        break;
    }
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::ResolveClick(const SPickRequest& request)
{
    if (!request.m_bShift && !request.m_bControl && !request.m_bAlt && !request.m_bFocusMode)
        SysApp().SelectAll(false);

    // With the navigation key held outside focus mode, a click can clear the selection above but
    // selects nothing.
    if (m_pHoverObject && (!request.m_bNavigationKey || request.m_bFocusMode))
    {
        // Outside node editing a node passes its selection on to its generator, but not its deselection.
        const auto* pNode = m_model.m_bNodeEditing ? nullptr : dynamic_cast<const CNode*>(m_pHoverObject);
        RylSandboxIcon* pToggled = pNode ? static_cast<RylSandboxIcon*>(pNode->GetGenerator()) : m_pHoverObject;
        if (request.m_bShift)
            m_pHoverObject->SetSelectedRecursive(true);
        else if (request.m_bControl)
            pToggled->SetSelected(!pToggled->IsSelected());
        else
            m_pHoverObject->SetSelected(true);

        if (IsLightOrFan(m_pHoverObject))
        {
            m_cTransformManipulator.SetMode(EManipulatorMode::Rotate);
            m_bManipulatorModeChanged = true;
        }
    }

    UpdateManipulators();
    SysApp().OnSelectionChanged();
}

void C3dDisplaySystem::ResolveDrop(const SAssetDragData& sAsset)
{
    m_model.DropAsset(sAsset, m_pHoverObject);
    if (sAsset.m_eKind == EAssetKind::ColorSet)
        m_owner.OnColorSetDropped();
    UpdateManipulators();
}

void C3dDisplaySystem::BeginHandDrawing(const SPickRequest& request)
{
    const SCameraView& view = GetView(request.m_eViewport);
    auto* pNode = dynamic_cast<CNode*>(m_pHoverObject);
    // The root node, a node without an editable spine, or no node at all leads to a stroke on the
    // ground, provided there is a root node to carry it.
    if (pNode && pNode != m_model.m_pRootNode && pNode->HasEditableSpine() && m_hoverPoint)
        m_cStroke.BeginOnBranch(*pNode, view, *m_hoverPoint, m_sSettings.m_sStrokeSpacing);
    else if (m_model.m_pRootNode)
        m_cStroke.BeginOnGround(*m_model.m_pRootNode, view, request.m_vecPixel, m_sSettings.m_sStrokeSpacing);

    m_cWatcher.Hold(m_cStroke.GetNode());
    if (m_cStroke.IsDrawing())
        m_model.SetHandDrawnEditNode(nullptr);
}

void C3dDisplaySystem::BeginObjectDrag(const SPickRequest& request, float fDepth)
{
    if (!CanBeDragged(m_pHoverObject))
        return;

    // The list starts with the pressed object, so a node that is not selected can still be
    // dragged.
    std::vector<RylDisplayObject*> vObjects = {m_pHoverObject};
    m_model.GetSelectedForcesAndControlPoints(vObjects, m_pHoverObject);
    m_cTranslator.Begin(GetView(request.m_eViewport), request.m_vecPixel, fDepth, vObjects, m_model.GetOwner());
}

void C3dDisplaySystem::SelectInBox(const RylBoundingBox& box)
{
    if (!SysApp().IsControlDown())
        SysApp().SelectAll(false);
    m_cScene.SelectInBox(box);
    SysApp().OnSelectionChanged();
    UpdateManipulators();
}
