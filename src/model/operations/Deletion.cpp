// The edits that remove objects or throw away the work done on single nodes.

#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
constexpr char c_szDeletionLabel[] = "object deletion";

// The objects to delete, sorted by class before any is freed.
struct SDoomedObjects
{
    std::vector<CNode*> m_vNodes;
    std::vector<CLink*> m_vLinks;
    std::vector<CGenerator*> m_vGenerators;
    std::vector<CForceObject*> m_vForces;
    std::vector<CCollisionObject*> m_vCollisionObjects;
};

template <class T>
std::vector<T*> Pick(const COwnedList<T>& vObjects, const auto& isWanted)
{
    std::vector<T*> vPicked;
    std::ranges::copy_if(vObjects, std::back_inserter(vPicked), isWanted);
    return vPicked;
}

// Everything but nodes. A generator takes its links along.
SDoomedObjects PickDoomedObjects(const CTreeModel& model, const auto& isDoomed, const auto& isLinkDoomed)
{
    const auto IsGeneratorDoomed = [&](const CGenerator* p) { return p && isDoomed(p) && !p->IsRootGenerator(); };
    const auto LosesLink = [&](const CLink* pLink) {
        return isLinkDoomed(pLink) || IsGeneratorDoomed(pLink->GetSource()) || IsGeneratorDoomed(pLink->GetTarget());
    };
    return {.m_vLinks = Pick(model.m_vLinks, LosesLink),
            .m_vGenerators = Pick(model.m_vGenerators, IsGeneratorDoomed),
            .m_vForces = Pick(model.m_vForceObjects, isDoomed),
            .m_vCollisionObjects = Pick(model.m_vCollisionObjects, isDoomed)};
}

void RecordEach(CTreeModel& model, auto&& vObjects)
{
    for (RylPropertyContainer* pObject : vObjects)
        model.GetOwner().RecordUndo(pObject, c_szDeletionLabel);
}

void RecordDeletion(CTreeModel& model, const SDoomedObjects& doomed)
{
    RecordEach(model, doomed.m_vNodes);
    RecordEach(model, doomed.m_vLinks);
    RecordEach(model, doomed.m_vGenerators);
    RecordEach(model, doomed.m_vCollisionObjects);
    RecordEach(model, doomed.m_vForces);
    if (doomed.m_vForces.empty())
        return;

    // With a force go its settings in every generator, and in every node that has properties of its own.
    RecordEach(model, model.m_vGenerators);
    for (const CGenerator* pGenerator : model.m_vGenerators)
        RecordEach(model, pGenerator->GetNodes() | std::views::filter(&CNode::HasProperties));
}

// What else must be done again once a node of this kind is gone.
void NoteLossOf(CTreeModel& model, const CNode& kind)
{
    model.m_bCullingDue |= kind.TakesPartInCulling();
    if (kind.IsSubDivNode() || kind.IsCageNode())
    {
        model.InvalidateCages(nullptr);
        model.RecomputeAll();
    }
}

// The generators that stay and lose their nodes with what goes: their nodes that grew on what stays grow again as new
// objects, and are hidden or deleted again where the user had done so.
std::vector<CGenerator*> ListRegrown(const CTreeModel& model, const SDoomedObjects& doomed)
{
    std::vector<const CGenerator*> vCut;
    for (const CLink* pLink : doomed.m_vLinks)
        if (pLink->GetTarget())
            vCut.push_back(pLink->GetTarget());
    return ListGrownAgain(model, doomed.m_vGenerators, vCut);
}

void Delete(CTreeModel& model, const SDoomedObjects& doomed)
{
    for (const CNode* pNode : doomed.m_vNodes)
        NoteLossOf(model, *pNode);
    DeleteNodes(doomed.m_vNodes);

    for (CLink* pLink : doomed.m_vLinks)
    {
        for (const CGenerator* pEnd : {pLink->GetSource(), pLink->GetTarget()})
        {
            if (pEnd)
                NoteLossOf(model, *pEnd->GetTemplateNode());
        }
        model.RemoveLink(pLink);
        model.m_bCullingDue = true;
    }
    for (CGenerator* pGenerator : doomed.m_vGenerators)
    {
        NoteLossOf(model, *pGenerator->GetTemplateNode());
        model.RemoveGenerator(pGenerator);
    }
    for (CForceObject* pForce : doomed.m_vForces)
        model.RemoveForceObject(pForce);
    for (CCollisionObject* pObject : doomed.m_vCollisionObjects)
        model.RemoveCollisionObject(pObject);

    model.MarkBatchesForRebuild();
    SysApp().OnSelectionChanged();
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().RequestRedraw();
}

