// A trunk, a branch or the stem of a frond: a spine that is grown or drawn by hand, and skinned for every level of
// detail into a tube with its caps and fronds.
#pragma once

#include "model/nodes/branch/BranchProperties.h"
#include "model/nodes/branch/SpineRecords.h"
#include "model/nodes/shared/StemNode.h"

#include <functional>

// One part of a spine, for programs that rebuild it. The radii and frames of the cross-sections are followed by those
// of the path's knots.
struct SSpineExport
{
    std::vector<RylVector3> m_vPath; // a Bezier path fitted to the grown spine
    std::vector<RylVector3> m_vPositions;
    std::vector<float> m_vRadii;
    std::vector<RylMatrix3> m_vFrames;
};

class CSpineNode : public CStemNode
{
public:
    CSpineNode();
    ~CSpineNode() override;

    // ---- What the builders of the geometry work on ----

    template <typename TChoice>
    TChoice GetChoiceAs(EBranch eRecord) const
    {
        return static_cast<TChoice>(Edit(eRecord).GetChoiceIndex());
    }

    SSpineShape& GetShape() { return m_sShape; }
    const SSpineShape& GetShape() const { return m_sShape; }
    SSpineGrowth& GetGrowth() { return m_sGrowth; }
    const SSpineGrowth& GetGrowth() const { return m_sGrowth; }
    // At full resolution. An arm begins at the foot of the branch, like the main part.
    const GrownSpine& GetGrownSpine(int nPart) const { return m_avSpinePoints[nPart]; }
    std::span<SSpineLod> GetLods() { return m_vLods; }
    std::span<const SSpineLod> GetLods() const { return m_vLods; }
    // for (const auto& pPart : GetParts(lod)): the main part, and the arms of a forked node.
    std::span<const std::unique_ptr<SSpinePart>> GetParts(const SSpineLod& lod) const
    {
        return std::span(lod.m_apParts).first(m_sShape.GetPartCount());
    }

    // GetParentRadius of the parent's fully grown shape.
    float GetParentBaseRadius() const { return m_fParentRadiusAux; }
    const SSpineLocation& GetWeldAnchor() const { return m_sWeldAnchor; }
    int GetBranchMaterial() const { return m_nBranchMaterial; }
    int GetCapMaterial() const { return m_nCapMaterial; }
    int GetFrondMaterial() const { return m_nFrondMaterial; }
    void SetFrondMeshId(int nMeshId) { m_nFrondMeshId = nMeshId; }
    int GetWindLevel() const { return m_nWindLevel; }
    void SetWindLevel(int nLevel) { m_nWindLevel = nLevel; }
    void SetHasSkin(bool bHasSkin) { m_bHasSkin = bHasSkin; }
    // The builders grow this box; it becomes the node's extents once they have finished.
    RylBoundingBox& GetGeometryBox() { return m_boxGeometry; }

    // ---- The kind (SpineNode.cpp) ----

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Spine"; }
    SObjectGuid GetKindId() const override;
    std::unique_ptr<CNode> CreateInstance() const override;
    std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const override;
    float GetReferenceLength(const CGenerator& generator) const override;
    void BuildLodBasis(CGenerator& generator) override;
    bool HasLeafStyleFronds() const;

    void InitCurveProperty(const PropertyList& vProperties) const override;
    bool UsesWind(const PropertyList& vProperties) const override;
    void AdjustWindProperties(const PropertyList& vProperties, int nGroup, bool bIndividualLeaves) const override;
    void ResetKindEdits() override;

    // ---- Computing (SpineNodeCompute.cpp) ----

    void Compute() override;
    void BuildGeometry() override;
    // Even a weld that has failed: on the parent's next skin it may succeed.
    bool DependsOnParentGeometry() const override { return Edit(EBranch::WeldEnabled).GetBool(); }
    // Before the node's size scalar, and before forces or breaks shorten it.
    float ComputeLength() const;
    // The length that level of detail weighs the node by, once forces or breaks have shortened it.
    float ComputeCulledLength() const;
    // The area that level of detail weighs fronds of that width along that length by, against the largest that the
    // generator allows.
    static float MeasureFrondArea(float fWidth, float fLength) { return fWidth * 0.25f * fLength; }
    // The draw, from 0 up to 1, that decides whether the node keeps its mesh fronds at a level that keeps only a
    // share of them: it keeps them where the draw is below the share. The same for every node with the same number
    // on the same parent under the same level-of-detail seed, whichever generator grows it.
    static float DrawFrondShare(uint32_t uiLodSeed, uint32_t uiParentPathId, uint32_t uiSeedId);
    float DrawFrondShare() const;
    static constexpr char c_szLodSeed[] = "Random Seeds:LOD";

