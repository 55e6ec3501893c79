// The base of everything that a generator creates: a branch, a leaf, a zone, the root of the tree.
//
// Nodes form a tree through the scene graph; every child of a node is a node. A node knows where it sits on its
// parent, reads one value per property record of its kind (the generator's value plus the user's "node edit"; the
// values that are the same for all nodes of the generator are kept by the generator), and rebuilds itself and its
// children as its dirty marks ask. The model keeps one further node of each kind, its template, which has no generator
// and answers the questions that generators ask about the kind.
#pragma once

#include "framework/math/RandomTable.h"
#include "framework/math/Ray.h"
#include "framework/object/RylDisplayObject.h"
#include "framework/properties/OffsetProperty.h"
#include "framework/properties/RylProperty.h"
#include "model/DrawFlags.h"
#include "model/graph/ForceProperty.h"
#include "model/graph/NodeTypes.h"
#include "model/graph/NodeValueLayout.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <vector>

class CNodeManipulator;
class CPropertyTable;
class CSkin;
class CTreeModel;
struct SBone;
struct SChildPlacement;
struct SDegradationSettings;
struct SHandDrawnData;
struct SJunction;
struct SLightmapGather;
struct SLightmapApply;
struct SMeshAssetPiece;
struct SOcclusionPoints;
struct SOcclusionResults;
struct SPropertyRecord;
struct SSurfaceHit;
struct SUsedAssets;

// The node edits that every kind has. The numbers are offsets to what the generator decides.
struct SCommonProperties
{
    RylProperty* m_pPosition = nullptr; // a fraction of the parent's length
    RylProperty* m_pRotation = nullptr; // in turns
    RylProperty* m_pSizeScalar = nullptr;
    RylProperty* m_pChildCount = nullptr;
    RylProperty* m_pClearEdits = nullptr;
    RylProperty* m_pX = nullptr; // in the start frame, like the next two
    RylProperty* m_pY = nullptr;
    RylProperty* m_pZ = nullptr;
    RylProperty* m_pSink = nullptr;
    RylProperty* m_pAllowForces = nullptr;
};

