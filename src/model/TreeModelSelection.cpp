// Queries and switches over what is selected and what is shown.

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/wind/Fan.h"

#include <ranges>

namespace
{
void SetEachSelected(const auto& vObjects, bool bSelect)
{
    for (RylDisplayObject* pObject : vObjects)
        pObject->SetSelected(bSelect);
}

// Returns a lazy view, not a copy: the filter runs as the caller iterates. That is why bMeshForces
// is captured by value, since the parameter is gone by then.
auto GetForces(const CTreeModel& cModel, bool bMeshForces)
{
    return cModel.m_vForceObjects.Get() |
           std::views::filter([=](const CForceObject* pForce) { return pForce->IsMeshForce() == bMeshForces; });
}

// An empty range gives false, because all_of holds for nothing. The forwarding reference is needed
// since a filter view cannot be iterated through a const reference.
bool AnyVisible(auto&& vObjects)
{
    return !std::ranges::all_of(vObjects, &RylNode::IsHidden);
}

bool AnyIsolateHidden(const auto& vObjects)
{
    return std::ranges::any_of(vObjects, &RylNode::IsIsolateHidden);
}

// The document stores what is hidden, though it is not undone.
void ToggleVisibility(CTreeModel& model, auto&& vObjects)
{
    // Decided once, before anything changes, so that all objects end up alike. With one of three
    // visible, all three become hidden; only when all three are hidden are they shown.
    const bool bHide = AnyVisible(vObjects);
    for (RylDisplayObject* pObject : vObjects)
        pObject->SetHidden(bHide);
    // With no objects nothing has changed, so the document is not marked as modified.
    if (!std::ranges::empty(vObjects))
        model.GetOwner().MarkModified();
    SysApp().RequestToolbarUpdate();
    SysApp().RequestRedraw();
}

// True when the object was hidden.
bool Show(RylDisplayObject* pObject)
{
    if (!pObject->IsHidden())
        return false;
    pObject->SetIsolateHidden(false);
    pObject->SetHidden(false);
    return true;
}
} // namespace

// ---- Selection ----

void CTreeModel::SetAllSelected(bool bSelect, bool bDeselectModelFirst)
{
    // Comes before the recursive call so that it cannot undo what that call selects.
    if (bDeselectModelFirst)
        SetSelected(false);
    SetSelectedRecursive(bSelect);
    SetEachSelected(m_vGenerators, bSelect);
    SetEachSelected(m_vLinks, bSelect);
    SetEachSelected(m_vForceObjects, bSelect);
    SetEachSelected(m_vCollisionObjects, bSelect);
    SetEachSelected(m_vControlPoints, bSelect);
}

// Walks depth first and appends each selected node ahead of its descendants. Neither vNodes nor
// the two flags are reset here: the flags are only ever raised, so they add to whatever they held
// before the call.
void CTreeModel::CollectSelectedNodes(RylDisplayObject* pTop, std::vector<CNode*>& vNodes)
{
    if (!pTop)
        return;

    // An unselected object, or a selected one that is not a node, is not collected, but its
    // children are still visited.
    if (auto* pNode = pTop->IsSelected() ? dynamic_cast<CNode*>(pTop) : nullptr)
    {
        m_bSelectionHasSubD |= pNode->IsSubDivNode();
        m_bSelectionHasCage |= pNode->IsCageNode();
        pNode->MarkActingForces();
        vNodes.push_back(pNode);
    }
    for (RylDisplayObject* pChild : pTop->GetChildren())
        CollectSelectedNodes(pChild, vNodes);
}

// Appends to vObjects without clearing it, forces first and then control points. pLeftOut is
// skipped even if it is selected.
void CTreeModel::GetSelectedForcesAndControlPoints(std::vector<RylDisplayObject*>& vObjects,
                                                   const RylDisplayObject* pLeftOut) const
{
    const auto IsWanted = [&](const RylDisplayObject* pObject) { return pObject != pLeftOut && pObject->IsSelected(); };
    std::ranges::copy_if(m_vForceObjects, std::back_inserter(vObjects), IsWanted);
    std::ranges::copy_if(m_vControlPoints, std::back_inserter(vObjects), IsWanted);
}

