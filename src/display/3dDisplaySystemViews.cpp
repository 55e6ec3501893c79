// What the viewports look at: framing, and changing one projection for another.
#include "display/3dDisplaySystem.h"

#include "display/projections/Camera.h"
#include "display/projections/FbxCamera.h"
#include "display/projections/OrthoProjection.h"
#include "display/projections/Perspective.h"
#include "gl/Ryl3dCamera.h"
#include "model/TreeModel.h"

namespace
{
// Times the diagonal of the scene.
constexpr float c_fNearPerDiagonal = 0.001f;
constexpr float c_fFarPerDiagonal = 12.0f;

constexpr float c_fEmptySceneMargin = 5.0f;

// By the sum of its edges; null when none has a size.
const RylDisplayObject* FindLargest(const std::vector<RylDisplayObject*>& vObjects, bool bContributorsOnly)
{
    const RylDisplayObject* pLargest = nullptr;
    // Starting at zero with a strict comparison keeps out objects without size, and of two equally
    // large ones the first stays.
    float fLargest = 0.0f;
    for (const RylDisplayObject* pObject : vObjects)
    {
        if (!pObject->GetExtents().IsValid() || (bContributorsOnly && !pObject->ContributesToExtents()))
            continue;
        const RylVector3 vecSize = pObject->GetExtents().GetSize();
        if (const float fSum = vecSize.x + vecSize.y + vecSize.z; fSum > fLargest)
        {
            fLargest = fSum;
            pLargest = pObject;
        }
    }
    return pLargest;
}
} // namespace

// ---- Framing ----

std::vector<EViewportPosition> C3dDisplaySystem::ChooseViewports(bool bAll) const
{
    if (bAll)
        return {PT_UPPER_LEFT, PT_LOWER_LEFT, PT_UPPER_RIGHT, PT_LOWER_RIGHT};
    return {GetActiveViewport()};
}