class CNode : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    ~CNode() override;

    // ---- The framework's operations ----

    const std::string& GetName() const override;
    bool SetName(const std::string& strName) override; // ignored: the name is derived
    void SetSelected(bool bSelected) override;
    void SetHidden(bool bHidden) override;
    void SetIsolateHidden(bool bHidden) override;
    bool IsExcluded() const override { return m_bPruned || m_bDeleted || m_bCulled; }
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;
    void Calculate() override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    bool IsPropertyShown(const RylProperty*) const override { return true; }
    bool AcceptsDisplayMatrix() const override { return false; }
    // Draws this node alone, for picking; the model's batches draw the tree.
    void Draw(int nPass, bool bCulled, const SCameraView& view) override;
    // Draws the nodes as each one's Draw does, in turn, with fnBefore(index) run before each node that is drawn. The
    // geometry goes to OpenGL in one buffer for each kind of it.
    static void DrawEach(CTreeModel& model, std::span<CNode* const> vNodes,
                         const std::function<void(size_t)>& fnBefore);
    void DrawSelectionBox(int, bool) override {} // the model highlights the geometry instead

    // ---- The kind ----

    virtual std::string GetTypeName() const { return GetClassName(); }
    virtual SObjectGuid GetKindId() const = 0;
    virtual std::unique_ptr<CNode> CreateInstance() const = 0;
    virtual bool CanHaveChildren() const { return false; }
    virtual bool IsLeafNode() const { return false; }
    virtual bool IsProxyNode() const { return false; }
    virtual bool IsSubDivNode() const { return false; }
    virtual bool IsCageNode() const { return false; }
    // Deleting such a node calls for collision culling anew.
    virtual bool TakesPartInCulling() const { return false; }

    const std::vector<SPropertyRecord>& GetPropertyRecords() const;
    const std::vector<int>& GetPropertyOrder() const;
    const std::vector<std::string>& GetRandomSeedNames() const;
    int GetSeedPropertyPosition() const;
    // The record that takes a displacement dropped on the material record; -1 for none.
    int GetDropTargetIndex(int nRecord) const;

    // ---- What a generator asks its template node; vProperties are that generator's ----

    virtual bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                          bool bHandDrawn) const;
    virtual bool IsSeedShown(int nSeed, const PropertyList& vProperties) const;
    virtual bool IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const;
    virtual void OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator);
    virtual void UpdateGeneratorPropertyStates(const PropertyList& vProperties) const;
    // True for a property that is left out of template files.
    virtual bool IsOmittedFromTemplate(const RylProperty* pProperty, const PropertyList& vProperties) const;
    // True when all material groups of a node take the row that its first group chose.
    virtual bool UsesSharedGroupChoice(const PropertyList& vProperties) const;
    // The record whose change makes all material groups choose anew; -1 for none.
    virtual int GetGroupMasterIndex() const { return -1; }
    virtual bool UsesCollections() const { return true; }
    // True when material 0 stands for the parent's material, not for none.
    virtual bool OffersInheritedMaterial() const { return false; }
    virtual bool AcceptsMeshDrop() const { return false; }
    virtual void OnMeshDropped(const PropertyList& vProperties) const;
    virtual void OnMaterialDropped(const PropertyList& vProperties) const;
    // What "Reset lightmap scalars" makes of a generator's lightmap scale; none for a kind without one.
    virtual std::optional<SLightmapScaleReset> GetGeneratorLightmapScaleReset() const { return std::nullopt; }
    // Gives a generator's property list that reset, and tells whether the reset would change anything there.
    void ResetGeneratorLightmapScale(const PropertyList& vProperties) const;
    bool HasGeneratorLightmapScaleToReset(const PropertyList& vProperties) const;
    // Adapts a generator that has become hand-drawn.
    virtual void ClearHandDrawnFlag(const PropertyList& vProperties) const;

    // The length against which the algorithms normalise the length of a parent of this kind.
    virtual float GetReferenceLength(const CGenerator& generator) const;
    virtual float GetCountMultiplier(const PropertyList& vProperties) const;
    virtual void BuildLodBasis(CGenerator& generator);
    virtual SFrameRange GetLevelRange(const PropertyList& vProperties, const CGenerator& generator) const;
    virtual void ResetTimelineProperties(const PropertyList& vProperties) const;

    virtual void InitCurveProperty(const PropertyList& vProperties) const; // the default wind curves
    virtual bool UsesWind(const PropertyList& vProperties) const;
    virtual void AdjustWindProperties(const PropertyList& vProperties, int nGroup, bool bIndividualLeaves) const;
    virtual bool HasWindApply() const { return false; }
    virtual bool GetWindApply(const PropertyList& vProperties) const;
    virtual void SetWindApply(bool bApply, const PropertyList& vProperties) const;
    virtual int GetWindGroupPropertyIndex() const { return -1; } // the record of the wind weight curve

    // A file of the application data folder; empty for a plain white icon.
    virtual std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const;
    void BindIconTexture(const PropertyList& vProperties, const CGenerator& generator) const;
    // Makes the icon's OpenGL texture in the current context, before it is first bound.
    void UploadIconTexture(const PropertyList& vProperties, const CGenerator& generator) const;

    // ---- The tree ----

    CGenerator* GetGenerator() const { return m_pGenerator; }
    void SetGenerator(CGenerator* pGenerator) { m_pGenerator = pGenerator; }
    CTreeModel* GetTreeModel() const; // none for a template node
    CNode* GetParentNode() const;
    // for (CNode* pChild : GetChildNodes())
    auto GetChildNodes() const
    {
        return std::views::transform(GetChildren(), [](RylDisplayObject* p) { return static_cast<CNode*>(p); });
    }
    CNode* FindByGuid(const SObjectGuid& guid);
    int CountNodes() const; // this one and all below it

    // ---- State ----

    bool IsValidPosition() const { return m_bValidPosition; }
    bool HasSkin() const { return m_bHasSkin; }
    bool IsEdited() const { return m_bEdited; }
    bool IsDeleted() const { return m_bDeleted; }
    bool IsCulled() const { return m_bCulled; }
    bool HasChildGenerationFailed() const { return m_bChildGenerationFailed; }
    // The collision mark says that the generator's pruning has removed the node.
    bool GetCollisionMark() const { return m_bPruned; }
    void SetCollisionMark(bool bPruned) { m_bPruned = bPruned; }
    // The user's deletion, which clearing the node edits takes back.
    void MarkDeleted();
    // Nothing grows on a deleted node: one whose record is taken on as it grows is marked once what stood on it has
    // grown again.
    void LiftDeletion()
    {
        m_bDeleted = false;
        SetDirty();
    }
    bool IsSelfOrGeneratorSelected() const;
    bool IsSelfOrGeneratorHidden() const;
    // A compute focus hides what lies outside it, and its end shows only that again: what the user hid stays hidden,
    // and is all that a saved model or an undo step keeps hidden.
    void HideForFocus();
    void ShowAfterFocus();
    bool IsHiddenByFocus() const { return m_bHiddenByFocus; }
    bool IsHiddenByUser() const { return GetHiddenFlag() && !m_bHiddenByFocus; }

    bool IsPresent() const { return m_bValidPosition && !m_bDeleted && !m_bPruned; }
    bool IsPresentForChildren() const { return IsPresent() && !m_bChildGenerationFailed; }
    bool AreAncestorsPresent() const;
    // True below a node that is pruned or could not place its children. Such a node is stale and kept only for its
    // edits; a fresh compute would not have made it, so it must not affect any result.
    bool IsDormant() const;
    bool IsEffectivelyValid() const;
    virtual bool IsRenderable(bool bCheckAncestors) const;

    // ---- Where the node sits on its parent ----

    const RylVector3& GetStartPosition() const { return m_vecStartPos; }
    const RylMatrix3& GetStartFrame() const { return m_matStart; }
    float GetPathDistance() const { return m_fPathDistance; }
    float GetRelativeStartPercent() const { return m_fRelativeStartPercent; }
    void SetRelativeStartPercent(float fPercent) { m_fRelativeStartPercent = fPercent; }
    float GetAbsoluteStartPercent() const { return m_fAbsoluteStartPercent; }
    void SetAbsoluteStartPercent(float fPercent) { m_fAbsoluteStartPercent = fPercent; }
    float GetAngleStartPercent() const { return m_fAngleStartPercent; }
    void SetAngleStartPercent(float fTurn) { m_fAngleStartPercent = fTurn; }
    float GetSink() const { return m_fSink; }
    void SetSink(float fSink) { m_fSink = fSink; }
    float GetEffectiveSink() const;
    float GetSizeScalar() const;
    float GetLocalSizeScalar() const { return m_fLocalSizeScalar; }
    void SetLocalSizeScalar(float fScalar);
    void SetInheritedSizeScalar(float fScalar);
    int GetPlacementIndex() const { return m_nPlacementIndex; }
    int GetGrowthStartFrame() const { return m_nGrowthStartFrame; }

    // The node's number among its generator's children on the same parent.
    uint32_t GetSeedId() const { return m_uiSeedId; }
    void SetSeedId(uint32_t uiSeedId) { m_uiSeedId = uiSeedId; }
    // Mixes the seed ids of the node and its ancestors; the generator's random streams for the node start from it.
    uint32_t GetSeedPathId() const;

    // ---- Computing. The dirty marks may be set from any thread ----

    void SetDirty();
    void SetGeometryDirty();
    void SetChildrenDirty();
    bool NeedsCompute() const { return m_bComputeNeeded; }
    bool NeedsGeometry() const { return m_bGeometryNeeded; }
    bool NeedsChildren() const { return m_bChildrenNeeded; }
    bool NeedsWork() const { return m_bComputeNeeded || m_bGeometryNeeded || m_bChildrenNeeded; }
    bool TakesPartInCompute() const;
    // True when a change in the nodes below calls for computing this one anew.
    virtual bool IsOutdatedFromBelow() const { return false; }

    // The visit mark says that this node, or one below it, has changed since a compute last reached it. Setting it
    // marks the ancestors as well, so that a compute finds what changed without walking the whole tree.
    bool IsVisitDue() const { return m_bVisitDue.load(std::memory_order_relaxed); }
    void MarkVisitDue();
    // Sets or clears this node's mark alone.
    void SetVisitDue(bool bDue) { m_bVisitDue.store(bDue, std::memory_order_relaxed); }
    // What a compute reached below the node, as the compute that last visited it found it.
    const RylBoundingBox& GetExtentsBelow() const { return m_boxBelow; }
    void SetExtentsBelow(const RylBoundingBox& box) { m_boxBelow = box; }

    // One worker's step. It changes only this node and what hangs below it, so the nodes of a level run in parallel;
    // CommitChildChanges must follow once they have joined.
    void Update(bool bSecondPass);
    // New children of one generator, in the order in which they were made.
    struct SAddedChildren
    {
        CGenerator* m_pGenerator;
        std::vector<CNode*> m_vNodes;
    };
    // Moves the children made since the last commit into the list, for the main thread to register with their
    // generators once the wave has joined, in wave order; they have their force entries already.
    void TakeAddedChildren(std::vector<SAddedChildren>& vInto);
    // Registers the new children with their generators and appends the unlinked surplus ones, to be deleted.
    void CommitChildChanges(std::vector<CNode*>& vSurplus);
    // Whether the main thread has work after the wave: child changes to commit, or FinishUpdate.
    bool HasWorkAfterUpdate() const { return m_pChildChanges || NeedsFinishUpdate(); }
    void ComputeIfNeeded();
    // Asks for the node's own memory and then its properties' ahead of its update, a step apart: the second reads
    // where the properties lie from the node.
    void PrefetchNode() const;
    void PrefetchProperties() const;
    // Recomputes and rebuilds everything below the node, on this thread and with the children that exist.
    void ComputeChildren();
    // Like Update, this and DeleteAllChildren leave work for CommitChildChanges.
    void CreateChildren();
    void DeleteAllChildren();
    const SDegradationSettings& GetComputeState() const;

    // Places the node, through ComputeStartPosition, and grows what its children are placed on.
    virtual void Compute() {}
    virtual void BuildGeometry() {}
    // Follows Update on the main thread, for what a worker may not do; only where NeedsFinishUpdate says so.
    virtual void FinishUpdate() {}
    virtual bool NeedsFinishUpdate() const { return false; }
    virtual bool DependsOnParentGeometry() const { return false; }
    // Runs down the tree after a compute; the default only passes on.
    virtual void AssignBoneId(int nLod, SBone& parentBone);

    // ---- What children and their generators ask a parent. Siblings ask at the same time ----

    virtual float GetLength() const { return 0.0f; }
    // False when no child can sit there.
    virtual bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const;
    virtual SRadiusAt GetRadiusAt(float fPercent, uint32_t uiSeedId) const;
    virtual bool IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const;
    // Pairs of a position along the spine and its bend there, in degrees.
    virtual std::vector<RylVector2> GetSpineProfile() const { return {}; }
    virtual SChildCountRange GetChildCountRange() const { return {}; }
    // The default asks the parent.
    virtual SNodeWindData GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const;
    virtual int GetMaterialId(int nRecord) const;
    virtual int GetSecondaryMaterialId(int nRecord) const; // the mesh that goes with that material
    virtual void GetBaseFrame(RylVector3& vecPosition, RylMatrix3& matFrame) const;

    virtual int ComputeGrowthStartFrame(float fPercent) const;
    // Answers the fraction of this node's length that the child has reached.
    virtual float GetGrowthPlacement(float fPercent, float fTurn, float fSmoothing, SGrowthPlacement& placement) const;
    virtual float GetGrowthLengthRatio() const { return 1.0f; }

    virtual CNode* FindCageNode() const { return nullptr; }
    virtual bool CutJunction(SJunction& junction);
    // Gives back the faces that a junction had cut away, and empties the list.
    virtual void MarkCageFaces(std::vector<int>& vFaces);
    virtual CSkin* GetSubDivSkin(int nSkin); // 0 the branch, 1 the cap

    // ---- Property values and node edits ----

    // By the kind's record enum or by index: Edit(ETree::Radius).GetFloat().
    template <typename TRecord>
    const COffsetProperty& Edit(TRecord record) const
    {
        const auto uiRecord = static_cast<size_t>(record);
        if (!m_pValueLayout)
            return m_pValues[uiRecord];
        const int nSlot = m_pValueLayout->GetSlot(uiRecord);
        return nSlot == CNodeValueLayout::c_nShared ? m_pValueLayout->GetSharedValue(uiRecord) : m_pValues[nSlot];
    }
    // Puts the user's edit of the record back to "no change"; nothing when the node has no edits.
    template <typename TRecord>
    void ResetEdit(TRecord record)
    {
        if (!m_pValueLayout)
            m_pValues[static_cast<size_t>(record)].ResetOffset();
    }
    // Whether ResetEdit would change anything.
    template <typename TRecord>
    bool HasEdit(TRecord record) const
    {
        return !m_pValueLayout && !m_pValues[static_cast<size_t>(record)].HasNoOffset();
    }
    // How the generator hands its values over. Setting a value that the layout shares gives the node all its own.
    virtual void SetPropertyValue(int nRecord, const RylVariant& value, const RylBezierSpline* pCurve = nullptr);
    void SetPropertyFloat(int nRecord, float fValue, const RylBezierSpline* pCurve)
    {
        GetWritableValue(nRecord).SetFloat(fValue, pCurve);
    }
    void SetOverrideValue(int nRecord, const RylVariant& value);

    // Where the values are: the generator's layout, or none when the node holds every value itself.
    const CNodeValueLayout* GetValueLayout() const { return m_pValueLayout; }
    // Moves the values over to the generator's new layout; a node that holds every value keeps them.
    void UseValueLayout(const CNodeValueLayout& layout);
    // Takes a copy of every value that the layout shares, as a node does before its edits are made.
    void KeepOwnValues();

    // A node gets properties only when it is about to be edited.
    bool HasProperties() const { return m_pCommonProperties != nullptr; }
    const SCommonProperties* GetCommonProperties() const { return m_pCommonProperties.get(); }
    void EnsureNodeEdits();
    bool HasNodeEdit(int nRecord) const;
    void ClearNodeEdit(int nRecord);
    void ClearNodeEdits();
    float GetPositionOffset() const { return GetCommonOffset(&SCommonProperties::m_pPosition); }
    float GetRotationOffset() const { return GetCommonOffset(&SCommonProperties::m_pRotation); }
    int GetChildCountOffset() const;
    // Rescales the lengths among the edits of this subtree.
    virtual void ScaleOffsets(float fFactor, const std::string& strUndoLabel);
    // These two reset the kind's wind edits and its lightmap scale, and pass on. The lightmap scale is the record that
    // GetGeneratorLightmapScaleReset names.
    virtual void ResetKindEdits();
    void ResetLightmapScale();
    // Whether this node, on its own, has an edit of its lightmap scale that ResetLightmapScale would undo.
    bool HasLightmapScaleEdit() const;

    // ---- Forces: one entry per force group of the generator ----

    const std::vector<SForceProperty>& GetForceProperties() const { return m_vForceProperties; }
    void AddForceEntry(CForceObject* pForce, bool bEnabled);
    // Drops the entries that do not match the list, position by position.
    void SyncForceEntries(const std::vector<CForceObject*>& vForces);
    void RenameForceProperty(int nIndex, const std::string& strForceName);
    void SetForceProperty(int nIndex, bool bEnabled, float fStrength, const RylBezierSpline* pCurve);
    void OnForceChanged(int nIndex);
    void SyncForceFlags();
    void MarkActingForces() const;
    bool UsesMeshForce(int nMeshId) const;
    bool AllowsForces() const;
    void DisallowForces();

    // ---- Assets. The operations that collect or dirty do their own part and call the default, which passes on ----

    void UpdateMaterialChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse);
    void UpdateDisplacementChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse);
    void UpdateMeshChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse);
    void RefreshAssetChoices(bool bRecurse);
    virtual void UpdateMaskChoices();
    void ApplyDroppedMaterial(int nMaterialId, int nRecord);
    void ApplyDroppedMesh(int nMeshId, int nRecord);
    void ApplyDroppedDisplacement(int nDisplacementId, int nRecord);
    virtual int GetMeshChoice() const { return -1; }
    virtual int GetMeshPropertyIndex() const { return -1; }
    virtual bool HasMeshOverride() const { return false; }
    virtual void ClearMeshOverride() {}

    virtual void CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const;
    virtual void CollectUsedAssets(SUsedAssets& used) const;
    virtual void CollectUsedCollections(AssetIdSet& setMeshIds) const;
    virtual void DirtyForMeshes(const AssetIdSet& setMeshIds);
    // The next five concern this node alone.
    virtual bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const;
    virtual bool DependsOnAssets(int nPass) const; // false keeps the node out of that pass
    virtual bool IsInCollection() const { return false; }
    virtual void AddToCollections() {}
    // False unless the node has geometry of that kind.
    virtual bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const;

    // ---- Passes over finished geometry. A kind does its own part and calls the default, which passes on ----

    virtual void ExtendBounds(RylBoundingBox& box) const; // the default adds the node's extents first
    virtual void AccumulateAnchor(SAnchorSum& anchor) const;
    virtual void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const;
    virtual void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results);
    virtual void GatherLightmapCharts(SLightmapGather& gather);
    virtual void ApplyLightmapCharts(SLightmapApply& apply);
    virtual void RestoreLodTexCoords(int nLod);
    virtual void UseUnwrappedUvsAsBaseTexCoords();
    virtual void CollectSpinePoints(std::vector<RylVector3>& vPoints) const;
    virtual void ApplyToBranchSkins(const std::vector<RylVector3>& vPoints);

    // ---- Collision ----

    virtual SLeafSphere GetLeafSphere(bool bPlacedPosition, bool bAccurate) const;
    virtual float GetCullScalar() const { return 1.0f; }
    virtual float GetSpreadScalar() const { return 1.0f; }
    virtual void SetCulled(bool bCulled);
    virtual void SetSpreadPosition(const RylVector3& vecPosition);
    virtual void RestorePosition() {}
    virtual float GetCollisionRadius() const { return 0.0f; }
    virtual float GetCollisionWeight() const { return 0.0f; }
    virtual float GetSortSize() const { return 0.0f; }
    // A capsule round the given fraction of the node's length.
    virtual std::optional<SCollisionCapsule> GetCollisionCapsule(float fFraction) const;

    // ---- Display. A kind adds its own part and calls the default, which passes on to the children on show ----

    virtual void AddBranchesToBuffer(const SBufferRequest& request);
    virtual void AddSubDBranchesToBuffer(const SBufferRequest& request);
    virtual void AddCapsToBuffer(const SBufferRequest& request);
    virtual void AddSubDCapsToBuffer(const SBufferRequest& request);
    virtual void AddFrondsToBuffer(const SBufferRequest& request);
    virtual void AddLeafMeshesToBuffer(const SBufferRequest& request);
    virtual void AddLeafCardsToBuffer(const SBufferRequest& request);
    virtual void AddZonesToBuffer(const SBufferRequest& request);
    virtual void AddProxiesToBuffer(const SBufferRequest& request);
    virtual void AddFrameLines(const SFrameLineRequest& request);
    virtual void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request);
    virtual void DrawOverlay(bool bRecurse, int nLod);

    // True when the request asks for this node's own skins.
    bool IsInBatch(const SBatchRequest& request) const;
    // What the shaders get in a vertex's alpha: 0 unless selected, and more for an edited node.
    float GetHighlightValue() const;
    // Where a request wants this node's geometry; none when it does not want it.
    SNodeOverlayBuffers* ChooseBuffers(const SBufferRequest& request) const;
    virtual SDisplayScalars GetDisplayScalars() const { return {}; }
    virtual void BindKindMaterial(EGeometryKind eKind, int nLod);
    virtual void DrawCageOutline() {}
    void BeginDraw(CTreeModel& model); // the state and the outline that come before the geometry
    // The default notes where in the list this node's handles begin.
    virtual void AddManipulators(std::vector<CNodeManipulator>& vManipulators);
    virtual void UpdateManipulators(std::vector<CNodeManipulator>& vManipulators);

    // ---- Hand drawing ----

    bool IsHandDrawn() const { return m_pHandDrawn != nullptr; }
    // Its generator places it no more: it is drawn, or its generator turned hand-drawn and kept it as it stood.
    bool HoldsItsPlace() const;
    SHandDrawnData* GetHandDrawnData() const { return m_pHandDrawn.get(); }
    // Unless it keeps its settings, a node that turns hand-drawn stops being perturbed and bent by forces.
    virtual void SetHandDrawn(bool bOn, const RylVector3& vecStart, const RylMatrix3& matStart, float fCurveFit,
                              bool bKeepSettings = true);
    virtual void ClearHandDrawn();
    void SetHandDrawnAnchor(const SHandDrawnAnchor& anchor);
    void SetHandDrawnStroke(const std::vector<RylVector3>& vPoints, float fCurveFit, int nStyle);
    std::vector<RylVector3> GetHandDrawnPoints() const;
    // Refits the curve to the stroke, after folding the user's edits of control points into the stroke.
    void RebuildHandDrawnCurve();
    void MarkHandDrawnChanged();
    void MoveHandDrawnPoint(int nIndex, const RylVector3& vecOffset);
    void SetControlPointStyle(int nIndex, int nStyle);
    // Marks a knot with its handles; DeleteSelectedControlPoints then removes all that are marked.
    void MarkControlPointsForDeletion(int nIndex);
    void DeleteSelectedControlPoints();
    // Adds a knot after the given one.
    void InsertControlPointKnot(int nIndex);

    virtual bool CanBeHandDrawn() const { return false; }
    virtual bool HasEditableSpine() const { return false; }
    virtual std::optional<SSpinePick> PickSpine(const SSpinePickRequest& request) const;
    virtual SPlane GetGroundPlane() const;
    virtual RylMatrix3 GetHandDrawnFrame() const { return {}; }
    virtual std::optional<SHandDrawnAnchor> GetHandDrawnStart() const { return std::nullopt; }
    virtual std::vector<RylVector3> GetSpinePoints() const { return {}; }
    virtual void AdjustGeneratorToDrawnNode() {}
    // These two make and destroy the objects that the user drags.
    virtual void UpdateControlPoints() {}
    virtual void DeleteControlPoints() {}
    virtual float GetCurveFit() const { return 1.0f; }
    virtual int GetNewControlPointStyle() const { return 1; }
    virtual float GetResampleCurveFitScalar() const { return 1.0f; }
    virtual int GetResampleControlPointStyle() const { return 1; }

