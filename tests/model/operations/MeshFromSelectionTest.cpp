/*
 * Bakes the selected part of a small mixed tree into a mesh asset and compares the result with
 * what the nodes show. A fixture holds the document, its model and the tree; a test selects
 * objects, bakes, and reads a level of the asset. One helper adds up the indices and the box of
 * the shown skins in model space, another tells whether the triangles still wind the way their
 * normals point. The selection has to be set before a bake, which takes its geometry from there.
 */
#include "model/nodes/proxy/ProxyNode.h"
#include "support/model/DocumentFixture.h"
#include "support/model/MixedTree.h"

namespace
{
class MeshFromSelection : public CAppTest
{
protected:
    // Returns a copy, which stays good when a later bake adds to the vector of meshes. A refused
    // bake gives -1, and at() then throws instead of reading outside the vector.
    SAssetMeshLod Bake(int nOrientation = 0, int nFlip = 0)
    {
        const int nIndex = m_model.CreateMeshAssetFromSelection(true, "Baked", 0, 0, nOrientation, nFlip, false);
        return Meshes().at(nIndex).Lods[0];
    }
    std::vector<SAssetMesh>& Meshes() { return m_model.GetAssets().GetMeshes(); }

    // The order of these three matters: the model is a reference into the document and the tree is
    // built in that model.
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    SMixedTree m_tree{m_model};
};

// What a generator's nodes show, in model space.
struct SShown
{
    explicit SShown(const CGenerator* pGenerator)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            for (const CSkin* pSkin : GetShownSkins(pNode, 0))
            {
                m_uiIndices += pSkin->GetIndexCount();
                // A leaf's vertices are relative to its skin's anchor, those of other nodes to the
                // skin's origin.
                const RylVector3 vecOrigin = pNode->IsLeafNode() ? pSkin->GetAnchor() : pSkin->GetOrigin();
                for (const SSkinVertex& vertex : pSkin->Vertices())
                    m_box.Grow(vertex.m_vecPosition + vecOrigin);
            }
        }
    }

    size_t m_uiIndices = 0;
    RylBoundingBox m_box;
};

float GetAgreementWithNormals(const SAssetMeshLod& lod)
{
    // With unit normals, a triangle adds twice its area times the cosine between its winding and
    // its first corner's normal. Turned inside out, it adds the same amount negated.
    float fSum = 0.0f;
    for (size_t i = 0; i < lod.Indices.size(); i += 3)
    {
        const auto Corner = [&](size_t k) { return lod.Vertices.at(lod.Indices[i + k]); };
        fSum += Dot(Cross(Corner(1).Position - Corner(0).Position, Corner(2).Position - Corner(0).Position),
                    Corner(0).Normal);
    }
    return fSum;
}
} // namespace

TEST_F(MeshFromSelection, TakesEachKindOnceAndWhereItStands)
{
    for (CGenerator* pGenerator : m_tree.GetGenerators())
    {
        SCOPED_TRACE(pGenerator->GetName());
        m_document.SelectOnly({pGenerator});
        const SAssetMeshLod lod = Bake();
        ASSERT_TRUE(m_model.ComputeAndCull());
        const SShown shown(pGenerator);
        // A part left out or taken twice would change the index count. The original extents are in
        // model space and show that nothing moved, while the baked vertices are scaled to a
        // longest side of 1.
        EXPECT_EQ(lod.Indices.size(), shown.m_uiIndices);
        EXPECT_LT(Distance(lod.OrigExtents.m_vecMin, shown.m_box.m_vecMin), 1e-3f);
        EXPECT_LT(Distance(lod.OrigExtents.m_vecMax, shown.m_box.m_vecMax), 1e-3f);
        const RylVector3 vecSize = lod.ComputeExtents().GetSize();
        EXPECT_NEAR(std::max({vecSize.x, vecSize.y, vecSize.z}), 1.0f, 1e-5f);
        EXPECT_LT(std::ranges::max(lod.Indices), lod.Vertices.size());
    }

    CGenerator* pProxies = AddGenerator(m_model, "Proxy", m_tree.m_pTrunk, 1);
    m_document.SelectOnly({pProxies});
    const SAssetMeshLod spike = Bake();
    EXPECT_EQ(spike.Indices.size(), static_cast<CProxyNode*>(pProxies->GetNodes().at(0))->GetSkin().GetIndexCount());

    m_model.m_bNodeEditing = true;
    // With node editing on, a generator and a single node are selected together: 4 vertices from
    // the floor and 4 from the one leaf, so the other leaves add nothing.
    m_document.SelectOnly({m_tree.m_pFloor, m_tree.m_pLeaves->GetNodes().at(0)});
    EXPECT_EQ(Bake().Vertices.size(), 4u + 4u);
}

