// The hub of one tree. It owns the generator graph, the forces, the collision objects, the assets, the wind and the
// light, keeps the model-wide settings, and brings the nodes up to date when edits have marked them dirty.
//
// Edits never compute. They dirty nodes, call Invalidate() or raise one of the flags below; Compute() and
// UpdateForFrame() act on those marks. Everything runs on the main thread unless it says otherwise.
//
// The class is laid out by concern; each section names the file that holds its bodies.
#pragma once

#include "assets/AssetObserver.h"
#include "framework/app/RylTimer.h"
#include "framework/math/RylMatrix3.h"
#include "framework/math/RylMatrix4.h"
#include "framework/math/RylVector2.h"
#include "framework/math/RylVector3.h"
#include "framework/object/RylDisplayObject.h"
#include "geometry/LightmapCharts.h"
#include "model/ComputeBudget.h"
#include "model/DrawFlags.h"
#include "model/ModelOwner.h"
#include "model/ModelSettings.h"
#include "model/ModelStatistics.h"
#include "model/OwnedList.h"
#include "model/UniqueNames.h"
#include "model/graph/NodeKinds.h"
#include "model/operations/SelectionActions.h"

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CAssets;
class CCollisionObject;
class CControlPoint;
class CFan;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CRenderBuffer;
class CShader;
class CShaderManager;
class CSkin;
class CStartNode;
class CWindState;
class RylLight;
struct RylColor;
struct SAssetColorSet;
struct SAssetDragData;
struct SAssetMesh;
struct SCameraView;
struct SRenderBatch;
struct SRenderBatchKey;
struct SRenderResources;

class CTreeModel : public RylDisplayObject, public CAssetObserver
{
public:
    // ---- The object and its owner (TreeModel.cpp) ----

    CTreeModel();
    ~CTreeModel() override;

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "TreeModel"; }
    bool Animate() override { return m_bRedrawRequested; }
    bool SupportsRendering3D() const override { return true; }
    bool OverridesTraversal() const override { return true; }
    bool IsCullable() const override { return false; }
    void DrawSelectionBox(int /*nPass*/, bool /*bCulled*/) override {}

    // The owner is borrowed; null leaves the model on its own again.
    void SetOwner(CModelOwner* pOwner) { m_pOwner = pOwner ? pOwner : &m_cNoOwner; }
    CModelOwner& GetOwner() const { return *m_pOwner; }

    // Leaves the model without a generator or a root node until CreateTreeGenerator() or a document supplies them.
    void DeleteContents(bool bObjects, bool bTemplates);

    float m_fVersion = 7.0f; // of the document that was read or will be written

    // ---- Node templates (TreeModelTemplates.cpp) ----

    uint32_t GetNodeTemplateCount() const { return static_cast<uint32_t>(m_vNodeTemplates.size()); }
    CNode* GetNodeTemplate(uint32_t uiIndex) const;
    CNode* GetNodeTemplate(ENodeKind eKind) const { return GetNodeTemplate(static_cast<uint32_t>(eKind)); }
    CNode* FindNodeTemplate(const std::string& strClassName) const;
    // Adds a kind beyond the built-in ones.
    CNode* AddNodeTemplate(std::unique_ptr<CNode> pTemplate);

    void CreateTreeGenerator();
    // Gives the "Tree" generator its node.
    void CreateRootNode(CGenerator* pTreeGenerator);

    // ---- The generator graph (TreeModelGraph.cpp) ----

    CGenerator* GetTreeGenerator() const;
    CGenerator* AddGenerator(std::unique_ptr<CGenerator> pGenerator);
    // Deletes the generator with its nodes and every link that touches it.
    void RemoveGenerator(CGenerator* pGenerator);
    // Refuses, with a null result, a link that would close a cycle or lead into the "Tree" generator.
    CLink* AddLink(std::unique_ptr<CLink> pLink);
    // Deletes the link, and with it the nodes of its target.
    void RemoveLink(CLink* pLink);
    // Whether cycles wait for the end of a batch of links (below).
    bool DefersCycleChecks() const { return m_nLinkBatches > 0; }
    bool WouldCloseCycle(const CGenerator* pSource, const CGenerator* pTarget) const;
    // Whether a link leads from the one to the other, in constant time.
    bool AreLinked(const CGenerator* pSource, const CGenerator* pTarget) const;
    // Derives what generators know about their place in the graph. The operations above call it themselves.
    void OnLinksChanged();
    // For reading the links of a file into a model that has none. While one lives, added links wait for it to derive
    // that once, and a link is not yet refused for closing a cycle, only for leading to itself: a reader adding many
    // links would otherwise walk the graph for each. When the last one ends, the links that close a cycle are dropped
    // with a warning, so that the graph holds none again.
    class CLinkBatch
    {
    public:
        explicit CLinkBatch(CTreeModel& model) : m_model(model) { ++m_model.m_nLinkBatches; }
        // May run out of memory, which the reader reports as for the rest of the file. A read that already failed
        // leaves a model that is thrown away, and nothing is derived.
        ~CLinkBatch() noexcept(false)
        {
            if (--m_model.m_nLinkBatches == 0 && std::uncaught_exceptions() == m_nExceptions)
            {
                m_model.DropLinksThatCloseCycles();
                m_model.DeriveFromLinks();
            }
        }
        CLinkBatch(const CLinkBatch&) = delete;
        CLinkBatch& operator=(const CLinkBatch&) = delete;

    private:
        CTreeModel& m_model;
        const int m_nExceptions = std::uncaught_exceptions();
    };

    // These append to the vector, in link order.
    void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vParents) const;
    void GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vChildren) const;
    void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vAncestors) const;
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& vDescendants) const;
    void GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const;
    void GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& vLinks) const;
    bool HasIncomingLink(const CGenerator* pGenerator) const;

    // The number of nodes whose edits would be lost; 0 when the user does not want to be warned.
    int32_t CountEditedNodes(std::vector<CGenerator*> vGenerators, bool bWithDescendants) const;
    // Dirties the cages above a subdivision or cage generator, or all cages when given null.
    void InvalidateCages(const CGenerator* pGenerator);
    // Must be told of every node before it is deleted, so that the model keeps no pointer to it.
    void OnNodeDeleted(CNode* pNode);

    COwnedList<CGenerator> m_vGenerators;
    COwnedList<CLink> m_vLinks;
    CStartNode* m_pRootNode = nullptr; // owned by the "Tree" generator

