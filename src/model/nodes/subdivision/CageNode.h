// Makes one smooth surface of the subdivision branches below it. It has no geometry of its own, and its children sit
// on its parent as if it were not there.
#pragma once

#include "assets/AssetMesh.h"
#include "model/graph/Node.h"
#include "model/nodes/subdivision/WeldedCage.h"

class CSubDivNode;

// Several kinds share these two, so nothing may tell kinds apart by them.
inline constexpr SObjectGuid c_guidSubdivisionClass{{0xA63CC6A5, 0x48AEA286, 0x120BFD9E, 0x0FB3B8E2}};
inline constexpr SObjectGuid c_guidSubdivisionKind{{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}};

// The most quads that one cage is refined to. Each costs some 1.7 kB while the skins are built from it, so the
// largest cage takes under 2 GB.
inline constexpr size_t c_uiMostRefinedQuads = 1'000'000;

// The highest level, up to the wanted one, at which that many quads stay within the limit.
int LimitSubdivisionLevel(size_t uiCageQuads, int nWanted);

inline bool IsRenderableWithoutSkin(const CNode& node, bool bCheckAncestors)
{
    return node.IsPresent() && !node.IsSelfOrGeneratorHidden() && (!bCheckAncestors || node.AreAncestorsPresent());
}

class CCageNode : public CNode
{
public:
    CCageNode();

    // ---- The kind and its properties ----

    SObjectGuid GetClassGuid() const override { return c_guidSubdivisionClass; }
    std::string GetClassName() const override { return "Cage"; }
    SObjectGuid GetKindId() const override { return c_guidSubdivisionKind; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CCageNode>(); }
    std::string GetIconFileName(const PropertyList&, const CGenerator&) const override { return "generator_cage.tga"; }
    bool IsCageNode() const override { return true; }
    bool CanHaveChildren() const override { return true; }
    bool TakesPartInCulling() const override { return true; }
    bool IsRenderable(bool bCheckAncestors) const override { return IsRenderableWithoutSkin(*this, bCheckAncestors); }

    void ReadXml(RylXMLInterface& xml) override;
    void Calculate() override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;

    // ---- Computing ----

    void Compute() override;
    bool IsOutdatedFromBelow() const override;
    // This pass comes after all nodes have been built, so it is where the cage subdivides.
    void AssignBoneId(int nLod, SBone& parentBone) override;
    float GetLength() const override;
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;

    // ---- Collections ----

    std::vector<int> GetFedCollections() const;
    // Whether the cage, or a branch of it, is computed in that pass.
    bool AdmitsToPass(const CNode& node, int nPass) const;
    bool DependsOnAssets(int nPass) const override { return AdmitsToPass(*this, nPass); }
    void CollectUsedCollections(AssetIdSet& setMeshIds) const override;
    void DirtyForMeshes(const AssetIdSet& setMeshIds) override;
    // Adds the welded cage to the collections that it feeds. Call it once all its branches have been built.
    void BuildCageSkin() const;

    // ---- Export ----

    // Appends the welded cage as it was last built, in model units: its quads, split in two triangles each as well,
    // with their base texture coordinates and the normals of the surface that they smooth into. Appends nothing
    // while there is no cage.
    void AppendWeldedCage(SAssetMeshLod& lod) const;

    // ---- Display (SubdivisionDraw.cpp) ----

    void DrawOverlay(bool bRecurse, int nLod) override;

private:
    // In tree order, so that nothing depends on which worker finished first.
    std::vector<CSubDivNode*> GetRegisteredBranches() const;
    SRelaxSettings GetRelaxSettings() const;
    int ChooseLevel() const;
    void BuildCage();
    void DrawWeldedCage() const;

    SQuadMesh m_sWelded;
    std::vector<size_t> m_vQuadCounts; // for each registered branch
    bool m_bRebuildPending = false;
};
