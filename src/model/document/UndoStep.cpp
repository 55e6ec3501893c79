#include "model/document/UndoStep.h"

#include "model/TreeModel.h"
#include "model/document/DocumentActivity.h"
#include "model/document/ObjectReader.h"
#include "model/document/ObjectWriter.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"

#include <unordered_set>

namespace
{
void ForEachList(CTreeModel& model, const auto& visit)
{
    visit(model.m_vGenerators);
    visit(model.m_vLinks);
    visit(model.m_vForceObjects);
    visit(model.m_vCollisionObjects);
}

// A node that its generator does not place: a drawn one, or one kept undrawn by a generator turned hand-drawn.
bool StoresItsPlace(RylXMLInterface& xml)
{
    const auto extra = CXmlScope::Enter(xml, "Extra");
    return extra && (xml.HasChild("HandDrawn") || xml.HasChild("Placement"));
}
} // namespace

CUndoStep::CUndoStep(CTreeModel& model, std::string strName, uint64_t uiState)
    : m_pModel(&model), m_strName(std::move(strName)), m_uiState(uiState), m_sOcclusionSettings(model.m_sAoSettings)
{
    // Rounding to the six digits of a file would change the tree.
    m_snapshot.SetExactNumbers(true);
    WriteHeader(m_snapshot, model);
    RecordListOrder();
}

// ---- Recording ----

void CUndoStep::MergeName(const std::string& strLabel)
{
    if (strLabel != m_strName)
        m_strName = "multiple actions";
}

void CUndoStep::Record(RylPropertyContainer& object)
{
    if (!m_setRecorded.insert(object.GetGuid()).second)
        return;

    if (auto* pAssets = dynamic_cast<CAssets*>(&object))
        m_vAssetFileUses = pAssets->ListFileUses();
    const CScopedValue folder(SysApp().GetDocumentActivity().m_strFolder, GetSnapshotFolder());
    SerializeObject(object, GetSnapshot());
}

void CUndoStep::RecordCreated(const RylPropertyContainer& object)
{
    m_setRecorded.insert(object.GetGuid());
    const std::optional<EObjectKind> eKind = GetKindOfObject(object);
    if (eKind && GetSectionName(*eKind) && m_setCreated.insert(object.GetGuid()).second)
        m_vCreated.push_back({*eKind, object.GetGuid()});
}

void CUndoStep::RecordOcclusionSettings()
{
    m_sOcclusionSettings = m_pModel->m_sAoSettings;
}

void CUndoStep::Close()
{
    if (!m_snapshot.IsValid())
        return;
    m_vCompressed = m_snapshot.SaveToMemory();
    m_snapshot.Clear();
}

RylXMLInterface& CUndoStep::GetSnapshot()
{
    if (!m_snapshot.IsValid())
        m_snapshot.LoadFromMemory(std::exchange(m_vCompressed, {}));
    return m_snapshot;
}

void CUndoStep::RecordListOrder()
{
    ForEachList(*m_pModel, [&](const auto& vObjects) {
        for (size_t i = 0; i < vObjects.size(); ++i)
            m_mapPositions[vObjects[i]->GetGuid()] = i;
    });
}

// ---- Applying ----

void CUndoStep::Apply(CUndoStep& opposite)
{
    const auto vHidden = ListHiddenPlaces();
    const CScopedActivity undoing({.m_bApplyingUndo = true, .m_strFolder = GetSnapshotFolder()});
    SDocumentActivity& sActivity = SysApp().GetDocumentActivity();
    {
        const CScopedValue serializing(sActivity.m_bSerializing, true);
        SnapshotObjectsOfStep(opposite);
        DeleteCreatedObjects();
    }

    {
        const CScopedValue restoring(sActivity.m_bRestoringObjects, true);
        m_pModel->m_sAoSettings = m_sOcclusionSettings;
        RestoreObjects(opposite);
        RestoreNodes(opposite);
    }
    HideAgain(vHidden);
}

std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>> CUndoStep::ListHiddenPlaces() const
{
    std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>> vHidden;
    for (const auto& [pGenerator, vPlaces] : ListTakenAwayPlaces(m_pModel->m_vGenerators.Get()))
    {
        std::vector<STakenAwayPlace> vHiddenPlaces;
        for (STakenAwayPlace place : vPlaces)
        {
            // Deletions are steps of the history, which the step's own records bring back.
            place.m_bDeleted = false;
            if (place.m_bHidden)
                vHiddenPlaces.push_back(std::move(place));
        }
        if (!vHiddenPlaces.empty())
            vHidden.emplace_back(pGenerator->GetGuid(), std::move(vHiddenPlaces));
    }
    return vHidden;
}