private:
    // The links that end at and start from each generator, in link order, so that a walk over the graph takes time
    // in proportion to what it visits. Rebuilt whenever the links change, before anyone can ask.
    struct SLinkEnds
    {
        std::vector<CLink*> m_vIncoming;
        std::vector<CLink*> m_vOutgoing;
    };
    void IndexLinks(const CLink* pLeftOut = nullptr);
    // What OnLinksChanged derives, from links already indexed.
    void DeriveFromLinks();
    const SLinkEnds& GetLinkEnds(const CGenerator* pGenerator) const;
    // Of each strongly connected part of the graph, drops the links that a walk from the target of its last link
    // finds leading back onto the walk: each of them closes a cycle with links that stay, and those that stay close
    // none. A part that is one cycle thus loses the last of its links, which a check of each link as it came would
    // have refused. In time in proportion to the links.
    void DropLinksThatCloseCycles();
    struct SLinkPairHash
    {
        size_t operator()(const std::pair<const CGenerator*, const CGenerator*>& pair) const
        {
            return std::hash<const void*>()(pair.first) * 0x9E3779B97F4A7C15ull ^ std::hash<const void*>()(pair.second);
        }
    };
    std::unordered_map<const CGenerator*, SLinkEnds> m_mapLinkEnds;
    std::unordered_set<std::pair<const CGenerator*, const CGenerator*>, SLinkPairHash> m_setLinkedPairs;
    int m_nLinkBatches = 0;

