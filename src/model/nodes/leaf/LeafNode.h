// One leaf: a card that the shaders turn to the camera, or a copy of a mesh oriented in space. It floats at a distance
// from its parent or is welded to its surface, and keeps one skin for each level of detail at which it survives. The
// vertices of a skin are relative to the leaf's position, so spreading moves a leaf without rebuilding it.
//
// Leaves are the most numerous objects of a model: whatever only a build needs stays out of this class.
#pragma once

#include "model/nodes/leaf/LeafRecords.h"
#include "model/nodes/shared/PlacedNode.h"

class CSkin;
struct SAssetMesh;
struct SAssetMeshLod;
struct SLeafGrowth;
struct SLeafMeshBuild;
struct SLeafSeasonTiming;

struct SLeafLod
{
    std::unique_ptr<CSkin> m_pSkin;
    bool m_bRemoved = false; // the leaf is dropped at this level, which then has no skin
};

// A leaf's levels of detail, in one array. Nearly every tree has one level, which is kept in place, so that a leaf
// needs no block of its own on the heap for it; only more levels take one.
class CLeafLods
{
public:
    CLeafLods() = default;
    // The node's own. A move would leave the count behind with the heap's array, which the source would then read
    // from its single place.
    CLeafLods(const CLeafLods&) = delete;
    CLeafLods& operator=(const CLeafLods&) = delete;

    // Drops every level and makes uiCount empty ones.
    void Reset(size_t uiCount);
    // Keeps the first levels, as many as there are room for.
    void Resize(size_t uiCount);

    size_t size() const { return m_uiCount; }
    bool empty() const { return m_uiCount == 0; }
    SLeafLod* begin() { return m_pMany ? m_pMany.get() : &m_sOne; }
    SLeafLod* end() { return begin() + m_uiCount; }
    const SLeafLod* begin() const { return m_pMany ? m_pMany.get() : &m_sOne; }
    const SLeafLod* end() const { return begin() + m_uiCount; }
    SLeafLod& operator[](size_t i) { return begin()[i]; }
    const SLeafLod& operator[](size_t i) const { return begin()[i]; }

private:
    SLeafLod m_sOne;                     // the only level, when there is one
    std::unique_ptr<SLeafLod[]> m_pMany; // every level, when there are more
    uint32_t m_uiCount = 0;
};

class CLeafNode final : public CPlacedNode
{
public:
    static constexpr float c_fMaxWindScalar = 10.0f;

    CLeafNode();
    ~CLeafNode() override;

    // ---- The kind and its documents (LeafNode.cpp) ----

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Leaf"; }
    SObjectGuid GetKindId() const override;
    std::unique_ptr<CNode> CreateInstance() const override;
    std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const override;
    bool IsLeafNode() const override { return true; }
    bool TakesPartInCulling() const override { return true; }
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    const RylVector3& GetLeafPosition() const { return m_vecPosition; }
    // None for a level that does not exist, is not built, or drops the leaf.
    const CSkin* GetSkin(int nLod) const { return FindSkin(nLod); }
    bool IsCameraFacing() const { return m_bCameraFacing; }
    bool IsWelded() const { return m_bWelded; }
    EGeometryKind GetGeometryKind() const;

    // ---- Properties and assets (LeafNodeProperties.cpp) ----

