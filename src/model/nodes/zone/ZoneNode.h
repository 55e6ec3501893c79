// A region in which the nodes of the child generators are placed: a flat disc, or the surface of a mesh. A disc is
// shown as its outline. A mesh is carried as one skin for each level of detail, and may be part of the model.
#pragma once

#include "geometry/Skin.h"
#include "model/nodes/shared/PlacedNode.h"
#include "model/nodes/shared/RayIndex.h"
#include "model/nodes/zone/ZoneRecords.h"

class CZoneSurface;
struct SAssetMesh;
struct SAssetMeshLod;

class CZoneNode final : public CPlacedNode
{
public:
    CZoneNode();
    ~CZoneNode() override;

    // ---- The kind and its documents (ZoneNode.cpp) ----

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Zone"; }
    SObjectGuid GetKindId() const override;
    std::unique_ptr<CNode> CreateInstance() const override;
    std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const override;
    bool CanHaveChildren() const override { return true; }
    bool IsRenderable(bool bCheckAncestors) const override;
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    const RylVector3& GetCenter() const { return m_vecCenter; }
    float GetRadius() const { return m_fRadius; }
    bool IsMeshMode() const { return m_bMeshMode; }
    // None for a disc, and for a level that does not exist.
    const CSkin* GetSkin(int nLod) const { return HasLod(nLod) ? &m_vLodSkins[nLod] : nullptr; }
    const CSkin& GetOutline() const { return m_cOutlineSkin; }

    // ---- Properties and assets (ZoneNodeProperties.cpp) ----

    // Makes a zone generator show a mesh as it was modelled. Choice 0 is no mesh, choice n + 1 the library's n-th.
    static void SetupMeshGenerator(int nMeshChoice, const PropertyList& vProperties);

    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;
    std::optional<SLightmapScaleReset> GetGeneratorLightmapScaleReset() const override;

    bool AcceptsMeshDrop() const override { return true; }
    void OnMeshDropped(const PropertyList& vProperties) const override;
    void OnMaterialDropped(const PropertyList& vProperties) const override;
    int GetMeshChoice() const override { return Edit(EZone::Meshes).GetInheritedChoice(); }
    int GetMeshPropertyIndex() const override { return static_cast<int>(EZone::Meshes); }

    void CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const override;
    void CollectUsedAssets(SUsedAssets& used) const override;
    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const override;
    bool DependsOnAssets(int nPass) const override;
    void AddToCollections() override;

    // ---- Placing the zone and its children (ZoneNodePlacement.cpp) ----

    void Compute() override;
    float GetLength() const override { return std::sqrt(std::max(m_fArea, 0.0f)); }
    float GetReferenceLength(const CGenerator& generator) const override;
    float GetCountMultiplier(const PropertyList& vProperties) const override;
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;
    SNodeWindData GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const override;
    void UpdateMaskChoices() override;

    // ---- Geometry, occlusion and lightmap (ZoneNodeGeometry.cpp) ----

    void BuildLodBasis(CGenerator& generator) override;
    void BuildGeometry() override { m_bHasSkin = IsIncluded() && m_pSurface; }
    bool IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const override;
    bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const override;
    void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const override;
    void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results) override;
    void GatherLightmapCharts(SLightmapGather& gather) override;
    void ApplyLightmapCharts(SLightmapApply& apply) override;
    void RestoreLodTexCoords(int nLod) override;

    // ---- Display (ZoneNodeDraw.cpp) ----

    void AddBranchesToBuffer(const SBufferRequest& request) override;
    void AddZonesToBuffer(const SBufferRequest& request) override;
    void AddFrameLines(const SFrameLineRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    SDisplayScalars GetDisplayScalars() const override;
    void BindKindMaterial(EGeometryKind eKind, int nLod) override;
    void DrawOverlay(bool bRecurse, int nLod) override;

private:
    float Value(EZone eRecord) const { return Edit(eRecord).GetFloat(); }
    bool IsOn(EZone eRecord) const { return Edit(eRecord).GetBool(); }
    bool HasLod(int nLod) const { return m_bMeshMode && nLod >= 0 && nLod < std::ssize(m_vLodSkins); }
    bool IsIncluded() const { return m_bMeshMode && IsOn(EZone::IncludeInModel); }
    int GetMaterial() const { return Edit(EZone::Meshes).GetChoice(); }
    // A mesh that moves with the wind is drawn with the branches.
    EGeometryKind GetMeshKind() const { return IsOn(EZone::ApplyWind) ? GEOMETRY_BRANCHES : GEOMETRY_ZONES; }
    const SAssetMesh* FindMesh() const;
    void WriteSkins(RylXMLInterface& xml) const;

    // Placement
    void ComputeZoneFrame();
    void BuildSurface(const SAssetMesh& mesh);
    RylVector3 SumForces(const RylVector3& vecPosition, const RylMatrix3& matFrame) const;
    float GetDiscRadius() const;
    float GetDiscArea() const;
    void PlaceOnDisc(const SPlacementRequest& request, SPlacementSpot& spot) const;
    bool PlaceOnMesh(const SPlacementRequest& request, SPlacementSpot& spot) const;

    // Geometry
    void BuildMeshSkins(const SAssetMesh* pMesh);
    const SAssetMeshLod* ChooseMeshLevel(const SAssetMesh& mesh, float t) const;
    float GetMeshScale(const SAssetMesh& mesh, const SAssetMeshLod& level) const;
    void BuildMeshSkin(const SAssetMesh& mesh, const SAssetMeshLod& level, CSkin& skin) const;
    void BuildOutline();
    void UpdateExtents();
    bool TakesOcclusion(int nLod, uint32_t uiMask) const;
    CSkin* FindChartSkin(int nLod, bool bSelectedOnly);

    // Display
    bool IsShown(int nLod) const;
    bool IsInPictures() const;
    int GetShownMaterial() const { return IsIncluded() ? GetMaterial() : 0; }
    void AddToBuffer(const SBufferRequest& request, EGeometryKind eKind) const;
    void AddOutlineTo(SNodeOverlayBuffers& buffers) const;

    // Handles (ZoneNodeManipulators.cpp)
    bool OffersManipulators() const override { return !m_bMeshMode || !m_vLodSkins.empty(); }
    std::vector<CNodeManipulator> MakeManipulators() override;
    float GetHandleSize() const;

    RylVector3 m_vecCenter;
    float m_fRadius = 0.0f;
    float m_fArea = 0.0f; // what the number of children follows
    bool m_bMeshMode = false;
    bool m_bJustRead = false; // until the next compute

    CSkin m_cOutlineSkin; // its indices are pairs
    std::vector<CSkin> m_vLodSkins;
    std::unique_ptr<CZoneSurface> m_pSurface; // of the first skin; none without a mesh
    CRayIndex m_cRayIndex;                    // likewise
};