    // ---- What children and tools ask of the spine (SpineNodePlacement.cpp) ----

    float GetLength() const override { return m_sShape.m_fLength; }
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;
    SRadiusAt GetRadiusAt(float fPercent, uint32_t uiSeedId) const override;
    SNodeWindData GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const override;
    bool IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const override;
    std::vector<RylVector2> GetSpineProfile() const override;
    SChildCountRange GetChildCountRange() const override;
    void GetBaseFrame(RylVector3& vecPosition, RylMatrix3& matFrame) const override;
    std::optional<SSpinePick> PickSpine(const SSpinePickRequest& request) const override;
    std::optional<SCollisionCapsule> GetCollisionCapsule(float fFraction) const override;
    float GetSortSize() const override { return m_sShape.m_fRadius * m_fTotalLength; }
    void AccumulateAnchor(SAnchorSum& anchor) const override;
    void CollectSpinePoints(std::vector<RylVector3>& vPoints) const override;
    void CollectBones(int nLod, std::vector<SBone>& vBones) const; // appends
    SSpineExport GetSpineExportData(int nPart) const;

    // ---- Growth animation (SpineNodeTimeline.cpp) ----

    int ComputeGrowthStartFrame(float fPercent) const override;
    float GetGrowthPlacement(float fPercent, float fTurn, float fSmoothing, SGrowthPlacement& placement) const override;
    float GetGrowthLengthRatio() const override;
    SFrameRange GetLevelRange(const PropertyList& vProperties, const CGenerator& generator) const override;
    void ResetTimelineProperties(const PropertyList& vProperties) const override;

