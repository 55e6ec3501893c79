/*
 * Gathers the handles that the selected nodes offer, finds the one under the pointer and turns a
 * drag along it into a property change. Rebuild fills the entry list, UpdateHover picks a piece of
 * an outline, and BeginDrag and Drag measure the pointer's rays against the line through that
 * piece. The hover is kept as a node and a property, not as a pointer into the list, so it can be
 * found again after a Rebuild. Removing a listed node empties the list, and NeedsRebuild then
 * answers true until Rebuild has run.
 */
#include "display/manipulators/NodeManipulatorSet.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"

namespace
{
constexpr float c_fGrabDistance = 5.0f; // pixels
// The squared sine of about one degree. Seen more nearly end-on, a pixel would be worth any length of the handle.
constexpr float c_fParallelLimit = 3e-4f;

CNode* AsPresentNode(RylDisplayObject* pObject)
{
    auto* pNode = dynamic_cast<CNode*>(pObject);
    return pNode && pNode->IsPresent() ? pNode : nullptr;
}

void AddToProperty(RylProperty& property, float fChange)
{
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&property))
    {
        pCurve->SetCurveValue(pCurve->GetCurveValue() + fChange);
        pCurve->SetEnabledValue(true);
    }
    else
    {
        property.SetFloat(property.GetFloat() + fChange);
    }
}
} // namespace

// ---- The entries ----

void CNodeManipulatorSet::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    // DropHover also clears m_bDragging, so disabling ends a running drag.
    if (!bEnabled)
        DropHover();
}

void CNodeManipulatorSet::Rebuild(const std::vector<RylDisplayObject*>& vSelected)
{
    m_vEntries.clear();
    m_vProperties.clear();
    m_vNodes.clear();
    m_setNodes.clear();
    m_bNodeRemoved = false;

    for (RylDisplayObject* pObject : vSelected)
    {
        CNode* pNode = AsPresentNode(pObject);
        if (!pNode)
            continue;
        pNode->AddManipulators(m_vEntries);
        m_vNodes.push_back(pNode);
        m_setNodes.insert(pNode);
    }
    for (const CNodeManipulator& handle : m_vEntries)
    {
        // An entry without a property is left out. NeedsRebuild takes a null handle for a property
        // that has gone, and would otherwise ask for a rebuild every time.
        if (handle.m_pProperty)
            m_vProperties.emplace_back(handle.m_pProperty);
    }

    // The last selected object decides even if it is no present node; no earlier node takes its
    // place then.
    m_pCurrentNode = vSelected.empty() ? nullptr : AsPresentNode(vSelected.back());
    if (!FindHovered())
        DropHover();
}

void CNodeManipulatorSet::Clear()
{
    Rebuild({});
}

void CNodeManipulatorSet::RemoveNode(const RylBase* pObject)
{
    // An earlier removal may have emptied m_setNodes while the hover lived on, so the hovered node
    // is checked before the set.
    if (pObject == m_pHoveredNode)
        DropHover();
    if (!m_setNodes.contains(pObject))
        return;

    m_vEntries.clear();
    m_vNodes.clear();
    m_setNodes.clear();
    m_pCurrentNode = nullptr;
    m_bNodeRemoved = true;
}

bool CNodeManipulatorSet::NeedsRebuild() const
{
    return m_bNodeRemoved || std::ranges::any_of(m_vProperties, [](const auto& property) { return !property; });
}

void CNodeManipulatorSet::Refresh()
{
    // The request is used up here. Without one, a drag updates just the hovered node, and
    // otherwise the entries stay as they are.
    if (std::exchange(m_bFullRefresh, false))
    {
        for (CNode* pNode : m_vNodes)
            pNode->UpdateManipulators(m_vEntries);
    }
    else if (m_bDragging && FindHovered())
    {
        m_pHoveredNode->UpdateManipulators(m_vEntries);
    }
}

// ---- Hovering ----

