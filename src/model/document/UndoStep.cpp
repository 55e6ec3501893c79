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
#include "model/graph/ObjectManager.h"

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

constexpr char c_szHeldNode[] = "HeldNode";

// The number of a node's place, from its element.
uint32_t ReadNumber(RylXMLInterface& xml)
{
    const auto extra = CXmlScope::Enter(xml, "Extra");
    return extra ? static_cast<uint32_t>(std::max(xml.ReadInt("m_uiSeedId", 0), 0)) : 0;
}

// The element at the cursor, in a document of its own.
std::string CopyElement(const RylXMLInterface& xml)
{
    RylXMLInterface copy;
    copy.SetExactNumbers(true);
    copy.NewDocument("Held");
    copy.AppendCopy(xml);
    return copy.SaveToString();
}

// What the user did to a node that had not grown, for the node that grows in its place. What the user hid last
// counts, and what grows is isolated only while an isolation goes on. Inside a compute, a node that is to be hidden or
// deleted is so once the run has grown what stood below it, as it stood when it was recorded: those marks are added
// to pvAfterRun.
void TakeOnHeldNode(CObjectReader& reader, CNode& node, const SHeldNode& held, std::vector<SNodeMarks>* pvAfterRun)
{
    RylXMLInterface xml;
    if (!held.m_strRecord.empty() && xml.LoadFromString(held.m_strRecord) && xml.GoToFirstChild())
        reader.LoadObjects(xml);
    const bool bDeleted = held.m_bDeleted || node.IsDeleted();
    if (pvAfterRun && (bDeleted || held.m_bHidden))
    {
        pvAfterRun->push_back({.m_node = node.GetGuid(), .m_bHidden = held.m_bHidden, .m_bDeleted = bDeleted});
        if (node.IsDeleted())
            node.LiftDeletion();
        if (node.GetHiddenFlag())
            node.SetHidden(false);
    }
    else
    {
        if (bDeleted && !node.IsDeleted())
            node.MarkDeleted();
        if (node.IsHiddenByUser() != held.m_bHidden)
            node.SetHidden(held.m_bHidden);
    }
    const CTreeModel* pModel = node.GetTreeModel();
    if (node.IsIsolateHidden() && pModel && !pModel->m_bIsolationActive)
        node.SetIsolateHidden(false);
}

