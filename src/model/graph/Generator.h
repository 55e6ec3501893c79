// One vertex of the generation graph. A generator holds the properties from which all nodes of one kind are computed,
// places those nodes on the nodes of its parent generator and gives each its values. It builds no geometry itself;
// whatever depends on the kind is asked of the model's template node.
//
// Only the operations under "For compute workers" and the plain getters may be called from several threads.
#pragma once

#include "assets/AssetIds.h"
#include "framework/math/RylVector2.h"
#include "framework/object/RylInput.h"
#include "framework/properties/CollectionSwitches.h"
#include "model/graph/ForceGroup.h"
#include "model/graph/GenerationAlgorithm.h"
#include "model/graph/LodBasis.h"
#include "model/graph/NodeTypes.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CForceObject;
class CNode;
class CNodeValueLayout;
class COffsetProperty;
class CRandomStream;
class CTreeModel;
class RylMultiProperty;
struct RylBoundingBox;
struct SPropertyRecord;

// How a generator's icon shows in the generation editor. The values are stored in documents.
enum EFadePolicy : int
{
    FADE_VISIBLE = 0,
    FADE_IN = 1,
    FADE_HIDDEN = 2,
    FADE_OUT = 3
};

// One step of the way down from the root node to a node: the generator of the node stepped to, and the node's number
// among that generator's nodes on the node above.
struct SPlaceStep
{
    SObjectGuid m_generator;
    uint32_t m_uiSeedId = 0;
    bool operator==(const SPlaceStep&) const = default;
};

// A place where the user hid or deleted a generator's node by hand: the way from the root node to the node's parent,
// and the node's number there. The way holds when the nodes along it have grown again as new objects.
struct STakenAwayPlace
{
    std::vector<SPlaceStep> m_vParentPath;
    uint32_t m_uiSeedId = 0;
    bool m_bHidden = false;
    bool m_bDeleted = false;
};

// What the user did to one of a generator's nodes that has not grown: an undo step brought it back where nothing grows
// yet, below a node that is hidden or on a parent that has still to grow. The node that grows with that identity,
// which follows from its place, takes it on.
struct SHeldNode
{
    SObjectGuid m_parent;
    uint32_t m_uiNumber = 0; // among the generator's children there
    bool m_bHidden = false;
    bool m_bDeleted = false;
    // The node's element as an undo step keeps it, in a document of its own; empty for the two marks alone.
    std::string m_strRecord;
    bool m_bStoresPlace = false; // the generator does not place it: it is made anew once its parent is there
};

// What the user hid or deleted of a node.
struct SNodeMarks
{
    SObjectGuid m_node;
    bool m_bHidden = false;
    bool m_bDeleted = false;
};

class CGenerator;
// What the user took away from the nodes of each generator, by place.
using TakenAwayPlaces = std::vector<std::pair<CGenerator*, std::vector<STakenAwayPlace>>>;
TakenAwayPlaces ListTakenAwayPlaces(const std::vector<CGenerator*>& vGenerators);
// The generators that stay and whose nodes grow again as new objects when these generators go, and these others lose
// the links to what they grow on: those below a generator that goes, and the others with what is below them. In the
// model's order.
std::vector<CGenerator*> ListGrownAgain(const CTreeModel& model, const std::vector<CGenerator*>& vGone,
                                        const std::vector<const CGenerator*>& vCut);
// Grows the tree now and takes away again what grows at each place, as an edit that makes those nodes grow again as
// new objects needs: false when the user cancels the compute, which takes back the edit that it follows. The
// generators then hold what the user took away at the places where nothing has grown, so that the user's work
// outlives the cancel.
bool TakeAwayAgain(CTreeModel& model, const TakenAwayPlaces& vTakenAway);

class CGenerator : public RylInput, public CQuercoriaBaseObject
{
public:
    // Use CreateGenerator (ObjectManager.h), which also enters the generator into the model.
    CGenerator(CTreeModel* pTreeModel, CNode* pTemplateNode);
    ~CGenerator() override;

    // New generators and Randomize draw their seeds from one source that starts from the clock; this restarts it.
    static void SetSeedSource(uint32_t uiSeed);
    static uint32_t DrawSeed(); // 31 bits from that source