public:
    // ---- Compute (TreeModelCompute.cpp) ----

    // Asks for a compute. Workers may call it, and do for every child that they place: storing only where the mark is
    // not yet set keeps its cache line, which the workers also read, from moving between them.
    void Invalidate()
    {
        if (!m_bNeedsCompute.load(std::memory_order_relaxed))
            m_bNeedsCompute.store(true, std::memory_order_relaxed);
    }
    void RecomputeAll();
    // Brings every dirty node up to date. False when the user cancelled or another long operation is running.
    bool Compute();
    // Computes what is pending, collection refinement included, then applies automatic leaf and proxy collision.
    bool ComputeAndCull();
    bool IsComputePending() const { return m_bNeedsCompute || m_bDegradedState; }
    // The progress report runs the event loop while workers change nodes: nothing may draw, save or edit meanwhile.
    bool IsComputing() const { return m_bComputing; }
    // Counts the computes that have run, cancelled ones included.
    uint32_t GetComputeRunCount() const { return m_uiComputeRuns; }
    void ToggleComputeDisabled();

    // The walk from the root after a compute, once for every computed level of detail, in which leaves take the bone
    // that they hang from and cages build. No kind numbers a bone of its own, so only a tree with cages is walked.
    void AssignBoneIds();
    // Says that a generator has gained a node or that children have moved among their siblings, so that the
    // generators' lists must be put in tree order again after the next compute.
    void NoteNodeOrderChange() { m_bNodeOrderChanged = true; }

    // Restricts display and compute to the given nodes with their ancestors and descendants.
    void BeginComputeFocus(const std::vector<CNode*>& vNodes);
    void EndComputeFocus();

    void SetDegradationSettings(const SDegradationOptions& sOptions, bool bRecompute);
    void UpdateDegradationState();
    bool DefersCurveEdits() const;

    std::atomic<bool> m_bNeedsCompute = false;
    bool m_bComputeDisabled = false;
    bool m_bComputeCompleted = false; // some compute has succeeded
    bool m_bInitialComputes = true;   // the first two computes, and the one after ambient occlusion
    bool m_bDegradedState = false;    // the geometry is provisional: another compute follows
    SDegradationSettings m_sDegradation;
    CComputeBudget m_cComputeBudget; // of the compute that runs, or of the last one
    float m_fModelSize = 1.0f;       // the longest side of the extents
    float m_fComputeMilliseconds = 0.0f;

    // ---- Per-frame update and level of detail (TreeModelFrame.cpp) ----

    // Runs before every draw. False when the model could not be brought up to date.
    bool UpdateForFrame(const SCameraView& sView);
    void SelectLodAndValidate(const SCameraView& sView);
    void SetLodCount(int32_t nCount);
    void SetLodEnabled(bool bEnabled);
    void SetLodPreviewStyle(int32_t nStyle) { m_sLod.m_ePreviewStyle = static_cast<ELodPreviewStyle>(nStyle); }
    int32_t GetComputedLodCount() const { return m_sLod.m_nComputedCount; }

    SLodState m_sLod;
    std::vector<std::string> m_vLodErrors; // the window shows and empties it once per frame
    bool m_bRedrawRequested = false;

    // ---- Timeline (TreeModelTimeline.cpp) ----

    void SetTimelineData(const STimelineData& sData);
    void SetCurrentFrame(uint32_t uiFrame);
    void Calculate() override;
    void WriteXml(RylXMLInterface& cXml) override;
    void ReadXml(RylXMLInterface& cXml) override;

    STimelineData m_sTimelineData;

    // ---- Forces and collision objects (TreeModelForces.cpp) ----

    std::string MakeUniqueForceName(const std::string& strName, const CForceObject* pLeftOut) const;
    // Every name a force takes comes here.
    void OnForceNamed(const CForceObject* pForce, const std::string& strName);
    std::string MakeUniqueCollisionName(const std::string& strBase) const;
    // Names the force, lists it, offers it to the generators and selects it, unless objects are being restored.
    CForceObject* AddForceObject(std::unique_ptr<CForceObject> pNewForce, const std::string& strName);
    // Takes the force out of the view, the queues and the generators, and deletes it.
    void RemoveForceObject(CForceObject* pForce);
    void RemoveCollisionObject(CCollisionObject* pObject);
    CForceObject* GetLastForceObject() const { return m_vForceObjects.empty() ? nullptr : m_vForceObjects.back(); }

    void MarkForceListChanged() { m_bForceListChanged = true; }
    void DistributeForceObjects();
    void QueueForceRecompute(CForceObject* pForce);
    // Answers how many forces, and force groups of the generators, it went through: each of them once.
    size_t FlushForceRecomputes();

    COwnedList<CForceObject> m_vForceObjects;
    COwnedList<CCollisionObject> m_vCollisionObjects;
    // While a document is read, the names of the forces, which each force read would otherwise go through.
    struct SReadingForceNames
    {
        CTakenNames m_cNames;
        std::unordered_map<const CForceObject*, std::string> m_mapNames;
    };
    mutable std::optional<SReadingForceNames> m_oReadingForceNames;
    bool m_bRenderingMaterialExport = false; // a force named "ground" stays out of the images
    bool m_bHidingEditorAids = false;        // an image is drawn without the root's disc

    // ---- Assets and collection meshes (TreeModelAssets.cpp) ----

    CAssets& GetAssets() const { return *m_pAssets; }
    const SAssetMesh& GetSimpleLeafMesh() const;
    // Workers may call it.
    float GetDisplacementValue(int32_t nSourceId, int32_t nMaterialId, float fU, float fV) const;
    void CollectUsedMaterialIds(std::set<int>& setCopied, std::set<int>& setAtlased) override;

    void OnMaterialsChanged(bool bGenerators, bool bNodes) override;
    void OnMeshesChanged(bool bGenerators, bool bNodes) override;
    void OnDisplacementsChanged(bool bGenerators, bool bNodes) override;
    void OnMasksChanged(bool bGenerators, bool bNodes) override;
    void DropMask(int32_t nMaskId, RylDisplayObject* pTarget);

    // Nodes call it during a compute, which runs on one thread while collections are being filled.
    void AddSkinToCollection(const CSkin* pSkin, int32_t nMeshId, const RylVector3& vecAnchor, EGeometryKind eKind,
                             const RylMatrix4* pTransform);
    void FlushCollectionChanges();

    std::set<int32_t> m_setUsedCollections; // collection meshes that the next compute must refill

    // ---- Asset drops and property paste (operations/AssetDrops.cpp, operations/PropertyPaste.cpp) ----

    // A drop in the 3D view, on the object that was just picked or on nothing.
    void DropAsset(const SAssetDragData& sDrag, RylDisplayObject* pTarget);
    // A drop on a selected object reaches all selected objects of its class.
    std::vector<CGenerator*> GetDropTargetGenerators(CGenerator* pGenerator) const;
    std::vector<CNode*> GetDropTargetNodes(CNode* pNode);
    std::vector<CForceObject*> GetDropTargetForces(CForceObject* pForce) const;
    void RemoveUnusedAssets();

    // Pastes GetPropertyClipboard() onto the selection, through a row or group of the property bar or (empty, null) by
    // name alone. True when something matches.
    bool PasteProperties(const std::string& strLabel, const RylProperty* pItemProperty, bool bTestOnly);

    // ---- Scene-wide edits (TreeModelEdits.cpp) ----

    void Randomize(int32_t nSeed);
    void ScaleScene(float fFactor, const std::string& strLabel);
    // Reports a failure on the standard error stream.
    bool SetPropertyByName(const std::string& strGenerator, const std::string& strProperty,
                           const std::string& strValue);
    void RefreshAllGenerators();

    // ---- Deleting, clearing node edits and randomizing (operations/Deletion.cpp) ----

    void DeleteSelected();
    // Spares the "Tree" generator and its node. False when the user would rather keep the node edits that would go;
    // a caller that has asked already, before work that the question would waste, says so. What the user hid or
    // deleted on nodes that grow again on what stays is taken away again after a compute, which runs then only: false
    // too when the user cancels it.
    bool DeleteObjects(const std::vector<RylDisplayObject*>& vObjects, bool bRecordUndo, bool bEditLossAgreed = false);
    // The number of nodes whose edits deleting the objects would lose, as DeleteObjects counts them to ask.
    int32_t CountEditsLostByDeleting(const std::vector<RylDisplayObject*>& vObjects) const;
    void ClearNodeEditsOfSelected();
    void RandomizeGenerators(bool bSelectedOnly);

    // ---- Selection and visibility (TreeModelSelection.cpp) ----

    void SetAllSelected(bool bSelect, bool bDeselectModelFirst);
    // Appends the selected nodes at and below an object, parents before children.
    void CollectSelectedNodes(RylDisplayObject* pTop, std::vector<CNode*>& vNodes);
    void GetSelectedForcesAndControlPoints(std::vector<RylDisplayObject*>& vObjects,
                                           const RylDisplayObject* pLeftOut) const;
    int32_t GetSelectedObjectCount() const;
    RylBoundingBox GetSelectedExtents() const;
    void ToggleNodeEditing();
    // Selects the fan alone, so that the property bar shows the wind of the whole model.
    void SelectGlobalWind();

    bool AnyCollisionObjectVisible() const;
    bool AnyForceVisible() const;
    bool AnyMeshForceVisible() const;
    void ToggleCollisionObjectVisibility();
    void ToggleForceVisibility();
    void ToggleMeshForceVisibility();
    void ShowAll();
    void UpdateIsolationState();

    SSelectionCounts m_sSelectionCounts;
    bool m_bSelectionHasSubD = false;
    bool m_bSelectionHasCage = false;
    bool m_bNodeEditing = false; // selection and visibility act on nodes instead of generators
    bool m_bIsolationActive = false;

    // ---- Selection and visibility actions (operations/SelectionActions.cpp, operations/VisibilityActions.cpp) ----

    // Appends the selected objects, and brings the selection counts and marks up to date.
    void GetSelectedObjects(std::vector<RylDisplayObject*>& vObjects, bool bGeneratorsAndNodesOnly = false);
    std::vector<CGenerator*> GetSelectedGenerators() const;
    void ApplySelectionAction(ESelectionAction eAction);
    void ApplyVisibilityAction(EVisibilityAction eAction);
    void ToggleSelectedVisibility();
    void IsolateSelection(); // a toggle

    // ---- Manipulators ----

    void CycleManipulatorMode() { ++m_iManipulatorMode; }

    int32_t m_iManipulatorMode = 1; // while odd, branches offer a handle for each point
    float m_fManipulatorSizeScale = 1.0f;

    // ---- Hand drawing and control points (TreeModelHandDrawing.cpp) ----

    void ToggleLockSelected();
    void ToggleTargetSelected();
    void MarkHandDrawnAmongSiblings(CGenerator* pGenerator);
    void SetHandDrawnEditNode(RylDisplayObject* pObject);
    void ApplyHandDrawnStroke(const std::vector<RylVector3>& vPoints);
    void EndHandDrawing();

    // Does nothing without a view. The node keeps owning its control points.
    void AddControlPoint(CControlPoint* pPoint);
    // Unless forced, leaves them all while one of them is selected.
    void RemoveControlPointsOfNode(CNode* pNode, bool bForce);
    void QueueControlPointCleanup(CNode* pNode) { m_vControlPointNodes.push_back(pNode); }
    int32_t CountSelectedControlPoints();
    bool HasSelectedControlPoint() const;
    // Has the next compute insert a knot after that control point and select the node again.
    void SetControlPointIndex(CNode* pNode, int32_t nIndex);

    RylDisplayObject* m_pHandDrawnEditTarget = nullptr; // the node or generator offered for editing by hand
    bool m_bEditTargetChanged = false;
    CNode* m_pHandDrawParent = nullptr; // where the stroke starts
    CNode* m_pHandDrawnNode = nullptr;  // the node that receives the stroke
    float m_fHandDrawStartPercent = -1.0f;
    RylVector3 m_vecHandDrawStart;
    RylMatrix3 m_matHandDrawStart;
    std::vector<CControlPoint*> m_vControlPoints;
    bool m_bGrowControlPointSelection = false;
    bool m_bShrinkControlPointSelection = false;

    // ---- Conversion to hand-drawn branches (TreeModelConversion.cpp) ----

    // Starts a new branch at that spot of m_pHandDrawParent. The part is an arm of a fork, or 0.
    void ConvertToHandDrawn(float fPercent, float fTurn, int32_t nPart);
    // Toggles the node, or with bForce sets it. True when the node stopped being hand-drawn.
    bool SetNodeHandDrawn(CNode* pNode, bool bForce, bool bOn, bool bKeepSettings);
    void ToggleHandDrawn(CGenerator* pGenerator); // one way only
    void ToggleHandDrawnOfSelected();
    void GrowControlPointSelection();
    void ShrinkControlPointSelection();

    // ---- Leaf collision (operations/TreeModelLeafCollision.cpp) ----

    // Applies the automatic leaf and proxy collision when it is due, or when forced.
    void RunCollisionCulling(bool bForce);
    // False before the first compute and while a document or an undo step is read: settings are then only stored.
    bool CanApplyCollision() const;

    // Spreading starts from where the leaves were placed, and culling from all of them, whatever went before.
    void SpreadLeaves();
    void CullLeaves();
    void RestoreLeafPositions();
    void RestoreCulledLeaves();
    void ApplyAutomaticLeafCollision();

    void SetLeafCullTolerance(float fTolerance, bool bApplyNow);
    void SetLeafSpreadFactor(float fFactor, bool bApplyNow);
    void SetLeafCollisionEnabled(bool bEnabled);
    void SetLeafAutoCollision(ELeafAutoCollision eAutomatic);
    void SetLeafCollisionStyle(ELeafCollisionStyle eStyle);

    bool m_bCullingDue = false;
    bool m_bLeafCollisionEnabled = false;
    float m_fLeafCullTolerance = 0.0f;
    float m_fLeafSpreadFactor = 1.0f;
    ELeafAutoCollision m_eLeafAutoCollision = ELeafAutoCollision::None;
    ELeafCollisionStyle m_eLeafCollisionStyle = ELeafCollisionStyle::BestGuess;

    // ---- Proxy culling (operations/TreeModelProxyCulling.cpp) ----

    // Leaves a set of proxies that do not overlap, the heaviest first. Cancelling leaves all of them culled.
    void CullProxies();
    void RestoreProxies();
    void SetProxyCullingEnabled(bool bEnabled);
    void SetProxyCollisionScale(float fScale, bool bApplyNow);

    bool m_bProxyCullingEnabled = false;
    float m_fProxyCollisionScale = 1.0f;

    // ---- Collision primitives and mesh assets from the selection ----

    // Approximates the tree by capsules and spheres, as m_sCollisionSettings asks. Does nothing without a view.
    void GenerateCollisionPrimitives(); // operations/TreeModelCollisionPrimitives.cpp

    // Bakes what the selected nodes and mesh forces show into a new mesh, or into one level of the mesh at nMeshIndex.
    // The result is the mesh's index, or -1 when nothing selected has geometry. (operations/MeshFromSelection.cpp)
    int32_t CreateMeshAssetFromSelection(bool bNewMesh, const std::string& strName, int32_t nMeshIndex, int32_t nLod,
                                         int32_t nOrientation, int32_t nFlip, bool bCollection);

    SCollisionDialogSettings m_sCollisionSettings;

    // ---- Lightmap layout (operations/TreeModelLightmap.cpp) ----

    // Gives every skin a chart of its own in one atlas. The caller owns the progress report. False when cancelled.
    bool ComputeLightmapUvs();
    // The same under a progress report. With bAskOnCancel, true also when the user would save without a layout.
    bool EnsureLightmapUvs(bool bAskOnCancel);
    bool ResetLightmapScalars();
    // The objects whose values ResetLightmapScalars would change, for the undo step that comes before it; none
    // when every scale is already as it would leave it.
    std::vector<RylPropertyContainer*> FindLightmapScalarsToReset() const;

    std::vector<RylVector2> m_vLightmapUvs;             // of every triangle corner at full detail
    std::vector<RylDisplayObject*> m_vLightmapUvOwners; // for each of them, the node or force it belongs to
    float m_fLightmapWidth = 0.0f;
    float m_fLightmapHeight = 0.0f;
    int32_t m_iLightmapResolution = 0;
    int32_t m_iLightmapSize = 0;
    int32_t m_iLightmapDisplaySize = 0;
    CLightmapLayoutMemo m_cLightmapLayoutMemo; // a layout asked the same as the last is not packed again

    // ---- Ambient occlusion (render/TreeModelOcclusion.cpp) ----

    // Renders with the view's OpenGL context, as m_sAoSettings asks. With bOnLoad, only when the document asks for it.
    void ComputeAmbientOcclusion(bool bOnLoad);
    void ClearAmbientOcclusion();

    SAmbientOcclusionSettings m_sAoSettings;
    bool m_bAoRunning = false;
    bool m_bRenderingOcclusionSamples = false; // the draw flags and the level of detail stay as they were set
    bool m_bSampleRenderRunning = false;       // the wind counts as off

    // ---- Wind, light and axis (TreeModelWind.cpp) ----

    CFan* GetFan() const { return m_pFan.get(); }
    CWindState& GetWindState() const { return *m_pWindState; }
    RylLight* GetLight() const { return m_pLight.get(); }
    // The axis gizmo is made by the view; a model without one has none.
    RylDisplayObject* GetAxis() const { return m_pAxis.get(); }
    void SetAxis(std::unique_ptr<RylDisplayObject> pAxis) { m_pAxis = std::move(pAxis); }

    bool IsWindOn() const;
    void UpdateWindAnchor();
    // Stops the wind's clock, so that a recorded sequence does not depend on how long its frames take.
    void BeginFixedTimeRendering();
    void AdvanceFixedTime(float fSeconds) { m_fFixedTime += fSeconds; }
    void EndFixedTimeRendering() { m_bFixedTimeRendering = false; }

    bool m_bWindAnchorDirty = false;
    bool m_bFixedTimeRendering = false; // a frame sequence is rendered: time is m_fFixedTime, and no progress shows
    float m_fFixedTime = 0.0f;

    // ---- Render batches and statistics (render/TreeModelBatches.cpp); these need no OpenGL context ----

    // Nodes call it from AddSkinsToRenderBatches, with skins that they own. The two counts go to the statistics. A
    // null or empty skin is ignored. Leaves, zones and proxies are drawn about their skin's anchor.
    void AddSkinToRenderBatch(EGeometryKind eKind, int32_t nLod, int32_t nMaterialId, CSkin* pSkin,
                              int32_t nExtraVertices = 0, int32_t nExtraTriangles = 0);
    // Brings the batches of the current level of detail, and with them m_sStatistics, up to date.
    void UpdateRenderBatches();
    void BuildRenderBatches(int32_t nLod, bool bHighlight);
    void ResetRenderBatches();
    void ClearRenderBatches();
    // Counts what the batches of the current level of detail hold.
    void GatherStatistics();
    // While cages are on show their colours mark the selected subdivision branches, so the highlight only counts
    // those for the statistics and draws none of them.
    bool IsMarkedByCages(EGeometryKind eKind) const
    {
        return (m_uiDrawFlags & DRAW_CAGES) && (eKind == GEOMETRY_SUBD_BRANCHES || eKind == GEOMETRY_SUBD_CAPS);
    }

    void MarkBatchesForRebuild() { m_bBatchesNeedReset = true; }
    // Only the batches of these geometry kinds (bit = 1 << kind) must be filled again: their skins changed, and nothing
    // else that the batches hold.
    void MarkKindsForRebuild(uint32_t uiKinds);
    const SRenderResources& GetRenderResources() const { return *m_pRenderResources; }
    // The frame lines must be refilled before they are drawn again.
    void MarkFrameLinesForRebuild() { m_bOverlaysOutOfDate = true; }
    // The selection highlight and the frame lines must be refilled before they are drawn again.
    void MarkOverlaysForRebuild()
    {
        m_bHighlightRebuildPending = true;
        MarkFrameLinesForRebuild();
    }

    bool UseQuadsForBranches() const { return m_bUseQuadsForBranches; }
    bool UseQuadsForFrondsAndLeaves() const override { return m_bUseQuadsForFrondsAndLeaves; }
    bool UseQuadsForSubDBranches() const { return m_bUseQuadsForSubDBranches; }
    void SetBranchQuads(bool bQuads) { m_bUseQuadsForBranches = bQuads; }
    void SetFrondAndLeafQuads(bool bQuads) { m_bUseQuadsForFrondsAndLeaves = bQuads; }
    void SetSubDQuads(bool bQuads) { m_bUseQuadsForSubDBranches = bQuads; }

    bool m_bBatchesNeedReset = false;
    // False where nothing draws the model, as in a compute from the command line: the batches then only count.
    bool m_bBatchesDrawn = true;
    uint32_t m_uiBatchBuildCount = 0; // tells a view that what is drawn may have changed
    SModelStatistics m_sStatistics;
    SModelStatistics m_sStatisticsSecond; // of the selection

    // ---- Drawing (render/TreeModelDraw.cpp, TreeModelDisplay.cpp) ----

    // False when no node can draw an overlay with these draw flags and this selection, so that the frame need not
    // visit them; true when one may.
    bool CanNodesDrawOverlays() const;

    void InitGraphics() override;
    void Draw(int nPass, bool bCulled, const SCameraView& sView) override;

    void SetDrawFlags(uint32_t uiFlags);
    void SetRenderMode(ERenderMode eMode);
    // Switches between wireframe and the mode before it.
    void ToggleRenderMode();
    void RestorePreviousRenderMode() { SetRenderMode(m_ePreviousRenderMode); }
    // Takes any number from 0 to 5 and stores the nearest style.
    void SetHighlightStyle(int32_t nStyle);
    // Call after the selection has changed.
    void RequestHighlightRebuild();
    void UpdateControlPointVisibility();
    // The selection stays highlighted through the regrowth that follows an edit, an undo or a redo, unless the
    // preference to highlight the nodes of selected generators is off: then an edit hides the highlight until the
    // selection changes, so that its effect can be seen.
    void OnObjectRecalculated();

    uint32_t m_uiDrawFlags = DRAW_DEFAULT;
    ERenderMode m_eRenderMode = ERenderMode::Realistic;
    ERenderMode m_ePreviousRenderMode = ERenderMode::Wireframe;
    ETransparencyStyle m_eTransparencyStyle = ETransparencyStyle::AlphaToCoverage;
    ESelectionStyle m_eHighlightStyle = ESelectionStyle::Outline;
    bool m_bHighlightPending = false; // the selection highlight is shown
    bool m_bHighlightRebuildPending = true;
    bool m_bOverlaysOutOfDate = false;
    bool m_bTemplateAdded = false; // the next draw turns the highlight on
    bool m_bScribed = false;
    std::array<float, 4> m_afScribeColor{};
    bool m_bRenderingShadowMap = false;
    bool m_bDrawingDepthPick = false;
    bool m_bDrawingFrameOnly = false;
    bool m_bDrawingHighlight = false;
    bool m_bDrawingHighlightEdges = false; // the highlight's outline, after the pass that masks the selection out
    bool m_bBuildingHighlight = false;
    uint32_t m_uiKindsInBuild = ~0u; // the geometry kinds that the batch build in progress gathers
    RylTimer m_cFrameTimer;
    float m_fFrameMilliseconds = 0.0f;

    // ---- Shaders and their constants (render/TreeModelShaders.cpp, TreeModelConstants.cpp) ----

    // Ends the program when the graphics card cannot run them.
    void BuildShaders();
    void SetShadersEnabled(bool bEnabled);
    // False while the model draws with the fixed-function pipeline.
    bool UsesShaders() const
    {
        return !m_bShadersDisabled && !m_bShadersOutOfDate && (m_uiDrawFlags & DRAW_LIT_SHADERS) != 0;
    }
    CShaderManager& GetShaderManager() const;
    // Null while there is no shader set.
    const CShader* GetGroundPlaneShader() const;

    // Once for each view, before anything is drawn with the model's programs.
    void SetViewShaderConstants(const SCameraView& sView);
    void UpdateBillboardMatrix(const SCameraView& sView);
    // Whether the view's pass draws the leaf cards before the other batches.
    bool DrawsLeavesFirst() const;
    // Once for each frame.
    void AdvanceWindForFrame() { UpdateWindShaderConstants(false); }
    void UpdateWindShaderConstants(bool bWindOff);
    // The colour of whatever is drawn flat, with or without programs.
    void SetHighlightColor(const RylColor& color);

    // For geometry drawn outside the batches: first the material's diffuse texture, then the kind's program, and
    // EndShadedDraw afterwards. The pick program also serves the shadow pass.
    void BindMaterial(int32_t nColorSetId, int32_t nMaterialId);
    void BindShaderForKind(EGeometryKind eKind, bool bPick, bool bFlat = false);
    // Prepares drawing one scene object, whose matrix is already part of OpenGL's model-view matrix. With a colour
    // the object is drawn flat.
    void BeginShadedDraw(int32_t nMaterialId, const RylMatrix4& matObject, const RylColor* pFlatColor = nullptr);
    // Prepares the preview of a colour set, whose values it clamps to their ranges.
    void ApplyMaterialUniforms(SAssetColorSet& colorSet, const RylVector3& vecViewpoint);
    void EndShadedDraw();

    bool m_bShadersDisabled = false;
    bool m_bShaderBuildFailed = false;
    bool m_bShadersOutOfDate = false;
    RylMatrix4 m_matView;         // from the model's axes to those of camera-facing leaves; transpose it to place them
    RylMatrix4 m_matShadow;       // the light's view and projection
    RylMatrix4 m_matShadowSecond; // its projection alone
    uint32_t m_uiShadowTexture = 0;
    bool m_bLightFromCamera = false;
    bool m_bLightFromBehind = false;
    RylVector3 m_vecViewPosition;
    RylVector3 m_vecViewDirection;
    std::array<float, 12> m_afScreenshotAssist{}; // the first value is above 0 while the assist is on
    std::array<float, 4> m_afUserShaderConstant1{};
    std::array<float, 4> m_afUserShaderConstant2{};