    // ---- Properties (SpineNodeProperties.cpp, SpineNodeVisibility.cpp) ----

    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const override;
    void OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator) override;
    void UpdateGeneratorPropertyStates(const PropertyList& vProperties) const override;
    bool IsOmittedFromTemplate(const RylProperty* pProperty, const PropertyList& vProperties) const override;
    bool UsesSharedGroupChoice(const PropertyList& vProperties) const override;
    int GetGroupMasterIndex() const override { return static_cast<int>(EBranch::MaterialSyncIndex); }
    bool IsRandomSeedProperty(const RylProperty* pProperty) const override;
    // Between two branch generators. Only material lists that are empty are filled.
    static void CopyMaterialSettings(RylPropertyContainer& source, RylPropertyContainer& target, bool bTexCoords);

    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;
    bool IsSeedShown(int nSeed, const PropertyList& vProperties) const override;
    void GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList* pGeneratorProperties) const override;

    // ---- Assets and collections (SpineNodeAssets.cpp) ----

    int GetMaterialId(int nRecord) const override;
    int GetSecondaryMaterialId(int nRecord) const override;
    int GetMeshChoice() const override { return Edit(EBranch::FrondMaterial).GetInheritedChoice(); }
    int GetMeshPropertyIndex() const override { return static_cast<int>(EBranch::FrondMaterial); }
    bool HasMeshOverride() const override { return !Edit(EBranch::FrondMaterial).HasNoOffset(); }
    void ClearMeshOverride() override { ResetEdit(EBranch::FrondMaterial); }
    void CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const override;
    void CollectUsedAssets(SUsedAssets& used) const override;
    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const override;
    bool DependsOnAssets(int nPass) const override;
    bool IsInCollection() const override;
    void AddToCollections() override;

    // ---- Passes over the finished skins (SpineNodeSurfaces.cpp) ----

    void ExtendBounds(RylBoundingBox& box) const override;
    bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const override;
    void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const override;
    void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results) override;
    void GatherLightmapCharts(SLightmapGather& gather) override;
    void ApplyLightmapCharts(SLightmapApply& apply) override;
    void RestoreLodTexCoords(int nLod) override;
    void UseUnwrappedUvsAsBaseTexCoords() override;
    void ApplyToBranchSkins(const std::vector<RylVector3>& vPoints) override;

    // ---- Documents (SpineNodeXml.cpp) ----

    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    // ---- Display (SpineNodeDisplay.cpp, SpineNodeDraw.cpp) ----

    void AddBranchesToBuffer(const SBufferRequest& request) override;
    void AddCapsToBuffer(const SBufferRequest& request) override;
    void AddFrondsToBuffer(const SBufferRequest& request) override;
    void AddLeafMeshesToBuffer(const SBufferRequest& request) override;
    void AddFrameLines(const SFrameLineRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    void BindKindMaterial(EGeometryKind eKind, int nLod) override;
    void DrawOverlay(bool bRecurse, int nLod) override;

    // ---- Hand drawing (SpineNodeHandDrawn.cpp) ----

    void AdjustGeneratorToDrawnNode() override;
    RylMatrix3 GetHandDrawnFrame() const override;
    std::optional<SHandDrawnAnchor> GetHandDrawnStart() const override;
    std::vector<RylVector3> GetSpinePoints() const override;

protected:
    void ApplyGrowth(float fPercent) override;
    void UpdateNodePropertyStates() override;
    const std::vector<SSpinePoint>& GetMainSamples() const override;
    std::vector<CNodeManipulator> MakeShapeHandles() override;

private:
    friend class CSpineGrower;

    // The three surfaces of a part, as the passes over finished skins meet them.
    struct SSurface
    {
        EGeometryKind m_eKind; // branches, caps or fronds
        CSkin& m_cSkin;
        const SSpinePart& m_sPart;
        int m_nPart;
        int m_nMaterialId;
    };

    const SSpineLod* FindLod(int nLod) const; // none for an index out of range
    // Part by part: the branch, the cap and the fronds, as far as they exist. The lightmap takes the cap last.
    enum class ESurfaceOrder
    {
        CapBeforeFronds,
        CapLast
    };
    void ForEachSurface(int nLod, const std::function<void(const SSurface&)>& visit,
                        ESurfaceOrder eOrder = ESurfaceOrder::CapBeforeFronds) const;

    bool HasStartedToGrow();
    void ResetGeometry();
    void UpdateWeldState();
    void RefreshMaterials();
    void AllocateParts();
    SLodStep MakeLodStep(int nLod) const;
    void BuildAllCrossSections();
    void CullLods();
    void BuildSkins();
    void ClearFronds();
    bool BuildLodFronds(SSpineLod& lod, const SLodStep& step);
    void FinishBranchSkins(int nLod);
    // Every skin of every part at every level of detail.
    template <typename TVisit>
    void ForEachSkin(TVisit&& Visit) const;
    void SinkSkins();
    void DropSkinsOutOfReach();
    size_t HashPlacementData() const;
    bool HasMaskedChildren() const;

    static bool CanSyncMaterials(const PropertyList& vProperties);
    int ChoosePart(float fPercent, uint32_t uiSeedId) const;
    bool UsesMesh(int nMeshId) const;
    std::vector<int> GetFedCollections() const;
    void WriteLod(RylXMLInterface& xml, const SSpineLod& lod) const;
    EGeometryKind GetFrondKind() const;
    void AddSurfacesToBuffer(EGeometryKind eKind, const SBufferRequest& request) const;
    float GetHandleSize() const;
    void DrawHints(const SSpineLod& shown) const;
    bool BuildHandDrawnSpine();

    SSpineShape m_sShape;
    SSpineShape m_sGrownShape; // as growth left it: every build starts from here
    SSpineGrowth m_sGrowth;
    std::array<GrownSpine, c_nMaxParts> m_avSpinePoints;
    std::vector<SSpineLod> m_vLods;
    SSpineLocation m_sWeldAnchor;
    // Not an inverse: the second frame of the spot, SPlacementSpot::m_matStartInverse, from which a growing branch
    // starts. The other kinds of node never read it.
    RylMatrix3 m_matStartInverse;
    RylBoundingBox m_boxGeometry;
    float m_fTotalLength = 0.0f; // the main part and the longer arm, at full detail

    int m_nBranchMaterial = 0;
    int m_nCapMaterial = 0;
    int m_nFrondMaterial = 0;
    int m_nFrondMeshId = 0; // while there are mesh fronds
    int m_nWindLevel = 0;   // 1 for a trunk, 2 for what grows on it; 0 for none
};