// The generators are found again: the step may have deleted some.
void CUndoStep::HideAgain(const std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>>& vHidden)
{
    TakenAwayPlaces vTakenAway;
    for (const auto& [guid, vPlaces] : vHidden)
    {
        const auto it = std::ranges::find(m_pModel->m_vGenerators, guid, &CGenerator::GetGuid);
        if (it != m_pModel->m_vGenerators.end())
            vTakenAway.emplace_back(*it, vPlaces);
    }
    if (vTakenAway.empty())
        return;
    // Nodes still to be restored are hidden again once they are, after the compute that grows them: what they
    // replace is then no longer in the way.
    if (m_bNodesDue)
    {
        m_vHiddenDue = vHidden;
        return;
    }
    // The nodes that grow again do so in the compute that follows the step, whose cancel takes back nothing.
    const CScopedActivity computing({});
    const CScopedValue enabled(m_pModel->m_bComputeDisabled, false);
    TakeAwayAgain(*m_pModel, vTakenAway);
}

// Visits the elements of one kind with their identities. An object that the step itself created has no earlier state.
template <typename TFunction>
void CUndoStep::ForEachRecorded(EObjectKind eKind, TFunction&& visit)
{
    ForEachElement(GetSnapshot(), eKind, [&] {
        if (const SObjectGuid guid = ReadGuid(m_snapshot); !m_setCreated.contains(guid))
            visit(guid);
    });
}

void CUndoStep::SnapshotObjectsOfStep(CUndoStep& opposite)
{
    const auto Snapshot = [&](EObjectKind eKind) {
        CObjectReader finder(*m_pModel, EReadMode::Restore);
        ForEachRecorded(eKind, [&](const SObjectGuid& guid) {
            if (RylPropertyContainer* pObject = finder.FindByGuid(eKind, guid))
                opposite.Record(*pObject);
        });
    };
    std::ranges::for_each(c_aeSingleKinds, Snapshot);
    std::ranges::for_each(c_aeListedKinds, Snapshot);
}

void CUndoStep::DeleteCreatedObjects()
{
    CObjectReader finder(*m_pModel, EReadMode::Restore);
    std::vector<RylDisplayObject*> vObjects;
    for (const SCreatedObject& created : m_vCreated)
    {
        if (RylPropertyContainer* pObject = finder.FindByGuid(created.m_eKind, created.m_guid))
            vObjects.push_back(static_cast<RylDisplayObject*>(pObject));
    }
    if (!vObjects.empty())
        m_pModel->DeleteObjects(vObjects, /*bRecordUndo=*/true);
}

void CUndoStep::RestoreObjects(CUndoStep& opposite)
{
    m_setGeneratorsBroughtBack.clear();
    m_setLinksBroughtBack.clear();
    using enum EObjectKind;
    CObjectReader reader(*m_pModel, EReadMode::Restore);
    for (const EObjectKind eKind : {Window, Assets, Light, Fan, Force, Generator, Link, CollisionObject})
    {
        ForEachRecorded(eKind, [&](const SObjectGuid& guid) {
            if (const RylPropertyContainer* pCreated = reader.LoadObjects(m_snapshot))
            {
                opposite.RecordCreated(*pCreated);
                if (eKind == Generator)
                    m_setGeneratorsBroughtBack.insert(guid);
                if (eKind == Link)
                    m_setLinksBroughtBack.insert(guid);
            }
        });
        RestoreListOrder();
        // The generators need their settings for each force before these can be read.
        if (eKind == Force)
            m_pModel->DistributeForceObjects();
    }
    m_pModel->OnLinksChanged();
}

void CUndoStep::RestoreListOrder() const
{
    ForEachList(*m_pModel, [&](auto& vObjects) {
        vObjects.SortBy([&](const RylSandboxIcon* pObject) {
            const auto it = m_mapPositions.find(pObject->GetGuid());
            return it == m_mapPositions.end() ? SIZE_MAX : it->second;
        });
    });
}

// A generated node that is missing cannot just be made: its place follows from its siblings. It grows again instead,
// with the identity that it had. Restoring one node can bring others within reach, so this takes several rounds. A
// node that stands below a hidden or deleted one grows only while that is shown and brought back, so those are opened
// up for the rounds and closed again after, unless the step itself restores them.
void CUndoStep::RestoreNodes(CUndoStep& opposite)
{
    m_setNodesRestored.clear();
    std::vector<SObjectGuid> vParentsAwaited;
    m_bNodesDue = false;
    if (!RestoreNodesAtHand(opposite, m_setNodesRestored, /*bGrown=*/false, vParentsAwaited) ||
        IsAnyClosedAbove(ListParentsOfRestoredGenerators(), /*bHidden=*/true) ||
        IsAnyClosedAbove(ListParentsThroughRestoredLinks(), /*bHidden=*/false))
        RegrowAndRestoreNodes(opposite, vParentsAwaited);
}