const CNodeManipulator* CNodeManipulatorSet::FindHovered() const
{
    const RylProperty* pProperty = m_pHoveredProperty.Get();
    if (!pProperty)
        return nullptr;
    const auto it = std::ranges::find_if(m_vEntries, [&](const CNodeManipulator& handle) {
        return handle.m_pNode == m_pHoveredNode && handle.m_pProperty == pProperty;
    });
    return it != m_vEntries.end() ? &*it : nullptr;
}

void CNodeManipulatorSet::DropHover()
{
    m_pHoveredNode = nullptr;
    m_pHoveredProperty = {};
    m_bDragging = false;
}

bool CNodeManipulatorSet::UpdateHover(const RylVector2& vecPixel, const SCameraView& view)
{
    if (m_bDragging || !m_bEnabled)
        return false;

    const CNodeManipulator* pNearest = nullptr;
    // Starting at the limit means that a piece must be nearer than 5 pixels to count at all; at
    // equal distances the earlier one stays.
    float fNearest = c_fGrabDistance;
    for (const CNodeManipulator& handle : m_vEntries)
    {
        if (handle.m_pNode != m_pCurrentNode || !handle.m_pProperty)
            continue;
        // An arrow gives one segment that starts at m_vecPosition, where the product below is 0,
        // so the test for the far half never drops it. A Line gives no points and is passed over.
        const std::vector<RylVector3> vOutline = GetHandleOutline(handle);
        for (size_t i = 0; i + 1 < vOutline.size(); ++i)
        {
            // The far half of a ring is not drawn. The slack keeps all of one that faces the viewer.
            if (Dot(vOutline[i] - handle.m_vecPosition, view.m_vecDirection) > 1e-3f * std::abs(handle.m_fSize))
                continue;
            const float fDistance =
                DistanceToSegment(vecPixel, ProjectToPixel(view, vOutline[i]), ProjectToPixel(view, vOutline[i + 1]));
            // Written as a negation so that a NaN distance is turned away too.
            if (!(fDistance < fNearest))
                continue;
            fNearest = fDistance;
            pNearest = &handle;
            m_sGrabbedPiece = {vOutline[i], vOutline[i + 1]};
        }
    }

    // Both lookups point into the same unchanged list, so comparing the pointers tells whether the
    // hovered entry is another one.
    const CNodeManipulator* pBefore = FindHovered();
    m_pHoveredNode = pNearest ? pNearest->m_pNode : nullptr;
    m_pHoveredProperty = pNearest ? pNearest->m_pProperty : nullptr;
    return FindHovered() != pBefore;
}

std::string CNodeManipulatorSet::GetHoverLabel() const
{
    return IsHovering() && !m_bDragging ? m_pHoveredProperty->GetName() : std::string();
}

// ---- Dragging ----

std::optional<RylVector3> CNodeManipulatorSet::GetHandlePoint(const SCameraView& view, const RylVector2& vecPixel) const
{
    const auto vecNear = Unproject(view, vecPixel, 0.0f);
    const auto vecFar = Unproject(view, vecPixel, 1.0f);
    if (!vecNear || !vecFar)
    {
        Printf("<warning> Failed to compute property manipulation data %d %d\n", int(vecNear.has_value()),
               int(vecFar.has_value()));
        return std::nullopt;
    }

    const RylVector3 vecHandle = Normalized(m_sGrabbedPiece.m_vecEnd - m_sGrabbedPiece.m_vecStart);
    const RylVector3 vecRay = Normalized(*vecFar - *vecNear);
    const RylVector3 vecNormal = Cross(vecHandle, vecRay);
    if (vecNormal.LengthSquared() < c_fParallelLimit)
        return std::nullopt;

    // This is the parameter of the point on the handle's line that is closest to the ray. With the
    // piece starting at the origin along x, and a ray from (3, 2, 5) along -z, the normal is (0,
    // 1, 0) and t is 3, which gives (3, 0, 0).
    const float t = Dot(Cross(*vecNear - m_sGrabbedPiece.m_vecStart, vecRay), vecNormal) / vecNormal.LengthSquared();
    return m_sGrabbedPiece.m_vecStart + vecHandle * t;
}

