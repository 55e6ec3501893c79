// Hiding and isolating what is selected.

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/nodes/root/StartNode.h"

namespace
{
using ObjectList = std::vector<RylDisplayObject*>;

void AppendNodesOrGenerators(const CTreeModel& model, bool bNodes, ObjectList& vObjects)
{
    // In node mode a model without a root node adds nothing. The new objects go behind what the
    // list already holds.
    if (!bNodes)
        vObjects.insert(vObjects.end(), model.m_vGenerators.begin(), model.m_vGenerators.end());
    else if (model.m_pRootNode)
        model.m_pRootNode->CollectDescendants(vObjects);
}

// What the visibility commands act on in the model's present mode.
ObjectList GetCandidates(const CTreeModel& model)
{
    ObjectList vObjects;
    // Node editing decides between nodes and generators, while forces and collision objects are
    // candidates in both modes.
    AppendNodesOrGenerators(model, model.m_bNodeEditing, vObjects);
    vObjects.insert(vObjects.end(), model.m_vForceObjects.begin(), model.m_vForceObjects.end());
    vObjects.insert(vObjects.end(), model.m_vCollisionObjects.begin(), model.m_vCollisionObjects.end());
    return vObjects;
}

// What was hidden has missed the computes and the changes of its generator.
void CatchUp(CTreeModel& model, RylDisplayObject& object)
{
    // A generator marks its nodes dirty and leaves the work to the next compute, whereas a single
    // node is initialized by its generator at once. Forces and collision objects match neither
    // cast and need nothing.
    if (auto* pGenerator = dynamic_cast<CGenerator*>(&object))
    {
        pGenerator->DirtyNodeChildren();
        model.Invalidate();
    }
    else if (auto* pNode = dynamic_cast<CNode*>(&object))
        pNode->GetGenerator()->InitializeNode(pNode);
}

// The hidden and isolate-hidden flags of every object, which the document stores.
std::vector<bool> GetStoredVisibility(const CTreeModel& model)
{
    // Takes generators and nodes whatever the mode, because ending an isolation can change both.
    // The order is fixed and each object gives two flags, so two snapshots can be compared as long
    // as no object is added or removed between them.
    ObjectList vObjects;
    AppendNodesOrGenerators(model, /*bNodes=*/false, vObjects);
    AppendNodesOrGenerators(model, /*bNodes=*/true, vObjects);
    vObjects.insert(vObjects.end(), model.m_vForceObjects.begin(), model.m_vForceObjects.end());
    vObjects.insert(vObjects.end(), model.m_vCollisionObjects.begin(), model.m_vCollisionObjects.end());
    std::vector<bool> vFlags;
    vFlags.reserve(2 * vObjects.size());
    for (const RylDisplayObject* pObject : vObjects)
    {
        vFlags.push_back(pObject->GetHiddenFlag());
        vFlags.push_back(pObject->IsIsolateHidden());
    }
    return vFlags;
}

void SetIsolateHidden(CTreeModel& model, RylDisplayObject& object, bool bHide)
{
    // An object can remain hidden by its own flag when the isolation lets go of it. It catches up
    // only on the step from hidden to shown, which spares needless work for those that were
    // visible all along.
    const bool bWasHidden = object.IsHidden();
    object.SetIsolateHidden(bHide);
    if (bWasHidden && !object.IsHidden())
        CatchUp(model, object);
}
} // namespace

void CTreeModel::ToggleSelectedVisibility()
{
    // The root node carries the whole tree and is never hidden on its own.
    for (RylDisplayObject* pObject : GetCandidates(*this))
    {
        if (!pObject->IsSelected() || pObject == m_pRootNode)
            continue;
        pObject->ToggleHidden();
        // Toggling the object's own flag may leave it hidden by an isolation, so the outcome is
        // asked for instead of assumed.
        if (!pObject->IsHidden())
            CatchUp(*this, *pObject);
    }
    MarkBatchesForRebuild();
}

// Works as a toggle. With A selected and B and C visible, the first call hides B and C. A second
// call finds nothing unselected in view, so it ends the isolation and shows them again. Calling it
// with nothing selected also ends it.
void CTreeModel::IsolateSelection()
{
    ObjectList vCandidates = GetCandidates(*this);
    // Objects that are already hidden do not count. Otherwise those hidden by the isolation itself
    // would keep the second call from ending it.
    const auto IsInTheWay = [](const RylDisplayObject* p) { return !p->IsSelected() && !p->IsHidden(); };
    m_bIsolationActive =
        std::ranges::any_of(vCandidates, &RylDisplayObject::IsSelected) && std::ranges::any_of(vCandidates, IsInTheWay);

    // The isolation that now ends may have begun in the other mode.
    if (!m_bIsolationActive)
        AppendNodesOrGenerators(*this, !m_bNodeEditing, vCandidates);
    // Selected objects get false even while an isolation begins, so one hidden by an earlier
    // isolation comes back. The leading :: picks the helper above and not a member of the class.
    for (RylDisplayObject* pObject : vCandidates)
        ::SetIsolateHidden(*this, *pObject, m_bIsolationActive && !pObject->IsSelected());
    MarkBatchesForRebuild();
}

void CTreeModel::ApplyVisibilityAction(EVisibilityAction eAction)
{
    const std::vector<bool> vBefore = GetStoredVisibility(*this);
    if (eAction == EVisibilityAction::ToggleHidden)
        ToggleSelectedVisibility();
    else if (eAction == EVisibilityAction::ToggleIsolation)
        IsolateSelection();
    else if (eAction == EVisibilityAction::ShowAll)
        ShowAll();
    // Comparing the stored flags leaves the document unmodified when an action had no effect, such
    // as toggling with nothing selected.
    if (GetStoredVisibility(*this) != vBefore)
        GetOwner().MarkModified();

    // The lists of visible nodes follow the new flags before any redraw is requested.
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->RebuildVisibleNodeList();
    MarkBatchesForRebuild();
    SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/true);
    SysApp().RequestRedraw();
}