protected:
    // The table is the kind's static one.
    explicit CNode(const CPropertyTable& table);

    // Asks the parent for the node's spot and sets m_bValidPosition to the answer.
    // pSecondFrame, when given, receives the spot's second frame (SPlacementSpot::m_matStartInverse).
    bool ComputeStartPosition(SSpineLocation* pLocation = nullptr, RylMatrix3* pSecondFrame = nullptr);
    // Called by ComputeStartPosition to set m_nGrowthStartFrame; it may move m_fEffectiveStartPercent.
    virtual void ApplyGrowth(float fPercent);
    // Enables, disables or retypes the node's own properties once they exist.
    virtual void UpdateNodePropertyStates() {}
    // Handles follow the node until the next compute, which may move it.
    bool AreManipulatorsStale() const;
    void MarkManipulatorsMade();

    CGenerator* m_pGenerator = nullptr;
    std::unique_ptr<SCommonProperties> m_pCommonProperties;
    std::unique_ptr<SHandDrawnData> m_pHandDrawn;
    std::vector<SForceProperty> m_vForceProperties;

    RylVector3 m_vecStartPos;
    RylMatrix3 m_matStart; // the rows are the node's axes in model space
    uint32_t m_uiSeedId = 0;
    float m_fAbsoluteStartPercent = 0.0f;
    float m_fRelativeStartPercent = -1.0f; // where the generator's curves are read; -1 until first placed
    float m_fAngleStartPercent = 0.0f;
    float m_fEffectiveStartPercent = 0.0f; // with the node edit, clamped
    float m_fLocalSizeScalar = 1.0f;
    float m_fInheritedSizeScalar = 1.0f;
    float m_fSink = 0.0f;
    float m_fParentRadius = -1.0f;
    float m_fParentRadiusAux = -1.0f;
    float m_fPathDistance = 0.0f;
    int m_nGrowthStartFrame = c_nGrowthFrameNotSet;
    int m_nFirstManipulator = -1;

    bool m_bValidPosition = false;
    bool m_bHasSkin = false;
    bool m_bCulled = false;
    bool m_bPruned = false;
    bool m_bEdited = false;
    bool m_bDeleted = false;
    bool m_bRebuildingNodeEdits = false; // a kind's Calculate does nothing meanwhile
    bool m_bHiddenByFocus = false;
    uint32_t m_uiManipulatorsRun = 0; // the compute after which the kind's handles were made