    void ReleaseHeldObjects() override;
    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override;

    CTreeModel* GetTreeModel() const { return m_pTreeModel; }
    CNode* GetTemplateNode() const { return m_pTemplateNode; }
    bool IsRootGenerator() const { return m_bRootGenerator; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }

    // ---- Nodes (Generator.cpp) ----

    // In tree order after a compute.
    const std::vector<CNode*>& GetNodes() const { return m_aNodes; }
    const std::vector<CNode*>& GetShownNodes() const { return m_aShownNodes; }
    size_t GetNodeCount() const { return m_aNodes.size(); }
    void CollectNodes(std::vector<CNode*>& vNodes) const; // appends

    void AddNode(CNode* pNode);
    // Nodes that a compute made and gave their force entries, in the order in which it made them.
    void AddComputedNodes(std::span<CNode* const> vNodes);
    void SetNodes(std::vector<CNode*> vNodes);
    // Takes nodes off the lists without deleting them; DeleteNodes (ObjectManager.h) does both.
    // The list is sorted by address, for searching only.
    void RemoveNodes(const std::vector<const CNode*>& vSortedNodes);
    void RebuildVisibleNodeList();

    // Deletes every node of this generator with everything below it.
    void ReleaseAllNodes();
    void RegenerateFromScratch();

    void DirtyNodes();
    void DirtyNodeChildren();
    // Makes the nodes of the parent generators place their children again.
    void DirtyParentNodes();

    // These hide and show all nodes, except the root's.
    void BeginComputeFocus();
    void EndComputeFocus();

    // Settles pending property changes, so that workers only read. Call before forking.
    void PrepareForCompute() { RefreshIfDirty(); }
    // Lets the nodes react to changes of their own properties, in tree order. Only nodes with properties, which the
    // user has edited, can have changed any.
    void RefreshEditedNodes() const;
    void NoteNodeWithProperties(CNode* pNode) { m_vNodesWithProperties.push_back(pNode); }

    // ---- For compute workers (GeneratorNodeValues.cpp) ----

    // Appends the placements of this generator's children on pParent. True means failure: pParent keeps its children.
    bool GeneratePlacements(uint32_t uiParentSeedId, std::vector<SChildPlacement>& vPlacements, float fParentLength,
                            const CNode* pParent) const;

    // A node of this generator that is on none of its lists yet. The caller links it under a parent, which owns it.
    CNode* CreateNode();
    // Adds the entries that the node lacks, one for each force group.
    void AddForceEntriesToNode(CNode* pNode) const;
    // Positions the node's random streams and gives it its values: all of them with bFull, else those of changed seeds.
    void InitializeNode(CNode* pNode, bool bForces = false, bool bFull = true) const;

    // The value of a curve property for a node, read at the node's own position on its parent. Without a node, the
    // parent curve is read at 0 and nothing cascades.
    static float EvaluateForNode(const CNode* pNode, const CSplineProperty* pProperty, CRandomStream* pStream);
    // The value for a child that is about to be placed at x on pNode.
    static float EvaluateCascade(const CNode* pNode, const CSplineProperty* pProperty, CRandomStream* pStream, float x);
    static float EvaluateCascadeShort(const CNode* pNode, const CSplineProperty* pProperty, float x);

    // Remembers the node that reported the smallest distance.
    void UpdateClosestNode(CNode* pNode, float fDistance);
    CNode* GetClosestNode() const { return m_pClosestNode; }

    // ---- Properties (GeneratorProperties.cpp, GeneratorCalculate.cpp) ----

    // The properties that every generator has.
    struct SSharedProperties
    {
        RylProperty* m_pMode = nullptr;
        CSplineProperty* m_pSizeScalar = nullptr;
        CSplineProperty* m_pFirst = nullptr;
        CSplineProperty* m_pLast = nullptr;
        CSplineProperty* m_pSink = nullptr;
        RylProperty* m_pDegradationStyle = nullptr;
        CSplineProperty* m_pPruning = nullptr;
        RylMultiProperty* m_pMasks = nullptr;
        RylProperty* m_pAllowForces = nullptr;
        RylProperty* m_pGenerationSeed = nullptr;
        RylProperty* m_pForcesSeed = nullptr;
        RylProperty* m_pRandomizeAll = nullptr;
    };
    const SSharedProperties& GetSharedProperties() const { return m_sShared; }