    void GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList* pGeneratorProperties) const override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    bool IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    void OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator) override;

    void ResetKindEdits() override;
    std::optional<SLightmapScaleReset> GetGeneratorLightmapScaleReset() const override;
    bool UsesWind(const PropertyList&) const override { return true; }
    int GetWindGroupPropertyIndex() const override { return static_cast<int>(ELeaf::WindScalar); }
    void InitCurveProperty(const PropertyList& vProperties) const override;
    void AdjustWindProperties(const PropertyList& vProperties, int nGroup, bool bIndividualLeaves) const override;

    // A mesh ID, or one of the values of MaterialGroup.h.
    int GetMeshChoice() const override { return Edit(ELeaf::Type).GetInheritedChoice(); }
    int GetMeshPropertyIndex() const override { return static_cast<int>(ELeaf::Type); }
    bool HasMeshOverride() const override { return !Edit(ELeaf::Type).HasNoOffset(); }
    void ClearMeshOverride() override { ResetEdit(ELeaf::Type); }

    void CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const override;
    void CollectUsedAssets(SUsedAssets& used) const override;
    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const override;
    bool DependsOnAssets(int nPass) const override;
    void AddToCollections() override;

    // ---- Placement and collision (LeafNodePlacement.cpp) ----

    float GetCountMultiplier(const PropertyList& vProperties) const override;
    void Compute() override;
    bool DependsOnParentGeometry() const override { return Edit(ELeaf::Weld).GetBool(); }

    SLeafSphere GetLeafSphere(bool bPlacedPosition, bool bAccurate) const override;
    float GetCullScalar() const override { return Value(ELeaf::CullScalar); }
    float GetSpreadScalar() const override { return Value(ELeaf::SpreadScalar); }
    void SetCulled(bool bCulled) override { m_bCulled = bCulled; }
    void SetSpreadPosition(const RylVector3& vecPosition) override;
    void RestorePosition() override;

    // ---- Geometry and levels of detail (LeafNodeGeometry.cpp) ----

    void BuildLodBasis(CGenerator& generator) override;
    void BuildGeometry() override;
    bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const override;

    // ---- Lighting, occlusion and lightmap (LeafNodeLighting.cpp) ----

    // The point from which the leaf's normals lean away.
    std::optional<RylVector3> GetLightingReferencePoint() const;
    // On the way along the branches from the leaf (0) to the foot of the tree (1).
    RylVector3 GetAnatomicalPoint(float fFraction) const;

    void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const override;
    void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results) override;
    void GatherLightmapCharts(SLightmapGather& gather) override;
    void ApplyLightmapCharts(SLightmapApply& apply) override;
    void RestoreLodTexCoords(int nLod) override;

    // ---- Display (LeafNodeDraw.cpp) ----

    void AddLeafMeshesToBuffer(const SBufferRequest& request) override;
    void AddLeafCardsToBuffer(const SBufferRequest& request) override;
    void AddFrameLines(const SFrameLineRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    SDisplayScalars GetDisplayScalars() const override;
    void BindKindMaterial(EGeometryKind eKind, int nLod) override;
    void DrawOverlay(bool bRecurse, int nLod) override;

private:
    float Value(ELeaf eRecord) const { return Edit(eRecord).GetFloat(); }
    template <typename TChoice>
    TChoice Chosen(ELeaf eRecord) const
    {
        return static_cast<TChoice>(Edit(eRecord).GetChoiceIndex());
    }
    int GetMaterial() const { return Edit(ELeaf::Type).GetChoice(); }
    int GetWindGroup() const { return Edit(ELeaf::WindGroup).GetChoiceIndex() == 0 ? 1 : 2; }
    bool IsCard() const;
    const SAssetMesh* FindMesh() const; // none for a card, or when the asset is gone
    CSkin* FindSkin(int nLod) const;
    void WriteLods(RylXMLInterface& xml) const;
    void ReadLods(RylXMLInterface& xml);

    // Placement
    void ApplyGrowth(float fPercent) override;
    int FindGrowthStartFrame(const CNode& parent, float fPercent) const;
    bool IsUnborn() const;
    std::optional<RylVector3> WeldToParent(const SSpineLocation& location);
    RylVector3 FloatOffParent() const;
    bool AcceptsSpread() const { return !m_bWelded && !m_bEdited && !Edit(ELeaf::IgnoreSpread).GetBool(); }
    void SetCollisionOffset(const RylVector3& vecOffset);
    void UpdateExtents();

    // Geometry
    bool IsMirrored() const;
    float GetLodFraction(size_t uiLod) const;
    bool IsRemovedAtLod(float t) const;
    float GetSmallness() const;
    float GetLodGain() const { return std::max(1.0f, Value(ELeaf::LodSizeScale)) - 1.0f; }
    static CSkin* PrepareLod(SLeafLod& lod, bool bRemoved);
    static void CopyLod(const CSkin& source, CSkin& target);
    static RylVector3 GetMeanPosition(const CSkin& skin);
    void WriteSharedVertexData(CSkin& skin) const;
    void WriteLodPositions();
    void ComputeCollapsePositions(const RylVector3& vecCentroid, CSkin& skin) const;
    void ApplyLodGrowth(const RylVector3& vecCentroid, CSkin& skin, float fStart, float fEnd) const;

    // Cards (LeafNodeCard.cpp)
    void BuildCardLods();
    RylMatrix3 ComputeCardFrame() const;
    void BuildCardLod(CSkin& skin) const;
    void SmoothCardCorners(CSkin& skin, const RylMatrix3& matFrame, float fDegrees) const;

    // Meshes (LeafNodeMeshPose.cpp, LeafNodeMesh.cpp)
    float ComputeMeshSize(const SAssetMesh* pMesh) const;
    SLeafGrowth ComputeMeshGrowth(float fFullSize) const;
    RylMatrix3 ComputeMeshOrientation(const SLeafGrowth& growth) const;
    void ApplySkySensitivity(RylMatrix3& matFrame, float fGrown) const;
    bool HasFlippedRotations() const;
    SLeafSeasonTiming ComputeSeasonTiming() const;
    std::optional<float> GetSeasonScale(const SLeafSeasonTiming& timing, float fSeason) const;
    void BuildMeshLods();
    const SAssetMeshLod& ChooseMeshLevel(const SAssetMesh& mesh, float t) const;
    void BuildMeshLod(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const;
    void PlaceMeshVertices(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const;
    void WriteMeshAnimation(CSkin& skin, const SAssetMeshLod& level, const SLeafMeshBuild& build) const;

    // Lighting
    std::optional<RylVector3> GetParentCurveReference() const;
    std::optional<RylVector3> FindPointOn(const CNode& ancestor, float fPercent) const;
    RylVector3 RemapLightingNormal(const RylVector3& vecNormal) const;
    void BendMeshNormals(CSkin& skin, const std::optional<RylVector3>& vecReference) const;
    CSkin* FindOcclusionSkin(int nLod, uint32_t uiMask) const;
    void PassOcclusionToLowerLods(const CSkin& source);
    CSkin* FindChartSkin(int nLod, bool bSelectedOnly) const;

    // Display
    CSkin* FindShownSkin(int nLod) const;
    void AddToBuffer(const SBufferRequest& request) const;
    void DrawHints() const;

    // Handles (LeafNodeManipulators.cpp)
    bool OffersManipulators() const override { return !m_vLods.empty(); }
    std::vector<CNodeManipulator> MakeManipulators() override;

    CLeafLods m_vLods;
    RylVector3 m_vecPosition; // the anchor of the skins
    float m_fWidth = 0.0f;    // of a card; for a mesh both are its scale. Culling reads it with the anchor.
    float m_fHeight = 0.0f;
    RylVector3 m_vecPlacedPosition;  // where it would be without spreading
    RylVector3 m_vecCollisionOffset; // from there to the anchor; it outlasts computes
    uint32_t m_uiGrowthIndex = 0;    // frames since the leaf began to grow

    bool m_bWelded = false;
    bool m_bCameraFacing = false;
    bool m_bGrowthAnimated = false;
    bool m_bJustPlaced = false; // between Compute and BuildGeometry
};
