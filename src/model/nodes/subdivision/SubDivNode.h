// A branch that is skinned by subdivision. It grows a spine, wraps it in a coarse cage of quads and stitches that into
// its parent's; the cage node above welds all such cages, smooths them as one surface and fills each branch's skins.
// There is one geometry for all levels of detail.
#pragma once

#include "geometry/Skin.h"
#include "model/nodes/shared/StemNode.h"
#include "model/nodes/subdivision/CageNode.h"
#include "model/nodes/subdivision/Junction.h"
#include "model/nodes/subdivision/SubDivProperties.h"

class CPerturbance;
struct SGrowthState;

class CSubDivNode : public CStemNode
{
public:
    CSubDivNode();

    // ---- The kind and its properties (SubDivNode.cpp) ----

    SObjectGuid GetClassGuid() const override { return c_guidSubdivisionClass; }
    std::string GetClassName() const override { return "SubDiv"; }
    SObjectGuid GetKindId() const override { return c_guidSubdivisionKind; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CSubDivNode>(); }
    std::string GetIconFileName(const PropertyList&, const CGenerator&) const override
    {
        return "generator_subdiv.tga";
    }
    bool IsSubDivNode() const override { return true; }
    bool TakesPartInCulling() const override { return true; }
    bool UsesCollections() const override { return false; } // it feeds those of its cage
    bool IsRenderable(bool bCheckAncestors) const override { return IsRenderableWithoutSkin(*this, bCheckAncestors); }

    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;
    void UpdateGeneratorPropertyStates(const PropertyList& vProperties) const override;
    void GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList* pGeneratorProperties) const override;
    // Where the switch allows it, neighbouring branches twist in opposite senses.
    float GetTwist(ESubDiv eTwist, ESubDiv eFlip) const;

    // ---- Computing (SubDivNodeCompute.cpp) ----

    void Compute() override;
    void BuildGeometry() override;
    CCageNode* FindCageNode() const override;
    bool CutJunction(SJunction& junction) override;
    void MarkCageFaces(std::vector<int>& vFaces) override;
    CSkin* GetSubDivSkin(int nSkin) override;

    bool HasSubDivParent() const { return GetParentNode() && GetParentNode()->IsSubDivNode(); }
    float GetStartRadius() const { return m_fStartRadius; }
    // By the profile of the radius; at least 0.
    float GetGrownRadius(float fPercent) const;
    const SJunction& GetJunction() const { return m_sJunction; }
    const SBranchCage& GetCage() const { return m_sCage; }
    // The branch then stands free of its parent, and carries no children.
    bool HasJoinFailed() const { return m_bJoinFailed; }

    // ---- For the cage node ----

    // True when the branch has built its polygons since its cage was last computed.
    bool IsRegistered() const { return m_bRegistered; }
    void Unregister() { m_bRegistered = false; }
    // True when the cage cannot be subdivided from a polygon of this branch, or of an earlier one, on.
    bool HasCageConflict() const { return m_bCageConflict; }
    void MarkCageConflict() { m_bCageConflict = true; }
    // Once the cage has written the skins: empties those that lie beyond what a float holds, and keeps the extents to
    // what remains.
    void DropSkinsOutOfReach();

    // ---- What children and tools ask of the spine (SubDivNodePlacement.cpp) ----

    float GetLength() const override { return m_fLength; }
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;
    SRadiusAt GetRadiusAt(float fPercent, uint32_t uiSeedId) const override;
    SNodeWindData GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const override;
    void AccumulateAnchor(SAnchorSum& anchor) const override;
    std::optional<SSpinePick> PickSpine(const SSpinePickRequest& request) const override;
    RylMatrix3 GetHandDrawnFrame() const override;
    std::optional<SHandDrawnAnchor> GetHandDrawnStart() const override;
    std::vector<RylVector3> GetSpinePoints() const override { return GetPositions(m_vSpinePoints); }

    // ---- Assets and collections (SubDivNodeAssets.cpp) ----

    int GetMaterialId(int nRecord) const override;
    void CollectMaterialIds(AssetIdSet& setBranchIds, AssetIdSet& setOtherIds) const override;
    void CollectUsedAssets(SUsedAssets& used) const override;
    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    bool UsesAnyMesh(bool bInitialCompute, const AssetIdSet& setMeshIds) const override;
    bool DependsOnAssets(int nPass) const override;
    bool IsInCollection() const override;

    // ---- Passes over the finished skins, and documents (SubDivNodeSurfaces.cpp) ----

    void ExtendBounds(RylBoundingBox& box) const override;
    bool GetMeshAssetGeometry(EGeometryKind eKind, int nLod, SMeshAssetPiece& piece) const override;
    void CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const override;
    void ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results) override;
    void GatherLightmapCharts(SLightmapGather& gather) override;
    void ApplyLightmapCharts(SLightmapApply& apply) override;
    void RestoreLodTexCoords(int nLod) override;
    void UseUnwrappedUvsAsBaseTexCoords() override;
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    // ---- Display (SubDivNodeDisplay.cpp, SubdivisionDraw.cpp) ----

    void AddSubDBranchesToBuffer(const SBufferRequest& request) override;
    void AddSubDCapsToBuffer(const SBufferRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;
    void BindKindMaterial(EGeometryKind eKind, int nLod) override;
    void DrawOverlay(bool bRecurse, int nLod) override;
    void DrawCageOutline() override;

protected:
    void UpdateNodePropertyStates() override;
    const std::vector<SSpinePoint>& GetMainSamples() const override { return m_sCage.m_vSegmentPoints; }
    std::vector<CNodeManipulator> MakeShapeHandles() override;

private:
    // The bark or the cut face.
    struct SSurface
    {
        EGeometryKind m_eKind;
        ESubDiv m_eMaterialRecord;
        int m_nMaterialId = 0;
        CSkin m_cSkin = {};
    };

    float Value(ESubDiv eRecord) const { return Edit(eRecord).GetFloat(); }
    bool IsRelative(ESubDiv eStyle) const { return Edit(eStyle).GetChoiceIndex() == SubDivChoice::c_nRelativeMeasure; }
    ESubDiv GetRadiusRecord() const;
    float GetStartAngle() const; // in degrees

    float ComputeStartRadius() const;
    void JoinParent();
    void InvalidateSpine();
    void ClearGeometry();
    void ComputeWindData();
    bool ClaimCage(const struct SCageBuild& build);

    // SubDivNodeGrowth.cpp. False when there is to be no branch.
    bool GrowProceduralSpine();
    bool BuildHandDrawnSpine();
    float ComputeSpineLength() const;
    SGrowthState BeginGrowth() const;
    int GetSampleCount() const;
    CPerturbance MakePerturbance(float fJinkFrequency) const;
    void RollFrame(RylMatrix3& matFrame, float fPercent) const;

    std::vector<int> GetFedCollections() const;
    bool TakesOcclusion(int nLod, uint32_t uiMask) const;
    bool TakesLightmap(int nLod, bool bSelectedOnly) const;
    void AddSurfaceToBuffer(const SSurface& surface, const SBufferRequest& request) const;
    void DrawHints() const;

    GrownSpine m_vSpinePoints;
    float m_fLength = 0.0f;
    float m_fStartRadius = 0.0f;
    SJunction m_sJunction;
    SBranchCage m_sCage;
    std::array<SSurface, SUBDIV_SKIN_COUNT> m_asSurfaces = {
        {{GEOMETRY_SUBD_BRANCHES, ESubDiv::BranchMaterial}, {GEOMETRY_SUBD_CAPS, ESubDiv::CapMaterial}}};
    int m_nWindLevel = 0; // 1 for a trunk, 2 for what grows on it; 0 for none
    bool m_bJoinFailed = false;
    bool m_bRegistered = false;
    bool m_bCageConflict = false;
};