    // The kind's properties, indexed like its property records.
    const PropertyList& GetKindProperties() const { return m_vProperties; }
    RylProperty* GetPropertyRecord(uint32_t uiIndex) const;
    void SetIntPropertyByIndex(int nValue, int nIndex);

    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsPropertyShownByIndex(int nIndex) const;
    bool IsRandomSeedProperty(const RylProperty* pProperty) const override;
    void GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList* pGeneratorProperties) const override;

    void Randomize();
    // Lets the kind put its wind curves back to their defaults.
    void ResetKindCurves();

    void GetEnabledCollections(std::vector<int>& vMeshIds) const; // appends
    bool HasEnabledCollections() const;
    void EnableCollection(int nMeshId);

    // ---- Persistence and assets (GeneratorXml.cpp, GeneratorAssets.cpp) ----

    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;
    // True for a property that a template file leaves out.
    bool CheckBeforeSave(const RylProperty* pProperty) const;

    // Each rebuilds the choice lists of one kind of asset; a value whose asset is gone falls back to a fixed choice.
    void UpdateMaterialChoices(const std::vector<SAssetListEntry>& vMaterials);
    void UpdateMeshChoices(const std::vector<SAssetListEntry>& vMeshes);
    void UpdateDisplacementChoices(const std::vector<SAssetListEntry>& vDisplacements);
    void UpdateMaskChoices(const std::vector<SAssetListEntry>& vMasks);
    void RefreshAssetChoices(); // all four, from the model's library

    void ApplyDroppedMaterial(int nOldMaterialId, int nNewMaterialId, int nIndex, bool bAllRows, bool bAdd);
    void ApplyDroppedMesh(int nOldMaterialId, int nOldMeshId, int nNewMeshId, int nIndex, bool bAllRows, bool bAdd);
    void ApplyColorSetToMaterials(int nColorSetId, int nIndex);
    void ApplyDroppedMask(int nMaskId);

    void CollectMaskIds(std::vector<int>& vMaskIds) const; // appends
    void MarkUsedAssets(SUsedAssets& used) const;

    // ---- Forces (GeneratorForces.cpp) ----

    const std::vector<CForceGroup>& GetForceGroups() const { return m_vForceGroups; }
    void SyncForceGroups(const std::vector<CForceObject*>& vForces);
    // The nodes take up the forces' new settings; the generator's forces are gone through once for all of them. Answers
    // how many it went through.
    size_t OnForcesChanged(const std::unordered_set<const CForceObject*>& setForces);
    bool HasSelectedEnabledForce() const;
    void FlagEnabledForceObjects() const;
    void SelectForceByName(const std::string& strName) const;

    // ---- The icon in the generation editor (GeneratorIcon.cpp); t runs from 0 to 1 over an animation ----

    void SetEditorPosition(const RylVector2& vecPosition, bool bJump);
    RylVector2 GetEditorPosition(float t);
    const RylVector2& GetTargetEditorPosition() const { return m_vecTargetPosition; }
    void ToggleCollapsed(float t);
    void AnimateEditorLayout(float t);
    bool IsCollapsed() const { return m_bCollapsed; }
    bool IsHiddenByCollapse() const { return m_bHiddenByCollapse; }
    EFadePolicy GetFadePolicy() const { return m_eFadePolicy; }
    float GetFadeScalar(float t);
    void BindIconTexture() const;
    void UploadIconTexture() const;
    std::string GetNodeCountText() const;

    // ---- Editing (GeneratorEditing.cpp) ----

    bool HasNoVisibleChildGenerators() const;

    void SelectNodesWithEdits();
    int CountEditedNodes() const;
    void RememberSelectedNodes();
    void ReselectNodes();
    void CollectSelectedNodes();
    void ApplySelectionToNodes(std::vector<CNode*>& vNodes) const; // appends the remembered nodes
    void ForgetSelectedNodes() { m_vSelectedNodeIndices.clear(); }
    void RevealHiddenNodes();
    // The user shows all its nodes: those still to be hidden again, by a Delete or an undo step whose compute was
    // cancelled, are shown once they grow.
    void ForgetHiddenNodesDue();
    // The records of nodes that have not grown, by the identity of each.
    const std::unordered_map<SObjectGuid, SHeldNode>& GetHeldNodes() const { return m_mapHeldNodes; }
    bool HasHeldNodes() const { return !m_mapHeldNodes.empty(); }
    const SHeldNode* FindHeldNode(const SObjectGuid& node) const;
    void HoldNode(const SObjectGuid& node, SHeldNode held) { m_mapHeldNodes.insert_or_assign(node, std::move(held)); }
    std::optional<SHeldNode> TakeHeldNode(const SObjectGuid& node);
    void ForgetHeldNodes() { m_mapHeldNodes.clear(); }
    std::vector<STakenAwayPlace> ListTakenAwayPlaces() const;
    // Hides and deletes this generator's nodes that grow at those places, as another generator's may have been there.
    // The model must be computed. With bHoldTheRest, the places where no node has grown keep what the user did as
    // held records, for the nodes that grow there later.
    void TakeAwayAt(const std::vector<STakenAwayPlace>& vPlaces, bool bHoldTheRest = false);
    void ClearNodeEdits(); // spares the root generator
    void ClearAllNodeEdits();

    bool IsHandDrawn() const { return m_bHandDrawn; }
    void SetHandDrawn(bool bHandDrawn);
    // Switches to the classic algorithm, set to place exactly that many children.
    void SetChildCount(int nCount);

    void UpdateLevelRange();
    const SFrameRange& GetLevelRange() const { return m_sLevelRange; }
    // The kind measures the generator's properties before each compute; kinds that cull nothing leave no basis.
    void BuildLodBasis();
    const std::optional<SLodBasis>& GetLodBasis() const { return m_sLodBasis; }
    void SetLodBasis(const SLodBasis& sBasis) { m_sLodBasis = sBasis; }
    void AdjustWindProperties(int nLevel, bool bForce);
    void ResetLightmapScale();
    // Whether ResetLightmapScale would change anything.
    bool HasLightmapScaleToReset() const;
    void SaveHidden();
    void RestoreHidden();
    void GetNodesExtents(RylBoundingBox& box) const; // grows the box

    // ---- Marks that the model keeps from its links and its selection ----

    bool m_bHasDescendants = false;
    bool m_bOnlyLeafDescendants = false;
    bool m_bHasSelectedNodes = false;
    int m_nOrderValue = 0;

    // ---- Marks that the generation editor and hand drawing keep ----

    bool m_bHandDrawnTarget = false;
    bool m_bHandDrawnSource = true;
    bool m_bEverBeenLinked = false;
    bool m_bDragged = false;