void DeleteSelectedKnots(CTreeModel& model)
{
    std::vector<CNode*> vNodes;
    for (const CControlPoint* pPoint : model.m_vControlPoints)
    {
        if (!pPoint->IsSelected() || !pPoint->IsMainPoint())
            continue;
        CNode* pNode = pPoint->GetOwnerNode();
        if (std::ranges::find(vNodes, pNode) == vNodes.end())
            vNodes.push_back(pNode);
        pNode->MarkControlPointsForDeletion(pPoint->GetIndex());
    }

    RecordEach(model, vNodes);
    for (CNode* pNode : vNodes)
        pNode->DeleteSelectedControlPoints();
}

// A generated node would only grow again, so it stays, marked. Answers the hand-drawn ones, which go for good.
std::vector<CNode*> MarkSelectedNodesDeleted(CTreeModel& model)
{
    std::vector<CNode*> vSelected;
    model.CollectSelectedNodes(model.m_pRootNode, vSelected);
    std::erase(vSelected, model.m_pRootNode);

    std::vector<CNode*> vHandDrawn;
    for (CNode* pNode : vSelected)
    {
        model.GetOwner().RecordUndo(pNode, c_szDeletionLabel);
        if (pNode->IsHandDrawn())
        {
            model.GetOwner().RecordUndo(pNode->GetGenerator(), c_szDeletionLabel);
            model.GetOwner().RecordUndo(pNode->GetParent(), c_szDeletionLabel);
            vHandDrawn.push_back(pNode);
            continue;
        }
        NoteLossOf(model, *pNode);
        pNode->MarkDeleted();
    }
    return vHandDrawn;
}

bool MayLoseNodeEdits(const CTreeModel& model, const std::vector<CGenerator*>& vGenerators, bool bWithDescendants)
{
    const int32_t nCount = model.CountEditedNodes(vGenerators, bWithDescendants);
    return nCount == 0 || SysApp().ConfirmNodeEditLoss(nCount);
}

void RequestCompute(CTreeModel& model)
{
    model.MarkBatchesForRebuild();
    model.Invalidate();
    SysApp().RequestRedraw();
}
} // namespace

namespace
{
// The nodes edited by hand that grow again as new nodes, on what stays, once the generators go: those that stand
// below a node of a generator that goes go with it. A generator that stays and loses a link grows all its nodes
// again, and with them what stands on them; a node that has none of those at or above it keeps its place.
int32_t CountEditsRegrown(const std::vector<CGenerator*>& vRegrown, const SDoomedObjects& doomed)
{
    if (!SysApp().GetWarnAboutNodeEditLosses())
        return 0;
    const auto IsGone = [&](const CGenerator* pGenerator) {
        return std::ranges::find(doomed.m_vGenerators, pGenerator) != doomed.m_vGenerators.end();
    };
    const auto IsCut = [&](const CGenerator* pGenerator) {
        return pGenerator && !IsGone(pGenerator) && std::ranges::any_of(doomed.m_vLinks, [&](const CLink* pLink) {
                   return pLink->GetTarget() == pGenerator;
               });
    };
    const auto GrowsAgain = [&](const CNode* pNode) {
        bool bCut = false;
        for (const CNode* pAt = pNode; pAt; pAt = pAt->GetParentNode())
        {
            if (pAt != pNode && IsGone(pAt->GetGenerator()))
                return false;
            bCut = bCut || IsCut(pAt->GetGenerator());
        }
        return bCut;
    };
    int32_t nCount = 0;
    for (const CGenerator* pGenerator : vRegrown)
    {
        nCount += static_cast<int32_t>(std::ranges::count_if(pGenerator->GetNodes(), [&](const CNode* pNode) {
            return pNode->IsEdited() && !pNode->IsDeleted() && GrowsAgain(pNode);
        }));
    }
    return nCount;
}
} // namespace

void CTreeModel::DeleteSelected()
{
    // A selected link goes only together with one of its generators.
    SDoomedObjects doomed = PickDoomedObjects(
        *this, [](const RylDisplayObject* p) { return p->IsSelected(); }, [](const CLink*) { return false; });
    const std::vector<CGenerator*> vRegrown = ListRegrown(*this, doomed);
    // What the user hid or deleted on them is taken away again, but what was edited by hand grows anew: as when a
    // link goes, the user is asked first.
    if (const int32_t nLost = CountEditsRegrown(vRegrown, doomed); nLost > 0 && !SysApp().ConfirmNodeEditLoss(nLost))
        return;

    GetOwner().ClearPropertyBar();
    DeleteSelectedKnots(*this);
    const TakenAwayPlaces vTakenAway = ListTakenAwayPlaces(vRegrown);
    doomed.m_vNodes = MarkSelectedNodesDeleted(*this);
    RecordDeletion(*this, doomed);
    Delete(*this, doomed);
    TakeAwayAgain(*this, vTakenAway);
}