void CUndoStep::ResumeRestoringNodes(CUndoStep& opposite)
{
    const CScopedActivity undoing({.m_bApplyingUndo = true, .m_strFolder = GetSnapshotFolder()});
    const CScopedValue restoring(SysApp().GetDocumentActivity().m_bRestoringObjects, true);
    std::vector<SObjectGuid> vParentsAwaited;
    RestoreNodesAtHand(opposite, m_setNodesRestored, /*bGrown=*/true, vParentsAwaited);
    RegrowAndRestoreNodes(opposite, vParentsAwaited);
    HideAgain(std::exchange(m_vHiddenDue, {}));
}

void CUndoStep::RegrowAndRestoreNodes(CUndoStep& opposite, std::vector<SObjectGuid>& vParentsAwaited)
{
    GuidSet& setDone = m_setNodesRestored;
    // The nodes that this opens up. One whose record the step loads after that is as the record has it.
    std::vector<SOpenedNode> vShown;
    std::ranges::copy(ListParentsOfRestoredGenerators(), std::back_inserter(vParentsAwaited));
    std::ranges::copy(setDone, std::back_inserter(vParentsAwaited));
    // A node that a restored link grows on is only brought back where deleted: a shown node would grow all that stands
    // below it, with what is held back there (as above a generator that the step changes).
    OpenUpAbove(ListParentsThroughRestoredLinks(), vShown, /*bHidden=*/false);
    bool bCancelled = false;
    for (bool bGoOn = true; bGoOn;)
    {
        OpenUpAbove(vParentsAwaited, vShown, /*bHidden=*/true);
        vParentsAwaited.clear();
        const GuidSet setDoneBefore = setDone;
        bCancelled = !RegrowNodes();
        const bool bLeft = !RestoreNodesAtHand(opposite, setDone, /*bGrown=*/true, vParentsAwaited);
        std::erase_if(vShown, [&](const auto& shown) {
            return setDone.contains(shown.m_guid) && !setDoneBefore.contains(shown.m_guid);
        });
        for (const SObjectGuid& guid : setDone)
        {
            if (!setDoneBefore.contains(guid))
                vParentsAwaited.push_back(guid);
        }
        bGoOn = !bCancelled && (bLeft || !vShown.empty()) && setDone.size() > setDoneBefore.size();
    }
    // A cancel leaves the rest to the next compute that ends; nodes that cannot grow are given up.
    m_bNodesDue = bCancelled;
    CloseAgain(vShown);
}

void CUndoStep::OpenUpAbove(const std::vector<SObjectGuid>& vParents, std::vector<SOpenedNode>& vOpened,
                            bool bHidden) const
{
    for (CNode* pNode : ListClosedAbove(vParents, bHidden))
    {
        vOpened.push_back({.m_guid = pNode->GetGuid(),
                           .m_bHidden = pNode->GetHiddenFlag(),
                           .m_bByFocus = pNode->IsHiddenByFocus(),
                           .m_bDeleted = pNode->IsDeleted()});
        if (pNode->GetHiddenFlag())
        {
            pNode->SetHidden(false);
            // As when the user shows it: a node that has been hidden since the model was opened was never made up.
            if (const CGenerator* pGenerator = pNode->GetGenerator())
                pGenerator->InitializeNode(pNode);
        }
        if (pNode->IsDeleted())
            pNode->LiftDeletion();
    }
}

void CUndoStep::CloseAgain(const std::vector<SOpenedNode>& vOpened) const
{
    CObjectReader finder(*m_pModel, EReadMode::Restore);
    for (const SOpenedNode& opened : vOpened)
    {
        auto* pNode = static_cast<CNode*>(finder.FindByGuid(EObjectKind::Node, opened.m_guid));
        if (!pNode)
            continue;
        if (opened.m_bDeleted && !pNode->IsDeleted())
            pNode->MarkDeleted();
        if (!opened.m_bHidden || pNode->GetHiddenFlag())
            continue;
        if (opened.m_bByFocus)
            pNode->HideForFocus();
        else
            pNode->SetHidden(true);
    }
}

// Each node deleted, or with bHidden hidden, at or above those, once.
std::vector<CNode*> CUndoStep::ListClosedAbove(const std::vector<SObjectGuid>& vParents, bool bHidden) const
{
    std::vector<CNode*> vHidden;
    std::unordered_set<const CNode*> setListed;
    CObjectReader finder(*m_pModel, EReadMode::Restore);
    for (const SObjectGuid& parent : GuidSet(vParents.begin(), vParents.end()))
    {
        for (auto* pNode = static_cast<CNode*>(finder.FindByGuid(EObjectKind::Node, parent)); pNode;
             pNode = pNode->GetParentNode())
        {
            if (((bHidden && pNode->GetHiddenFlag()) || pNode->IsDeleted()) && setListed.insert(pNode).second)
                vHidden.push_back(pNode);
        }
    }
    return vHidden;
}