private:
    struct SChildChanges
    {
        std::vector<SAddedChildren> m_vAdded;
        std::vector<CNode*> m_vSurplus;
        bool m_bReordered = false; // children of different generators changed places
    };

    void RunCompute();
    bool IsAtDegradationLimit() const;
    bool MayCreateChildren() const;
    void PropagateGeometryDirty();
    void Invalidate() const;
    void OnSizeScalarChanged();
    bool PlaceOn(const CNode& parent, SSpineLocation* pLocation, RylMatrix3* pSecondFrame);
    void PlaceChildren(CGenerator& generator, const std::vector<SChildPlacement>& vPlacements);
    void RetireChild(CNode* pChild);
    void ApplyPlacement(const SChildPlacement& placement, uint32_t uiSeedId, float fParentSizeScalar);
    void Reinitialize();
    SChildChanges& GetChildChanges();

    bool IsRecord(int nRecord) const;
    void CreateProperties();
    void InitializeNodeEdits();
    void ResetOffsets();
    void ResetForceEdits();
    float GetCommonOffset(RylProperty* SCommonProperties::*pMember) const;
    bool ReactToCommonProperties();
    bool ReactToForceProperties();
    void CreateForceProperty(SForceProperty& entry);
    template <typename TFunction>
    void UpdateChoices(const TFunction& update, bool bRecurse);
    void SetDroppedElement(int nRecord, int nColumn, int nAssetId);

    void FoldEditsIntoStroke();
    void FitHandDrawnCurve(float fAccuracy, int nStyle);
    void RemoveControlPoints(bool bForce);
    void WriteHandDrawn(RylXMLInterface& xml) const;
    void ReadHandDrawn(RylXMLInterface& xml);
    void WritePlacement(RylXMLInterface& xml) const;
    void ReadPlacement(const RylXMLInterface& xml);

    bool ShowsChildren() const;
    bool IsDegradedBelow() const;
    void PassOn(void (CNode::*pfnAdd)(const SBufferRequest&), const SBufferRequest& request, bool bLeafGeometry);

    COffsetProperty& GetWritableValue(size_t uiRecord);
    // From the current layout, which there must be, to pLayout or with null to one value per record.
    void MoveValues(const CNodeValueLayout* pLayout);

    const CPropertyTable& m_cPropertyTable;
    // One value per slot of the layout, or per record without one; each holds the user's edit, if any.
    const CNodeValueLayout* m_pValueLayout;
    std::unique_ptr<COffsetProperty[]> m_pValues;
    std::unique_ptr<SChildChanges> m_pChildChanges; // between CreateChildren and CommitChildChanges
    // Made by the first GetName: few nodes are ever named.
    mutable std::unique_ptr<std::string> m_pDerivedName;
    int m_nPlacementIndex = -1;

    std::atomic<bool> m_bComputeNeeded = true;
    std::atomic<bool> m_bGeometryNeeded = true;
    std::atomic<bool> m_bChildrenNeeded = false;
    std::atomic<bool> m_bVisitDue = true;
    RylBoundingBox m_boxBelow;
    bool m_bChildGenerationFailed = false;
    // The values and streams depend on the ancestors' places, and one of those may have changed.
    bool m_bValuesStale = true;
};

// Copies a property to the target's property of the same name, when both are curves or both are plain.
void CopyNamedPropertyValue(RylPropertyContainer& source, RylPropertyContainer& target, const std::string& strName);

// The identity of the generated node with that number among the generator's children of the parent.
SObjectGuid DeriveNodeGuid(const CNode& parent, const CGenerator& generator, uint32_t uiNumber);
SObjectGuid DeriveNodeGuid(const SObjectGuid& parent, const SObjectGuid& generator, uint32_t uiNumber);
// The number that a generated node's identity was made from, when it is one of the first few thousand.
std::optional<uint32_t> FindNodeNumber(const CNode& parent, const CGenerator& generator, const SObjectGuid& guid);