namespace
{
SDoomedObjects PickListedObjects(const CTreeModel& model, const std::vector<RylDisplayObject*>& vObjects)
{
    const std::unordered_set<const RylDisplayObject*> setListed(vObjects.begin(), vObjects.end());
    const auto IsListed = [&](const RylDisplayObject* pObject) { return setListed.contains(pObject); };
    SDoomedObjects doomed = PickDoomedObjects(model, IsListed, IsListed);
    for (RylDisplayObject* pObject : vObjects)
    {
        auto* pNode = dynamic_cast<CNode*>(pObject);
        if (pNode && pNode != model.m_pRootNode && pNode->GetTreeModel() == &model)
            doomed.m_vNodes.push_back(pNode);
    }
    return doomed;
}

// The generators whose nodes go: those deleted, and those that lose a link to a parent that stays.
std::vector<CGenerator*> ListAffectedGenerators(const std::vector<RylDisplayObject*>& vObjects,
                                                const SDoomedObjects& doomed)
{
    const std::unordered_set<const RylDisplayObject*> setListed(vObjects.begin(), vObjects.end());
    std::vector<CGenerator*> vAffected = doomed.m_vGenerators;
    for (const CLink* pLink : doomed.m_vLinks)
    {
        if (setListed.contains(pLink) && pLink->GetTarget() && !setListed.contains(pLink->GetTarget()))
            vAffected.push_back(pLink->GetTarget());
    }
    return vAffected;
}
} // namespace

int32_t CTreeModel::CountEditsLostByDeleting(const std::vector<RylDisplayObject*>& vObjects) const
{
    return CountEditedNodes(ListAffectedGenerators(vObjects, PickListedObjects(*this, vObjects)),
                            /*bWithDescendants=*/true);
}

bool CTreeModel::DeleteObjects(const std::vector<RylDisplayObject*>& vObjects, bool bRecordUndo, bool bEditLossAgreed)
{
    SDoomedObjects doomed = PickListedObjects(*this, vObjects);
    // An undo step is applied whole or not at all.
    if (!SysApp().IsApplyingUndo() && !bEditLossAgreed &&
        !MayLoseNodeEdits(*this, ListAffectedGenerators(vObjects, doomed), /*bWithDescendants=*/true))
        return false;

    // An undo step brings back the nodes as they were by itself.
    const TakenAwayPlaces vTakenAway =
        SysApp().IsApplyingUndo() ? TakenAwayPlaces() : ListTakenAwayPlaces(ListRegrown(*this, doomed));
    GetOwner().ClearPropertyBar();
    if (bRecordUndo)
        RecordDeletion(*this, doomed);
    Delete(*this, doomed);
    return TakeAwayAgain(*this, vTakenAway);
}

void CTreeModel::ClearNodeEditsOfSelected()
{
    const std::vector<CGenerator*> vGenerators = GetSelectedGenerators();
    if (!MayLoseNodeEdits(*this, vGenerators, /*bWithDescendants=*/false))
        return;

    for (CGenerator* pGenerator : vGenerators)
    {
        // Clearing also brings back deleted nodes and ends hand drawing, and undo must take that back too; the
        // generator holds the records of its nodes that have not grown.
        if (pGenerator->HasHeldNodes())
            GetOwner().RecordUndo(pGenerator, "reset");
        for (CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode->IsEdited() || pNode->IsDeleted() || pNode->IsHandDrawn())
                GetOwner().RecordUndo(pNode, "reset");
        }
        pGenerator->ClearNodeEdits();
    }
    RequestCompute(*this);
}

void CTreeModel::RandomizeGenerators(bool bSelectedOnly)
{
    const std::vector<CGenerator*> vGenerators = bSelectedOnly ? GetSelectedGenerators() : m_vGenerators.Get();
    if (!MayLoseNodeEdits(*this, vGenerators, /*bWithDescendants=*/bSelectedOnly))
        return;

    for (CGenerator* pGenerator : vGenerators)
        pGenerator->Randomize();
    RequestCompute(*this);
}