// What grows on the generators that the step brings back grows on the nodes of their parents.
std::vector<SObjectGuid> CUndoStep::ListParentsOfRestoredGenerators() const
{
    return ListSourceNodes(
        [&](const CLink& link) { return m_setGeneratorsBroughtBack.contains(link.GetTarget()->GetGuid()); });
}

std::vector<SObjectGuid> CUndoStep::ListParentsThroughRestoredLinks() const
{
    return ListSourceNodes([&](const CLink& link) { return m_setLinksBroughtBack.contains(link.GetGuid()); });
}

std::vector<SObjectGuid> CUndoStep::ListSourceNodes(const std::function<bool(const CLink&)>& isWanted) const
{
    std::vector<SObjectGuid> vParents;
    for (const CLink* pLink : m_pModel->m_vLinks)
    {
        if (!pLink->GetTarget() || !pLink->GetSource() || !isWanted(*pLink))
            continue;
        for (const CNode* pNode : pLink->GetSource()->GetNodes())
            vParents.push_back(pNode->GetGuid());
    }
    return vParents;
}

// Whether a node deleted, or with bHidden hidden, at or above those stops what grows on them.
bool CUndoStep::IsAnyClosedAbove(const std::vector<SObjectGuid>& vParents, bool bHidden) const
{
    return !ListClosedAbove(vParents, bHidden).empty();
}

// True when none is left. A node that stores its place is made anew once it is known not to have grown by itself.
bool CUndoStep::RestoreNodesAtHand(CUndoStep& opposite, GuidSet& setDone, bool bGrown,
                                   std::vector<SObjectGuid>& vParentsAwaited)
{
    CObjectReader reader(*m_pModel, EReadMode::Restore);
    bool bAllDone = true;
    ForEachRecorded(EObjectKind::Node, [&](const SObjectGuid& guid) {
        if (setDone.contains(guid))
            return;

        if (RylPropertyContainer* pNode = reader.FindByGuid(EObjectKind::Node, guid))
        {
            // Hiding is no step of its own: a node that stayed keeps what the user last chose, one that grew again
            // takes what was recorded.
            // Nor is isolating: what grew again is isolated only while the isolation that stands now goes on.
            auto& node = static_cast<CNode&>(*pNode);
            const bool bHidden = node.GetHiddenFlag();
            const bool bHiddenByFocus = node.IsHiddenByFocus();
            const bool bIsolated = node.IsIsolateHidden();
            opposite.Record(*pNode);
            reader.LoadObjects(m_snapshot);
            if (!bGrown && (node.GetHiddenFlag() != bHidden || node.IsHiddenByFocus() != bHiddenByFocus))
            {
                node.SetHidden(bHidden && !bHiddenByFocus);
                if (bHiddenByFocus)
                    node.HideForFocus();
            }
            if (!bGrown ? node.IsIsolateHidden() != bIsolated : node.IsIsolateHidden() && !m_pModel->m_bIsolationActive)
                node.SetIsolateHidden(!bGrown && bIsolated);
            setDone.insert(guid);
            ForgetWhatTheUserHasUndone(static_cast<CNode&>(*pNode));
        }
        else if (const RylPropertyContainer* pCreated =
                     bGrown && StoresItsPlace(m_snapshot) ? reader.LoadObjects(m_snapshot) : nullptr)
        {
            opposite.RecordCreated(*pCreated);
            setDone.insert(guid);
        }
        else
        {
            vParentsAwaited.push_back(ReadGuid(m_snapshot, "ParentGUID"));
            bAllDone = false;
        }
    });
    return bAllDone;
}

void CUndoStep::ForgetNodeEditsOf(const SObjectGuid& generator, bool bAll)
{
    m_mapForgotten[generator] = m_mapForgotten[generator] || bAll;
    std::erase_if(m_vHiddenDue, [&](const auto& hidden) { return hidden.first == generator; });
}

void CUndoStep::ForgetWhatTheUserHasUndone(CNode& node) const
{
    const auto it = node.GetGenerator() ? m_mapForgotten.find(node.GetGenerator()->GetGuid()) : m_mapForgotten.end();
    if (it == m_mapForgotten.end())
        return;
    if (node.GetHiddenFlag() && !node.IsHiddenByFocus())
        node.SetHidden(false);
    if (it->second)
    {
        node.ClearNodeEdits();
        node.ClearHandDrawn();
    }
}

// False when the user cancels.
bool CUndoStep::RegrowNodes()
{
    const CScopedActivity computing({});
    const CScopedValue enabled(m_pModel->m_bComputeDisabled, false);
    return m_pModel->ComputeAndCull();
}