void C3dDisplaySystem::ZoomAll(bool bAllViewports)
{
    FrameScene(ChooseViewports(bAllViewports));
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::ZoomSelected(bool bAllViewports)
{
    FrameSelection(ChooseViewports(bAllViewports));
}

void C3dDisplaySystem::FrameScene(const std::vector<EViewportPosition>& vViewports)
{
    // The steps below depend on this box: the projections receive it before they zoom, and
    // FitClipPlanes measures its diagonal.
    m_boxSceneExtents = ComputeSceneExtents();
    if (GetObjectList().empty())
    {
        // An empty scene is framed with room around it: the box grows to five times its size about
        // its own centre. One from -1 to 1 has size 2, half size 5 after scaling, and so becomes
        // -5 to 5.
        const RylVector3 vecHalfSize = m_boxSceneExtents.GetSize() * (0.5f * c_fEmptySceneMargin);
        m_boxSceneExtents = {m_boxSceneExtents.GetCenter() - vecHalfSize, m_boxSceneExtents.GetCenter() + vecHalfSize};
    }

    // These two hold when no contributing object has a size.
    RylVector3 vecDirection(1.0f, -1.0f, 0.0f);
    RylVector3 vecUp(0.25f, 0.25f, 1.0f);
    if (const RylDisplayObject* pLargest = FindLargest(m_cScene.CollectDescendants(), /*bContributorsOnly=*/true))
    {
        pLargest->GetPreferredView(vecDirection, vecUp);
        // Only the slope of the preferred direction is kept; the horizontal part is always the
        // same diagonal. A preference of (0, 1, -0.5) becomes (1, -1, -0.5) and, divided by its
        // length of 1.5, about (0.67, -0.67, -0.33).
        vecDirection = Normalized({1.0f, -1.0f, vecDirection.z});
        // The factor pulls the up vector towards the vertical: (0.6, 0, 0.8) becomes (0.6, 0, 16),
        // which normalizes to about (0.04, 0, 1).
        vecUp = Normalized({vecUp.x, vecUp.y, 20.0f * vecUp.z});
    }

    for (const EViewportPosition ePosition : vViewports)
    {
        // ZoomExtents is given no box, so the projection must have the new extents first.
        GetProjection(ePosition).SetExtents(m_boxSceneExtents);
        GetProjection(ePosition).ZoomExtents(vecDirection, vecUp, m_sSettings.m_fZoomBias);
    }
    // While objects are being restored, the clip planes keep the values they have.
    if (!SysApp().IsRestoringObjects())
        FitClipPlanes();
}

// False when nothing that has a size is selected.
bool C3dDisplaySystem::FrameSelection(const std::vector<EViewportPosition>& vViewports)
{
    const std::vector<RylDisplayObject*> vSelected = m_cScene.CollectSelected();
    RylBoundingBox box = m_model.GetSelectedExtents();
    // An invalid box is replaced by a default one, so that none of its corners enter the union
    // below.
    if (!box.IsValid())
        box = {};
    for (const RylDisplayObject* pObject : vSelected)
    {
        if (const RylBoundingBox boxObject = pObject->GetWorldExtents(/*bIncludeOrigin=*/false); boxObject.IsValid())
            box.Grow(boxObject);
    }
    // Leaving here means that no view has been touched, so the caller can fall back on FrameScene,
    // as SetViewportProjectionType does.
    if (!box.IsValid())
        return false;

    RylVector3 vecDirection = c_vecUnitX;
    RylVector3 vecUp(0.0f, 1.0f, 2.0f);
    // A largest object can only come from vSelected, so the list has a first entry inside this
    // branch.
    if (const RylDisplayObject* pLargest = FindLargest(vSelected, /*bContributorsOnly=*/false))
    {
        pLargest->GetPreferredView(vecDirection, vecUp);
        const RylMatrix4 matFirst = vSelected.front()->GetDisplayMatrix();
        vecDirection = Normalized(matFirst.TransformDirection(vecDirection));
        vecUp = Normalized(matFirst.TransformDirection(vecUp));
    }

    UpdateSceneExtents();
    for (const EViewportPosition ePosition : vViewports)
        GetProjection(ePosition).ZoomBox(box, vecDirection, vecUp, m_sSettings.m_fZoomBias);
    return true;
}

void C3dDisplaySystem::FitClipPlanes()
{
    const float fDiagonal = m_boxSceneExtents.GetSize().Length();
    // An empty scene, or a diagonal that is zero, subnormal, infinite or not a number, keeps the
    // previous planes. This stops a near plane of zero from getting into the projection.
    if (GetObjectList().empty() || !std::isnormal(fDiagonal))
        return;
    // Both planes grow with the scene, so their ratio stays at 12000. A diagonal of 10 gives a
    // near plane at 0.01 and a far plane at 120.
    m_fAutomaticNear = c_fNearPerDiagonal * fDiagonal;
    m_fAutomaticFar = c_fFarPerDiagonal * fDiagonal;
}

void C3dDisplaySystem::ZoomToHoverPoint()
{
    // The point is the one that the last pick left behind; each pick resets it before it looks for
    // a new one.
    if (!m_hoverPoint)
        return;
    GetActiveProjection().SetPivot(*m_hoverPoint);
    SysApp().SelectAll(false);
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::CameraViewCommand(ECameraViewCommand eCommand)
{
    CProjection& projection = GetActiveProjection();
    if (eCommand == ECameraViewCommand::Copy)
        projection.CopyView();
    else if (eCommand == ECameraViewCommand::Paste)
        projection.PasteView();
    else if (eCommand == ECameraViewCommand::Reset)
        projection.ResetView();
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::ScaleScene(float fFactor)
{
    ScaleNavigation(fFactor);
    UpdateSceneExtents();
}

void C3dDisplaySystem::ScaleNavigation(float fFactor)
{
    // This goes over the whole array and not just the viewports of the current layout, so a hidden
    // one has the right scale when it is shown again.
    for (SViewport& viewport : m_aViewports)
        viewport.m_pProjection->ScaleNavigation(fFactor);
    m_bExtentsDirty = true;
}

bool C3dDisplaySystem::Animate() const
{
    bool bMoves = false;
    // The compound assignment calls Animate on each visible viewport. A short-circuiting "or"
    // would stop the others as soon as one moves.
    for (const EViewportPosition ePosition : m_cLayout.GetViewports())
        bMoves |= GetProjection(ePosition).Animate();
    return bMoves;
}

// ---- Projections ----

std::unique_ptr<CProjection> C3dDisplaySystem::CreateProjection(EViewportPosition ePosition, EProjectionType eType,
                                                                Ryl3dCamera* pCamera, const std::string& strFbxCamera)
{
    // A new projection works on the viewport's own grid and view, so these outlast a change of
    // projection.
    RylGrid& grid = m_aViewports[ePosition].m_cGrid;
    SCameraView& view = m_aViewports[ePosition].m_sView;
    switch (eType)
    {
    case EProjectionType::Perspective:
        return std::make_unique<CPerspective>(grid, view);
    case EProjectionType::XYPlane:
        return std::make_unique<CXYPlane>(grid, view);
    case EProjectionType::XZPlane:
        return std::make_unique<CXZPlane>(grid, view);
    case EProjectionType::YZPlane:
        return std::make_unique<CYZPlane>(grid, view);
    case EProjectionType::Camera:
        return std::make_unique<CCamera>(pCamera, m_cScene, grid, view);
    case EProjectionType::FbxCamera:
        return std::make_unique<CFbxCamera>(strFbxCamera, m_owner, grid, view);
    }
    // A number that is no known type ends here, for instance one that ReadXml has cast from a
    // document. SetViewportProjectionType then keeps the projection it has.
    return nullptr;
}

void C3dDisplaySystem::SetViewportProjectionType(EViewportPosition ePosition, EProjectionType eType,
                                                 Ryl3dCamera* pCamera, const std::string& strFbxCamera)
{
    std::unique_ptr<CProjection> pProjection = CreateProjection(ePosition, eType, pCamera, strFbxCamera);
    if (!pProjection)
        return;

    // This must be read before the old projection is replaced two lines below.
    pProjection->m_bShowBackground = GetProjection(ePosition).m_bShowBackground;
    pProjection->SetExtents(ComputeSceneExtents());
    m_aViewports[ePosition].m_pProjection = std::move(pProjection);
    // A new perspective frames the selection, or the whole scene when nothing selected has a size.
    // The type is tested first, so that the other projections are not framed at all.
    if (eType == EProjectionType::Perspective && !FrameSelection({ePosition}))
        FrameScene({ePosition});
}

void C3dDisplaySystem::SetProjectionType(EProjectionType eType, Ryl3dCamera* pCamera, const std::string& strFbxCamera)
{
    const bool bSameType = eType == GetActiveProjectionType();
    if (eType == EProjectionType::Camera && !pCamera)
    {
        const std::vector<Ryl3dCamera*> vCameras = CollectCameras();
        if (vCameras.empty())
        {
            // The type passed on is no longer Camera, so the call cannot come back to this branch.
            // If the view is a perspective already, that call changes nothing and only the zoom
            // takes effect.
            SetProjectionType(EProjectionType::Perspective);
            ZoomAll(/*bAllViewports=*/false);
        }
        else if (!bSameType)
        {
            // A viewport that already looks through a camera keeps it when no particular one is
            // asked for; otherwise the first in the scene is taken.
            SetViewportProjectionType(GetActiveViewport(), eType, vCameras.front());
        }
    }
    else if (!bSameType || eType == EProjectionType::Camera || eType == EProjectionType::FbxCamera)
    {
        // The two camera types are rebuilt even when the type stays the same, because the camera
        // may be another one.
        SetViewportProjectionType(GetActiveViewport(), eType, pCamera, strFbxCamera);
    }
}

void C3dDisplaySystem::SetCameraByName(const std::string& strName)
{
    const std::vector<Ryl3dCamera*> vCameras = CollectCameras();
    // When several cameras share the name, the first one wins.
    const auto it = std::ranges::find(vCameras, strName, &Ryl3dCamera::GetName);
    if (it != vCameras.end())
        SetProjectionType(EProjectionType::Camera, *it);
    else
        PrintError(m_owner.GetMessageSource(), "Camera '%s' not found (projection unchanged)\n", strName);
}

void C3dDisplaySystem::SetCameraByPointer(uint32_t uiIdentity)
{
    const std::vector<Ryl3dCamera*> vCameras = CollectCameras();
    // The number is a place in the list, counted from one: 1 means vCameras[0]. Zero and numbers
    // beyond the end are reported as errors.
    if (uiIdentity >= 1 && uiIdentity <= vCameras.size())
        SetProjectionType(EProjectionType::Camera, vCameras[uiIdentity - 1]);
    else
        PrintError(m_owner.GetMessageSource(), "Camera not found (projection unchanged)\n");
}

// Tells whether the active view may be moved. A Locked scene camera gives false, and a Frozen one
// is first exchanged for a perspective that shows the same view. In the remaining cases the answer
// is true and the projection stays.
bool C3dDisplaySystem::DetachFromSceneCamera()
{
    const Ryl3dCamera* pCamera = GetActiveCameraObject();
    if (GetActiveProjectionType() != EProjectionType::Camera || !pCamera)
        return true;
    if (pCamera->GetInputLock() != ECameraInputLock::Frozen)
        return pCamera->GetInputLock() != ECameraInputLock::Locked;

    SetViewportProjectionType(GetActiveViewport(), EProjectionType::Perspective);
    // The camera's matrix is set after the exchange, because the exchange frames the selection or
    // the scene and would overwrite it. GetActiveCameraObject now yields the camera of the new
    // perspective, while pCamera still points to the former one.
    GetActiveCameraObject()->SetMatrix(pCamera->GetWorldMatrix());
    GetActiveCameraObject()->CopyFrom(*pCamera);
    return true;
}