private:
    struct SGeneratorSeed
    {
        RylProperty* m_pProperty = nullptr;
        bool m_bChanged = false; // only while Calculate runs
    };
    struct SReactions;

    static constexpr float c_fNoClosestDistance = 2.0f;
    static constexpr size_t c_uiMaxSeeds = 8; // of a kind; more than any kind has

    void CreateAlgorithms();
    void CreateSharedProperties();
    void CreateKindProperties();
    void CreateSeedProperties(bool bListed);
    void DrawDefaultSeeds();
    bool IsHiddenByRole(const RylProperty* pProperty) const;
    void UpdateForceNames();
    bool IsForceCurve(const RylProperty* pProperty) const;
    bool IsKindSeed(int nSeed) const { return nSeed >= 0 && static_cast<size_t>(nSeed) < m_vRandomSeeds.size(); }
    bool IsValidIndex(int nIndex) const { return nIndex >= 0 && static_cast<size_t>(nIndex) < m_vProperties.size(); }
    RylMultiProperty* GetMaterialGroup(int nIndex) const;

    void ReactToPlacement(SReactions& reactions);
    void ReactToRecords(SReactions& reactions);
    void ReactToRecord(const SPropertyRecord& record, SReactions& reactions);
    void QueueRecord(size_t uiIndex);
    void ReactToCollections();
    void ReactToSeeds(SReactions& reactions);
    void RebuildHandDrawnNodes();
    void MarkSharedGroupSeeds();
    void FinishReactions(const SReactions& reactions);
    void UpdateParentMaskChoices();

    void ForEachNodeInParallel(const std::vector<CNode*>& vNodes, const std::function<void(CNode&)>& function);
    void UpdateValueLayout();
    int CountSharedDraws(size_t uiIndex) const;
    void SetSharedValue(size_t uiIndex, COffsetProperty& value) const;
    void ReinitializeNodes(bool bForces);
    void ApplyPropertyToNodes(size_t uiIndex);
    struct SAppliedRecord
    {
        uint16_t m_uiRecord;
        bool m_bOnlyDraws;       // shared: the node takes nothing but the draws below
        int8_t m_nStream;        // the kind's seed that it draws from, or -1
        uint8_t m_uiSharedDraws; // how many
    };
    SAppliedRecord DescribeAppliedRecord(const CNodeValueLayout& layout, size_t uiIndex) const;
    void ApplyPropertyToNode(CNode& node, size_t uiIndex, std::span<CRandomStream> vStreams,
                             int& nSharedGroupChoice) const;
    void ApplyMaterialGroup(CNode& node, size_t uiIndex, CRandomStream* pStream, int& nSharedGroupChoice) const;
    void ApplyForcesToNode(CNode& node, uint32_t uiSeedPathId) const;
    void ApplyRootSizeScalar(CNode& node) const;
    void UpdateNodeSizeScalars();
    void UpdateNodeSinks();

    void SetCollapsedState(bool bHide, const RylVector2& vecPosition);
    std::vector<CGenerator*> GetChildGenerators() const;
    std::vector<CGenerator*> GetParentGenerators() const;

    CTreeModel* const m_pTreeModel;
    CNode* const m_pTemplateNode;
    const bool m_bRootGenerator;
    bool m_bConstructed = false; // properties are not reacted to before they all exist
    int m_nLevel = 0;
    bool m_bHandDrawn = false;
    bool m_bSavedHidden = false;
    SFrameRange m_sLevelRange;
    std::optional<SLodBasis> m_sLodBasis;

    std::vector<CNode*> m_aNodes;
    std::unordered_map<SObjectGuid, SHeldNode> m_mapHeldNodes;
    std::vector<CNode*> m_aShownNodes;
    std::vector<CNode*> m_vNodesWithProperties;   // in no order
    std::vector<uint32_t> m_vSelectedNodeIndices; // ascending

    std::mutex m_mutexClosestNode;
    CNode* m_pClosestNode = nullptr;
    float m_fClosestDistance = c_fNoClosestDistance;

    std::span<const SPropertyRecord> m_aPropertyRecords; // the kind's table
    PropertyList m_vProperties;
    SSharedProperties m_sShared;
    std::vector<SGeneratorSeed> m_vRandomSeeds;
    std::unique_ptr<CNodeValueLayout> m_pValueLayout; // none for the root generator, whose node holds all its values
    // Of the records, those that a node's first values take something from, in order; the others are shared and draw
    // nothing. Made with the layout. A shared record that only draws says here what it draws, so that giving a fresh
    // node its values reads neither the kind's table nor the layout for it.
    std::vector<SAppliedRecord> m_vAppliedRecords;
    bool m_bAnyRecordDirtiesGeometry = false;
    std::vector<CForceGroup> m_vForceGroups;
    std::vector<SCollectionSwitch> m_vCollectionSwitches;
    int m_nFirstGroupRecord = -1; // the material group whose row the others may share

    std::array<std::unique_ptr<CGenerationAlgorithm>, c_nGenerationModeCount> m_apAlgorithms;
    int m_nAlgorithm = 0;

    RylVector2 m_vecTargetPosition;
    RylVector2 m_vecPreviousPosition;
    RylVector2 m_vecCurrentPosition;
    bool m_bCollapsed = false;
    bool m_bHiddenByCollapse = false;
    EFadePolicy m_eFadePolicy = FADE_VISIBLE;
};