TEST_F(MeshFromSelection, TurnsAndFlipsTheAxesAndKeepsFacesOutward)
{
    m_document.SelectOnly({m_tree.m_pTrunk});
    const SAssetMeshLod plain = Bake();
    // Vertex 7 is compared with vertex 7 of each later bake, so the bake must keep its vertices in
    // order whatever the turn.
    const auto [x, y, z] = plain.Vertices.at(7).Position;
    const struct
    {
        // Orientation 7 alone gives (x, z, -y); with flip 4 it gives (-x, -z, -y), the first two
        // components negated. The last row, 42 for both, leaves the axes as they were.
        int m_nOrientation, m_nFlip;
        RylVector3 m_vecExpected;
    } aCases[] = {{1, 0, {x, z, y}},    {2, 0, {y, x, z}},    {3, 0, {-z, x, -y}}, {4, 0, {y, -z, -x}},
                  {5, 0, {z, y, x}},    {7, 0, {x, z, -y}},   {8, 0, {x, y, -z}},  {8, 3, {x, y, z}},
                  {7, 4, {-x, -z, -y}}, {9, 7, {-x, -z, -y}}, {42, 42, {x, y, z}}};
    for (const auto& [nOrientation, nFlip, vecExpected] : aCases)
    {
        const SAssetMeshLod lod = Bake(nOrientation, nFlip);
        EXPECT_LT(Distance(lod.Vertices.at(7).Position, vecExpected), 1e-6f) << nOrientation << " " << nFlip;
        // Swapping two axes, as orientation 1 does, mirrors the mesh and would negate this sum if
        // the corners kept their order.
        EXPECT_NEAR(GetAgreementWithNormals(lod), GetAgreementWithNormals(plain), 1e-4f)
            << nOrientation << " " << nFlip;
    }
}

TEST_F(MeshFromSelection, ReplacesOneLevelAndRefusesWhatItCannotDo)
{
    // Read before anything is baked, while the floor's mesh is still the last one.
    const int nFloor = int(Meshes().size()) - 1;
    m_document.SelectOnly({});
    EXPECT_EQ(m_model.CreateMeshAssetFromSelection(true, "Nothing", 0, 0, 0, 0, false), -1);
    EXPECT_TRUE(m_app.Printed("No selected geometry"));

    m_document.SelectOnly({m_tree.m_pTrunk});
    // With the first argument false, a level of an existing mesh is replaced. An index past the
    // end and level 3 are refused; level 1 returns the mesh's own index. The floor is still the
    // last mesh afterwards, so no call added one, and the empty name left its name alone.
    EXPECT_EQ(m_model.CreateMeshAssetFromSelection(false, "", nFloor + 1, 0, 0, 0, false), -1);
    EXPECT_EQ(m_model.CreateMeshAssetFromSelection(false, "", nFloor, 3, 0, 0, false), -1);
    EXPECT_EQ(m_model.CreateMeshAssetFromSelection(false, "", nFloor, 1, 0, 0, false), nFloor);
    const SAssetMesh& mesh = Meshes().back();
    EXPECT_TRUE(mesh.Embedded && mesh.Name == "Floor");
    EXPECT_EQ(mesh.Lods[0].Vertices.size(), 4u);
    EXPECT_GT(mesh.Lods[1].Vertices.size(), 4u);
}

TEST_F(MeshFromSelection, ACollectionFollowsTheSelectedGeneratorsAndIsUndoneWhole)
{
    // The pointers are read once, before the loop, so later rounds rely on Undo leaving these
    // generators in place.
    for (CGenerator* pGenerator : {m_tree.m_pLimbs, m_tree.m_pLeaves, m_tree.m_pCards, m_tree.m_pZone})
    {
        SCOPED_TRACE(pGenerator->GetName());
        m_document.SelectOnly({pGenerator});
        m_document.Idle();
        const std::vector<std::string> vBefore = m_document.Describe();
        const size_t uiMeshes = Meshes().size();
        const int nIndex = m_model.CreateMeshAssetFromSelection(true, "Collection", 0, 0, 0, 0, true);
        m_document.Idle();
        const SAssetMeshLod& lod = Meshes().at(nIndex).Lods[0];
        EXPECT_TRUE(Meshes()[nIndex].Collection);
        EXPECT_EQ(lod.Indices.size(), SShown(pGenerator).m_uiIndices);
        EXPECT_LT(Distance(lod.OrigExtents.GetCenter(), SShown(pGenerator).m_box.GetCenter()), 0.1f);

        m_document.Undo();
        m_document.Idle();
        EXPECT_EQ(Meshes().size(), uiMeshes);
        EXPECT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    }
}