bool CNodeManipulatorSet::BeginDrag(const SCameraView& view, const RylVector2& vecPixel, CModelOwner& undo)
{
    // The view or the tree may have changed since the pointer last moved.
    m_bDragging = false;
    // UpdateHover returns at once during a drag, so the flag has to be cleared before this call.
    UpdateHover(vecPixel, view);
    if (!m_bEnabled || !IsHovering())
        return false;

    m_bDragging = true;
    // This may be empty when the handle is seen end-on. The drag begins all the same, and Drag
    // waits until it has two points to compare.
    m_lastDragPoint = GetHandlePoint(view, vecPixel);
    // The loop walks a copy, so a change of m_vNodes while an undo step is recorded cannot disturb
    // it.
    for (CNode* pNode : std::vector(m_vNodes))
        undo.RecordUndo(pNode, "node manipulation");
    return true;
}

bool CNodeManipulatorSet::Drag(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta)
{
    const CNodeManipulator* pGrabbed = m_bDragging ? FindHovered() : nullptr;
    if (!pGrabbed)
        return false;
    if (!SysApp().IsMouseButtonDown(EMouseAction::Select))
        return true;

    const auto vecPoint = GetHandlePoint(view, vecPixel);
    // The last point is replaced even by an empty one. After a gap the next point is thus just a
    // new start, and the value does not jump by the whole distance.
    const auto vecLastPoint = std::exchange(m_lastDragPoint, vecPoint);
    if (!vecPoint || !vecLastPoint || pGrabbed->m_fValueScale == 0.0f)
        return true;

    const RylVector3 vecMove = *vecPoint - *vecLastPoint;
    // With a value scale of 2 and Shift held, a move of 4 units changes the value by 4 * 0.25 / 2
    // = 0.5. Shift wins over Alt.
    float fScale = (SysApp().IsShiftDown() ? 0.25f : SysApp().IsAltDown() ? 4.0f : 1.0f) / pGrabbed->m_fValueScale;
    // The amounts below are lengths and carry no sign, so the direction along the grabbed piece
    // supplies it, for pixel changes too.
    if (Dot(vecMove, m_sGrabbedPiece.m_vecEnd - m_sGrabbedPiece.m_vecStart) < 0.0f)
        fScale = -fScale;

    // A node may offer one property through several handles, and must still get the change only once.
    const std::string strClass = pGrabbed->m_pNode->GetClassName();
    const std::string strProperty = pGrabbed->m_pProperty->GetName();
    std::vector<CNodeManipulator> vMoved;
    for (const CNodeManipulator& handle : m_vEntries)
    {
        // Comparing with the last match is enough to skip handles that other names separate:
        // Length, Radius, Length on one node's properties leaves a single Length.
        if (handle.m_pProperty && (vMoved.empty() || vMoved.back().m_pProperty != handle.m_pProperty) &&
            handle.m_pProperty->GetName() == strProperty && handle.m_pNode->GetClassName() == strClass)
            vMoved.push_back(handle);
    }
    for (const CNodeManipulator& handle : vMoved)
    {
        if (handle.m_pNode->IsSubDivNode())
            handle.m_pNode->GetTreeModel()->InvalidateCages(handle.m_pNode->GetGenerator());
        // The grabbed handle's scale holds for all the nodes, while the choice between pixels and
        // world length is made by each handle.
        AddToProperty(*handle.m_pProperty, (handle.m_bPixelChange ? vecDelta.Length() : vecMove.Length()) * fScale);
        handle.m_pNode->RefreshIfDirty();
    }

    SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    return true;
}

bool CNodeManipulatorSet::EndDrag()
{
    // Read first, because DropHover clears the flag.
    const bool bWasDragging = m_bDragging;
    DropHover();
    return bWasDragging;
}
