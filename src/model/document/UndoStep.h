// One entry of the undo or the redo stack: the state to go back to of every object that an edit changed or deleted,
// and the objects that it created.
#pragma once

#include "assets/Assets.h"
#include "model/ModelSettings.h"
#include "model/document/DocumentFormat.h"
#include "model/graph/Generator.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class CLink;
class CNode;
class CObjectReader;

class CUndoStep
{
public:
    // uiState names the state of the document that the edit leads to.
    CUndoStep(CTreeModel& model, std::string strName, uint64_t uiState);

    const std::string& GetName() const { return m_strName; }
    uint64_t GetState() const { return m_uiState; }
    void MergeName(const std::string& strLabel);
    void SetName(std::string strName) { m_strName = std::move(strName); }

    // Only the first mention of an object counts. A closed step may still be added to, and must then be closed again.
    void Record(RylPropertyContainer& object);
    void RecordCreated(const RylPropertyContainer& object);
    void RecordOcclusionSettings();
    // The files that the asset library's records named when the step recorded it, with those records: what they
    // wear again once the step is applied. Empty when the step holds no state of the library.
    const std::vector<CAssets::SFileUse>& GetAssetFileUses() const { return m_vAssetFileUses; }
    // Compresses the snapshot.
    void Close();

    // Puts the model back into the recorded state, and what it replaces into the opposite step. Meanwhile the
    // model's own recordings must go to that step too.
    void Apply(CUndoStep& opposite);
    // What the user did to a node that has not grown, as the generator holds it now; only the first mention of a
    // node counts.
    void RecordHeld(const CGenerator& generator, const SObjectGuid& node);

private:
    struct SCreatedObject
    {
        EObjectKind m_eKind;
        SObjectGuid m_guid;
    };
    using GuidSet = std::unordered_set<SObjectGuid>;

    RylXMLInterface& GetSnapshot();
    template <typename TFunction>
    void ForEachRecorded(EObjectKind eKind, TFunction&& visit);
    void RecordListOrder();
    void RestoreListOrder() const;

    void SnapshotObjectsOfStep(CUndoStep& opposite);
    void DeleteCreatedObjects();
    void RestoreObjects(CUndoStep& opposite);
    void RestoreNodes(CUndoStep& opposite);
    void RestoreNodeAtHand(CObjectReader& reader, CUndoStep& opposite, CNode& node);
    // What the user has hid since the step was recorded is no step of the history: a node that grows again where one
    // was hidden is hidden again.
    std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>> ListHiddenPlaces() const;
    void HideAgain(const std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>>& vHidden);

    CTreeModel* m_pModel;
    std::string m_strName;
    uint64_t m_uiState;
    RylXMLInterface m_snapshot; // empty while closed
    std::vector<uint8_t> m_vCompressed;
    GuidSet m_setRecorded;
    std::vector<SCreatedObject> m_vCreated;
    GuidSet m_setCreated;
    // The records that generators held of nodes that had not grown, or that they held none (no value).
    struct SHeldState
    {
        SObjectGuid m_generator;
        SObjectGuid m_node;
        std::optional<SHeldNode> m_held;
    };
    std::vector<SHeldState> m_vHeld;
    // Where each generator, link, force and collision object stood in its list: the tree depends on that order.
    std::unordered_map<SObjectGuid, size_t> m_mapPositions;
    SAmbientOcclusionSettings m_sOcclusionSettings;
    std::vector<CAssets::SFileUse> m_vAssetFileUses;
};

// The nodes, just grown by a compute, take on what their generators hold of the nodes that had not grown in their
// places. Those to be hidden or deleted are so once the compute has grown what stood below them, with MarkAfterRun.
void TakeOnHeldNodes(CTreeModel& model, const std::vector<CNode*>& vNodes, std::vector<SNodeMarks>& vAfterRun);
void MarkAfterRun(CTreeModel& model, const std::vector<SNodeMarks>& vMarks);
// Makes the held nodes that store their place whose parents are there; answers them.
std::vector<RylPropertyContainer*> MakeHeldNodesThatStoreTheirPlace(CTreeModel& model);
// A document keeps them too: a node below a hidden one may not have grown yet when it is saved.
void WriteHeldNodes(RylXMLInterface& xml, const CTreeModel& model);
void ReadHeldNodes(RylXMLInterface& xml, CTreeModel& model);