int32_t CTreeModel::GetSelectedObjectCount() const
{
    // Starts from stored counts rather than scanning the lists, so the result is only as current
    // as those counts. The axis, light and fan are checked directly; each may be null and adds one
    // if selected.
    int32_t nCount = m_sSelectionCounts.GetTotal();
    for (const RylDisplayObject* pObject :
         std::initializer_list<const RylDisplayObject*>{GetAxis(), GetLight(), GetFan()})
        nCount += pObject && pObject->IsSelected();
    return nCount;
}

// The same box is handed to each selected generator in turn. With none selected, the
// default-constructed box is returned.
RylBoundingBox CTreeModel::GetSelectedExtents() const
{
    RylBoundingBox cExtents;
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->IsSelected())
            pGenerator->GetNodesExtents(cExtents);
    }
    return cExtents;
}

// Everything is deselected first, so without a fan the call ends with an empty selection, and the
// change is still announced.
void CTreeModel::SelectGlobalWind()
{
    SysApp().SelectAll(false);
    if (m_pFan)
        m_pFan->SetSelected(true);
    SysApp().RequestPropertyGroupFocus("");
    SysApp().OnSelectionChanged();
}

void CTreeModel::ToggleNodeEditing()
{
    if (m_bNodeEditing)
    {
        // The selection has to be remembered before the root's recursive deselection wipes it, or
        // ReselectNodes would have nothing to bring back.
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->RememberSelectedNodes();
        if (m_pRootNode)
            m_pRootNode->SetSelectedRecursive(false);
        m_bNodeEditing = false;
    }
    else
    {
        // Raised before the nodes are reselected, just as the other branch lowers it only after
        // deselecting. Both selection changes thus run with node editing on.
        m_bNodeEditing = true;
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->ReselectNodes();
    }
    // A drawing target does not survive the switch in either direction.
    SetHandDrawnEditNode(nullptr);
    MarkBatchesForRebuild();
    SysApp().OnSelectionChanged();
}

// ---- Visibility ----

bool CTreeModel::AnyCollisionObjectVisible() const
{
    return AnyVisible(m_vCollisionObjects);
}

bool CTreeModel::AnyForceVisible() const
{
    return AnyVisible(GetForces(*this, /*bMeshForces=*/false));
}

bool CTreeModel::AnyMeshForceVisible() const
{
    return AnyVisible(GetForces(*this, /*bMeshForces=*/true));
}

void CTreeModel::ToggleCollisionObjectVisibility()
{
    ToggleVisibility(*this, m_vCollisionObjects);
}

void CTreeModel::ToggleForceVisibility()
{
    ToggleVisibility(*this, GetForces(*this, /*bMeshForces=*/false));
}

void CTreeModel::ToggleMeshForceVisibility()
{
    ToggleVisibility(*this, GetForces(*this, /*bMeshForces=*/true));
}

void CTreeModel::ShowAll()
{
    std::ranges::for_each(m_vForceObjects, Show);
    std::ranges::for_each(m_vCollisionObjects, Show);
    for (CGenerator* pGenerator : m_vGenerators)
    {
        pGenerator->ForgetHiddenNodesDue();
        // Nodes are shown before the generator's list of visible nodes is rebuilt, so that the
        // list includes them.
        std::ranges::for_each(pGenerator->GetNodes(), Show);
        pGenerator->RebuildVisibleNodeList();
        // Only a generator that was itself hidden has its node children dirtied and the model
        // invalidated; the others skip that work.
        if (Show(pGenerator))
        {
            pGenerator->DirtyNodeChildren();
            Invalidate();
        }
    }
    m_bIsolationActive = false;
    MarkBatchesForRebuild();
}

void CTreeModel::UpdateIsolationState()
{
    // In node editing the nodes' own flags decide, otherwise the generator's flag does. Forces and
    // collision objects are checked in both modes.
    const auto IsIsolateHidden = [&](const CGenerator* pGenerator) {
        return m_bNodeEditing ? AnyIsolateHidden(pGenerator->GetNodes()) : pGenerator->IsIsolateHidden();
    };
    m_bIsolationActive = std::ranges::any_of(m_vGenerators, IsIsolateHidden) || AnyIsolateHidden(m_vForceObjects) ||
                         AnyIsolateHidden(m_vCollisionObjects);
}
