// One entry of the undo or the redo stack: the state to go back to of every object that an edit changed or deleted,
// and the objects that it created.
#pragma once

#include "assets/Assets.h"
#include "model/ModelSettings.h"
#include "model/document/DocumentFormat.h"
#include "model/graph/Generator.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

class CLink;
class CNode;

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
    // A cancel of the compute through which the step grows its nodes again leaves some of them to be restored once
    // a later compute has grown them.
    bool HasNodesDue() const { return m_bNodesDue; }
    void ResumeRestoringNodes(CUndoStep& opposite);
    // The nodes of that generator that are still to be restored come back shown, or with bAll without the edits of
    // their own too: the user has since chosen so.
    void ForgetNodeEditsOf(const SObjectGuid& generator, bool bAll);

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
    // Adds the parents named by the nodes that are still missing.
    bool RestoreNodesAtHand(CUndoStep& opposite, GuidSet& setDone, bool bGrown,
                            std::vector<SObjectGuid>& vParentsAwaited);
    // A node that stops what grows below it, opened up while the step grows that again.
    struct SOpenedNode
    {
        SObjectGuid m_guid;
        bool m_bHidden = false;
        bool m_bByFocus = false;
        bool m_bDeleted = false;
    };
    // Brings back each node at or above those parents that is deleted, and with bHidden shows each that is hidden,
    // and lists it.
    void OpenUpAbove(const std::vector<SObjectGuid>& vParents, std::vector<SOpenedNode>& vOpened, bool bHidden) const;
    void CloseAgain(const std::vector<SOpenedNode>& vOpened) const;
    // What the user has hid since the step was recorded is no step of the history: a node that grows again where one
    // was hidden is hidden again.
    std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>> ListHiddenPlaces() const;
    void HideAgain(const std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>>& vHidden);
    void RegrowAndRestoreNodes(CUndoStep& opposite, std::vector<SObjectGuid>& vParentsAwaited);
    std::vector<SObjectGuid> ListParentsOfRestoredGenerators() const;
    std::vector<SObjectGuid> ListParentsThroughRestoredLinks() const;
    std::vector<SObjectGuid> ListSourceNodes(const std::function<bool(const CLink&)>& isWanted) const;
    bool IsAnyClosedAbove(const std::vector<SObjectGuid>& vParents, bool bHidden) const;
    std::vector<CNode*> ListClosedAbove(const std::vector<SObjectGuid>& vParents, bool bHidden) const;
    bool RegrowNodes();
    void ForgetWhatTheUserHasUndone(CNode& node) const;

    CTreeModel* m_pModel;
    // The generators and links that the step made again when it was applied: what grows on them grows anew.
    GuidSet m_setGeneratorsBroughtBack;
    GuidSet m_setLinksBroughtBack;
    std::string m_strName;
    uint64_t m_uiState;
    RylXMLInterface m_snapshot; // empty while closed
    std::vector<uint8_t> m_vCompressed;
    GuidSet m_setRecorded;
    std::vector<SCreatedObject> m_vCreated;
    GuidSet m_setCreated;
    GuidSet m_setNodesRestored; // while the step is applied
    bool m_bNodesDue = false;
    std::vector<std::pair<SObjectGuid, std::vector<STakenAwayPlace>>> m_vHiddenDue; // once the nodes are restored
    std::unordered_map<SObjectGuid, bool> m_mapForgotten; // by generator: whether all edits are forgotten
    // Where each generator, link, force and collision object stood in its list: the tree depends on that order.
    std::unordered_map<SObjectGuid, size_t> m_mapPositions;
    SAmbientOcclusionSettings m_sOcclusionSettings;
    std::vector<CAssets::SFileUse> m_vAssetFileUses;
};