private:
    // ---- The object, its owner and the templates ----

    void CreateNodeTemplates();
    void DirtyRootNode();

    CModelOwner m_cNoOwner;
    CModelOwner* m_pOwner = &m_cNoOwner;
    std::vector<std::unique_ptr<CNode>> m_vNodeTemplates;

    // ---- Compute ----

    friend class CComputeRun;

    void SettleEdits();
    // A compute that ran out of memory ends as one that was cancelled, and says why.
    void ReportOutOfMemory();
    bool ComputeIfPending();
    void PutNodesInTreeOrder();

    uint32_t m_uiComputeRuns = 0;
    bool m_bNodeOrderChanged = true;
    bool m_bWholeTreeDue = true; // the visit marks cannot be trusted: the next compute looks at every node
    bool m_bComputing = false;
    bool m_bFirstComputePending = true;
    bool m_bRefinementPending = false; // the next compute only refines the collections of the last one

    // ---- Per-frame update ----

    static bool IsSelectingOrNavigating();
    void CleanUpControlPoints();
    void ApplyRenderModeToDrawFlags();
    float ChooseLodFraction(const SCameraView& sView);

    // ---- Timeline ----

    void CreateTimelineCurves();
    // True when something that the nodes read has changed.
    bool DeriveTimelineValues();

    // Kept off the property list: documents store them in the model's own element.
    std::unique_ptr<CSplineProperty> m_pGrowthCurve;
    std::unique_ptr<CSplineProperty> m_pSeasonCurve;

    // ---- Forces ----

    void PropagateForceChanges();
    // Deletes the force, or with null every force, and what the model keeps of it; no generator may hold one any
    // longer. Every force goes at once, not each looked for in turn in the list.
    void DeleteUnheldForces(CForceObject* pForce);

    bool m_bForceListChanged = false;
    std::set<const CForceObject*> m_setChangedForces;    // reported in the order of the force list
    std::set<const CForceObject*> m_setHeldForceChanges; // until the mouse button is released

    // ---- Assets and collection meshes ----

    void ReportMeshChangeToForces(int32_t nMeshId);

    std::unique_ptr<CAssets> m_pAssets;
    bool m_bDeferCollectionRefresh = false;
    std::set<int32_t> m_setChangedCollections;

    // ---- Control points ----

    std::vector<CNode*> m_vControlPointNodes; // deselected nodes that may still show their control points
    std::vector<std::pair<CNode*, int32_t>> m_vControlPointReselect;

    // ---- Leaf collision ----

    void ReapplyLeafCollision(bool bRestoreFirst);

    bool m_bLeafRestoreDue = false; // the next automatic collision first takes back the earlier ones

    // ---- Wind, light and axis ----

    std::unique_ptr<CWindState> m_pWindState;
    std::unique_ptr<CFan> m_pFan;
    std::unique_ptr<RylLight> m_pLight;
    std::unique_ptr<RylDisplayObject> m_pAxis;

    // ---- Render batches, overlays and shaders ----

    void DestroyRenderResources();
    void CheckShaderLimits();
    void BindBatchMaterial(int32_t nColorSetId, int32_t nMaterialId, bool bSpikes);
    RylMatrix4 SetLightDirectionConstants(const SCameraView& sView);
    void SetLightColorConstants();

    void TimeFrame();
    void DrawTree();
    void SetUpBatchState();
    void DrawRenderBatches();
    // False when the batch is not drawn in this pass.
    bool DrawRowBatch(const SRenderBatchKey& key, SRenderBatch& batch);
    void DrawBatch(EGeometryKind eKind, CRenderBuffer& buffer, bool bFlat);
    void DrawNodeAndForceOverlays();
    void DrawSelectionHighlight();
    void DrawSelectionFlat(bool bEdges);
    // Whether the highlight being drawn outlines what the kind's textures leave of its surfaces.
    bool CutsOutHighlight(EGeometryKind eKind) const;
    void DrawEditTargetOutline();
    void DrawEditedNodeGeometry();
    void DrawFrameLines();
    void DrawFrameOnlyBoxes();
    void DrawBillboardOutline(const SCameraView& sView);

    std::unique_ptr<SRenderResources> m_pRenderResources;
    bool m_bUseQuadsForBranches = false;
    bool m_bUseQuadsForFrondsAndLeaves = false;
    bool m_bUseQuadsForSubDBranches = false;
};