// Nodes are restored as an undo step restores them, with paths relative to its folder.
class CHeldNodeScope
{
public:
    CHeldNodeScope()
        : m_restoring(SysApp().GetDocumentActivity().m_bRestoringObjects, true),
          m_folder(SysApp().GetDocumentActivity().m_strFolder, GetSnapshotFolder())
    {
    }

private:
    CScopedValue<bool> m_restoring;
    CScopedValue<std::string> m_folder;
};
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
    // A generator holds the records of its nodes that have not grown.
    if (const auto* pGenerator = dynamic_cast<const CGenerator*>(&object))
    {
        for (const SObjectGuid& node : pGenerator->GetHeldNodes() | std::views::keys)
            RecordHeld(*pGenerator, node);
    }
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
    using enum EObjectKind;
    CObjectReader reader(*m_pModel, EReadMode::Restore);
    for (const EObjectKind eKind : {Window, Assets, Light, Fan, Force, Generator, Link, CollisionObject})
    {
        ForEachRecorded(eKind, [&](const SObjectGuid&) {
            if (const RylPropertyContainer* pCreated = reader.LoadObjects(m_snapshot))
                opposite.RecordCreated(*pCreated);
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

// A generated node that is missing cannot just be made: its place follows from its siblings. Its generator holds its
// record instead, and the node that grows there takes it on, whenever a compute reaches it: below a hidden node that
// is once the node is shown. A node that stores its place is made anew once its parent is there.
void CUndoStep::RestoreNodes(CUndoStep& opposite)
{
    CObjectReader reader(*m_pModel, EReadMode::Restore);
    ForEachRecorded(EObjectKind::Node, [&](const SObjectGuid& guid) {
        if (auto* pNode = static_cast<CNode*>(reader.FindByGuid(EObjectKind::Node, guid)))
        {
            RestoreNodeAtHand(reader, opposite, *pNode);
            return;
        }
        auto* pGenerator =
            static_cast<CGenerator*>(reader.FindByGuid(EObjectKind::Generator, ReadGuid(m_snapshot, "GeneratorGUID")));
        if (!pGenerator)
            return;
        opposite.RecordHeld(*pGenerator, guid);
        pGenerator->HoldNode(guid, {.m_parent = ReadGuid(m_snapshot, "ParentGUID"),
                                    .m_uiNumber = ReadNumber(m_snapshot),
                                    .m_bHidden = m_snapshot.ReadBool("Hidden", false),
                                    .m_strRecord = CopyElement(m_snapshot),
                                    .m_bStoresPlace = StoresItsPlace(m_snapshot)});
    });
    for (const SHeldState& state : m_vHeld)
    {
        auto* pGenerator = static_cast<CGenerator*>(reader.FindByGuid(EObjectKind::Generator, state.m_generator));
        if (!pGenerator)
            continue;
        if (auto* pNode = static_cast<CNode*>(reader.FindByGuid(EObjectKind::Node, state.m_node)))
        {
            opposite.Record(*pNode);
            if (state.m_held)
                TakeOnHeldNode(reader, *pNode, *state.m_held, nullptr);
            else if (pNode->HoldsItsPlace())
                DeleteNodes({pNode}); // nothing else would take it away
            continue;
        }
        opposite.RecordHeld(*pGenerator, state.m_node);
        if (state.m_held)
            pGenerator->HoldNode(state.m_node, *state.m_held);
        else
            pGenerator->TakeHeldNode(state.m_node);
    }
    for (RylPropertyContainer* pCreated : MakeHeldNodesThatStoreTheirPlace(*m_pModel))
        opposite.RecordCreated(*pCreated);
}

void CUndoStep::RestoreNodeAtHand(CObjectReader& reader, CUndoStep& opposite, CNode& node)
{
    // Hiding is no step of its own: a node that stayed keeps what the user last chose. Nor is isolating.
    const bool bHidden = node.GetHiddenFlag();
    const bool bHiddenByFocus = node.IsHiddenByFocus();
    const bool bIsolated = node.IsIsolateHidden();
    opposite.Record(node);
    reader.LoadObjects(m_snapshot);
    if (node.GetHiddenFlag() != bHidden || node.IsHiddenByFocus() != bHiddenByFocus)
    {
        node.SetHidden(bHidden && !bHiddenByFocus);
        if (bHiddenByFocus)
            node.HideForFocus();
    }
    if (node.IsIsolateHidden() != bIsolated)
        node.SetIsolateHidden(bIsolated);
    if (node.GetGenerator())
        node.GetGenerator()->TakeHeldNode(node.GetGuid());
}

void CUndoStep::RecordHeld(const CGenerator& generator, const SObjectGuid& node)
{
    if (!m_setRecorded.insert(node).second)
        return;
    const SHeldNode* pHeld = generator.FindHeldNode(node);
    m_vHeld.push_back({.m_generator = generator.GetGuid(),
                       .m_node = node,
                       .m_held = pHeld ? std::optional<SHeldNode>(*pHeld) : std::nullopt});
}

void TakeOnHeldNodes(CTreeModel& model, const std::vector<CNode*>& vNodes, std::vector<SNodeMarks>& vAfterRun)
{
    const CHeldNodeScope scope;
    CObjectReader reader(model, EReadMode::Restore);
    for (CNode* pNode : vNodes)
    {
        CGenerator* pGenerator = pNode->GetGenerator();
        if (std::optional<SHeldNode> held = pGenerator ? pGenerator->TakeHeldNode(pNode->GetGuid()) : std::nullopt)
            TakeOnHeldNode(reader, *pNode, *held, &vAfterRun);
    }
}

void MarkAfterRun(CTreeModel& model, const std::vector<SNodeMarks>& vMarks)
{
    CObjectReader finder(model, EReadMode::Restore);
    std::unordered_set<CGenerator*> setGenerators;
    for (const SNodeMarks& marks : vMarks)
    {
        auto* pNode = static_cast<CNode*>(finder.FindByGuid(EObjectKind::Node, marks.m_node));
        if (!pNode)
            continue;
        if (marks.m_bDeleted && !pNode->IsDeleted())
            pNode->MarkDeleted();
        if (marks.m_bHidden && !pNode->GetHiddenFlag())
            pNode->SetHidden(true);
        setGenerators.insert(pNode->GetGenerator());
    }
    for (CGenerator* pGenerator : setGenerators)
        pGenerator->RebuildVisibleNodeList();
}

std::vector<RylPropertyContainer*> MakeHeldNodesThatStoreTheirPlace(CTreeModel& model)
{
    std::vector<RylPropertyContainer*> vCreated;
    const CHeldNodeScope scope;
    std::optional<CObjectReader> reader;
    for (CGenerator* pGenerator : model.m_vGenerators)
    {
        std::vector<SObjectGuid> vMade;
        for (const auto& [guid, held] : pGenerator->GetHeldNodes())
        {
            if (!held.m_bStoresPlace)
                continue;
            if (!reader)
                reader.emplace(model, EReadMode::Restore);
            if (!reader->FindByGuid(EObjectKind::Node, held.m_parent))
                continue;
            RylXMLInterface xml;
            if (xml.LoadFromString(held.m_strRecord) && xml.GoToFirstChild())
            {
                if (RylPropertyContainer* pCreated = reader->LoadObjects(xml))
                {
                    static_cast<CNode*>(pCreated)->SetHidden(held.m_bHidden);
                    vCreated.push_back(pCreated);
                }
            }
            vMade.push_back(guid);
        }
        for (const SObjectGuid& guid : vMade)
            pGenerator->TakeHeldNode(guid);
    }
    return vCreated;
}

// After the nodes, in their section, where a reader that does not know them passes them by.
void WriteHeldNodes(RylXMLInterface& xml, const CTreeModel& model)
{
    const auto HoldsAny = [](const CGenerator* pGenerator) { return pGenerator->HasHeldNodes(); };
    if (std::ranges::none_of(model.m_vGenerators, HoldsAny))
        return;
    const char* pszSection = GetSectionName(EObjectKind::Node);
    if (!xml.GoToChild(pszSection))
        xml.AddChild(pszSection);
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        for (const auto& [guid, held] : pGenerator->GetHeldNodes())
        {
            const auto element = CXmlScope::Add(xml, c_szHeldNode);
            WriteGuid(xml, "GUID", guid);
            WriteGuid(xml, "GeneratorGUID", pGenerator->GetGuid());
            WriteGuid(xml, "ParentGUID", held.m_parent);
            xml.WriteInt("Number", static_cast<int>(held.m_uiNumber));
            xml.WriteBool("Hidden", held.m_bHidden);
            xml.WriteBool("Deleted", held.m_bDeleted);
            xml.WriteBool("StoresPlace", held.m_bStoresPlace);
            RylXMLInterface record;
            if (!held.m_strRecord.empty() && record.LoadFromString(held.m_strRecord) && record.GoToFirstChild())
                xml.AppendCopy(record);
        }
        xml.FlushFinished();
    }
    xml.GoToParent();
}

void ReadHeldNodes(RylXMLInterface& xml, CTreeModel& model)
{
    const auto section = CXmlScope::Enter(xml, GetSectionName(EObjectKind::Node));
    if (!section)
        return;
    CObjectReader finder(model, EReadMode::Restore);
    xml.ForEachChild(c_szHeldNode, [&] {
        auto* pGenerator =
            static_cast<CGenerator*>(finder.FindByGuid(EObjectKind::Generator, ReadGuid(xml, "GeneratorGUID")));
        const SObjectGuid guid = ReadGuid(xml);
        if (!pGenerator || guid.IsNull())
            return;
        SHeldNode held{.m_parent = ReadGuid(xml, "ParentGUID"),
                       .m_uiNumber = static_cast<uint32_t>(std::max(xml.ReadInt("Number", 0), 0)),
                       .m_bHidden = xml.ReadBool("Hidden", false),
                       .m_bDeleted = xml.ReadBool("Deleted", false),
                       .m_bStoresPlace = xml.ReadBool("StoresPlace", false)};
        if (const auto record = CXmlScope::Enter(xml, GetElementName(EObjectKind::Node)))
            held.m_strRecord = CopyElement(xml);
        pGenerator->HoldNode(guid, std::move(held));
    });
}
