/*
 * Builds branches that draw only fronds, as strips or from a mesh, and measures the skins that
 * come out: area, extent, vertex count, texture coordinates and normals. The fixture makes a plain
 * frond 2.5 wide on a spine 10 long, so that expected values can be worked out by hand, and a test
 * then changes the properties it is about. A changed property shows only in the skin of the next
 * compute. The later tests turn on levels of detail and follow the skins from one level to the
 * next.
 */
#include "assets/Assets.h"
#include "support/framework/MathMatchers.h"
#include "support/model/BranchSkins.h"
#include "support/model/ModelFixture.h"

namespace
{
class Frond : public CBranchSkinTest
{
protected:
    // Flat, 2.5 wide, and lit as it lies.
    CGenerator* AddFrond(const Settings& vSettings = {})
    {
        // The caller's settings go on after these, so a case can override them, as the test of the
        // centered mapping does with the height.
        CGenerator* pFrond = AddPlainBranch(m_model, m_pTree,
                                            {{"Geometry Types:Frond", 1},
                                             {"Geometry Types:Branch", 0},
                                             {"Frond:Shape:Height", 0},
                                             {"Frond:Normals:Alignment", 0},
                                             {"Frond:Normals:Spread", 0}});
        Configure(pFrond, vSettings);
        return pFrond;
    }

    const CSkin& ComputeFrond(const CGenerator* pFrond) { return *GetSkins(ComputeBranch(pFrond)).at(0); }
};

// Measures the stored positions, which for a leaf-style frond are relative to the skin's origin,
// so the caller has to add GetOrigin() to compare it with another frond.
RylBoundingBox GetBox(const CSkin& skin)
{
    RylBoundingBox box;
    for (const SSkinVertex& vertex : skin.Vertices())
        box.Grow(vertex.m_vecPosition);
    return box;
}
} // namespace

TEST_F(Frond, StripsHaveTheAreaThatTheirPropertiesGive)
{
    // The plain strip covers 2.5 by 10 = 25. With the aspect ratio locked, the range from 0.2 to
    // 0.6 is 4 long and its width shrinks in step to 1, which gives 4; unlocked, a width of 3
    // gives 3 by 10 = 30. Copies multiply the area, so three give 75, and a second side doubles
    // it, so two copies give 100. Flip, inverted normals, leaf style and optimization must leave
    // the area as it is.
    const std::pair<Settings, float> aCases[] = {
        {{}, 25.0f},
        {{{"Frond:Start", 0.2}, {"Frond:End", 0.6}}, 4.0f},
        {{{"Frond:Shape:Lock aspect ratio", 0}, {"Frond:Shape:Width", 3}, {"Segments:Frond shape", 4}}, 30.0f},
        {{{"Frond:Count", 3}, {"Frond:Flip", 3}}, 75.0f},
        {{{"Frond:Count", 2}, {"Frond:Normals:Two sided", 1}}, 100.0f},
        {{{"Frond:Normals:Invert", 1}, {"Geometry Types:Leaf style fronds", 1}}, 25.0f},
        {{{"Segments:Frond optimization", 1}, {"Frond:Count", 2}}, 50.0f},
    };
    for (const auto& [vSettings, fArea] : aCases)
    {
        SCOPED_TRACE(testing::PrintToString(vSettings));
        const CSkin& skin = ComputeFrond(AddFrond(vSettings));
        EXPECT_NEAR(skin.ComputeSurfaceArea(), fArea, 0.01f);
        EXPECT_TRUE(FacesItsNormals(skin));
    }
}

TEST_F(Frond, AStraightStripNeedsOnlyItsEndRowsAndAnEmptyRangeNone)
{
    EXPECT_EQ(ComputeFrond(AddFrond({{"Segments:Frond optimization", 1}})).GetVertexCount(), 4u);
    EXPECT_TRUE(GetSkins(ComputeBranch(AddFrond({{"Frond:Start", 0.6}, {"Frond:End", 0.4}}))).empty());
}

TEST_F(Frond, CopiesShareHalfATurn)
{
    const CSkin& skin = ComputeFrond(AddFrond({{"Frond:Count", 3}}));
    const std::span<const SSkinVertex> vertices = skin.Vertices();
    // The copies lie one after another in the vertex array, so a third of its size leads from one
    // copy's first vertex to the next one's. Copy 1 is turned by 180 / 3 = 60 degrees and copy 2
    // by 120.
    for (const size_t uiFrond : {1, 2})
        EXPECT_NEAR(AngleBetween(vertices[0].m_vecNormal, vertices[uiFrond * vertices.size() / 3].m_vecNormal),
                    60.0f * uiFrond, 0.1f);
}

TEST_F(Frond, CenteredMappingKeepsTheMiddleOfTheTextureOnTheSpine)
{
    // Four segments across make rows of five vertices, so 0, 2 and 4 are one edge, the middle and
    // the other edge of the first row. The height and the curved contour make the strip uneven
    // across, so that the two mappings differ at the middle.
    CGenerator* pFrond = AddFrond({{"Segments:Frond shape", 4}, {"Frond:Shape:Height", 2}});
    SetProfile(pFrond, "Frond:Shape:Contour", ECurvePreset::ExpGrowth);
    const auto GetU = [&](int i) { return ComputeFrond(pFrond).Vertices()[i].m_vecBaseUv.x; };

    EXPECT_EQ(GetU(0), 0.0f);
    EXPECT_EQ(GetU(2), 0.5f);
    EXPECT_EQ(GetU(4), 1.0f);
    SetProperty(pFrond, "Frond:Mapping", 1);
    EXPECT_LT(GetU(2), 0.45f);
}

TEST_F(Frond, TextureRunsOnAcrossAFork)
{
    const CSpineNode& node =
        ComputeBranch(AddFrond({{"Spine:Length", 20}, {"Bifurcation:Chance", 1}, {"Frond:Start", 0.13}}));
    const std::vector<const CSkin*> vSkins = GetSkins(node);

    ASSERT_EQ(vSkins.size(), 3u);
    for (const CSkin* pArm : {vSkins[1], vSkins[2]})
    {
        // An arm picks up V where the main part stops, within a small tolerance, and both arms run
        // out at exactly 1.
        EXPECT_NEAR(pArm->Vertices().front().m_vecBaseUv.y, vSkins[0]->Vertices().back().m_vecBaseUv.y, 0.02f);
        EXPECT_EQ(pArm->Vertices().back().m_vecBaseUv.y, 1.0f);
    }
}

TEST_F(Frond, AMeshKeepsItsProportionsAndFacesWhateverTheFlipAndLift)
{
    const int nMesh = AddFrondMesh(m_model, /*fFold=*/0.4f);
    const float fMeshArea = [&] {
        CGenerator* pFrond = AddFrond();
        UseFrondMesh(pFrond, nMesh);
        const CSkin& skin = ComputeFrond(pFrond);
        // The mesh is 2 by 8 by 0.4, the spine 10 long and upright.
        const RylVector3 vecSize = GetBox(skin).GetSize();
        // The mesh is scaled evenly by 10 / 8 = 1.25, so its 2 becomes 2.5 and its 0.4 becomes
        // 0.5. Which way the frond faces about the upright spine does not matter here, as the
        // larger horizontal extent is taken for the width.
        EXPECT_TRUE(IsNear({std::max(vecSize.x, vecSize.y), std::min(vecSize.x, vecSize.y), vecSize.z},
                           {2.5f, 0.5f, 10.0f}, 0.01f));
        return skin.ComputeSurfaceArea();
    }();

    // A count of 3 still draws the mesh once, unlike strips, whose area grows with the count. The
    // unchanged area shows that flip and offset direction do not stretch the mesh, and the faces
    // must still agree with the normals afterwards.
    const Settings avCases[] = {{{"Frond:Count", 3}},
                                {{"Frond:Flip", 2}},
                                {{"Frond:Mesh:Offset direction", 1}},
                                {{"Geometry Types:Leaf style fronds", 1}}};
    for (const Settings& vSettings : avCases)
    {
        SCOPED_TRACE(testing::PrintToString(vSettings));
        CGenerator* pFrond = AddFrond(vSettings);
        UseFrondMesh(pFrond, nMesh);
        ASSERT_EQ(GetSkins(ComputeBranch(pFrond)).size(), 1u);
        const CSkin& skin = ComputeFrond(pFrond);
        EXPECT_EQ(skin.GetVertexCount(), 45u);
        EXPECT_NEAR(skin.ComputeSurfaceArea(), fMeshArea, 0.01f);
        EXPECT_TRUE(FacesItsNormals(skin));
    }
}

TEST_F(Frond, LeafStyleStoresTheSameFrondAboutItsAnchor)
{
    for (const int nMesh : {0, AddFrondMesh(m_model, /*fFold=*/0.4f)})
    {
        CGenerator* pFrond = AddFrond({{"Generation:First", 0.5}, {"Frond:Start", 0.1}});
        UseFrondMesh(pFrond, nMesh);
        const RylVector3 vecCentre = GetBox(ComputeFrond(pFrond)).GetCenter();

        SetProperty(pFrond, "Geometry Types:Leaf style fronds", 1);
        const CSkin& skin = ComputeFrond(pFrond);
        // With an origin near zero the sum below would hold even for positions that are not stored
        // relative to it.
        ASSERT_GT(skin.GetOrigin().Length(), 1.0f);
        EXPECT_TRUE(IsNear(GetBox(skin).GetCenter() + skin.GetOrigin(), vecCentre));
    }
}

// A part draws one mesh frond whatever its count of fronds. Where the count that a level of detail asks for falls
// below one, that share of the branches draws it, about as many on every stretch of the parent, and those that draw
// it at a smaller share draw it at a larger one too; strips keep their one frond.
TEST_F(Frond, AMeshFrondCountBelowOneDrawsTheFrondOnThatShareOfTheBranchesAlongTheParent)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", 1);
    const int nMesh = AddFrondMesh(m_model, /*fFold=*/0.0f);
    CGenerator* pTrunk = AddPlainBranch(m_model, m_pTree, {{"Spine:Length", 100}});
    constexpr int c_nFronds = 120;
    for (const bool bMesh : {true, false})
    {
        SCOPED_TRACE(bMesh ? "mesh fronds" : "strips");
        CGenerator* pFronds = m_model.Add("Spine", pTrunk, c_nFronds);
        // One on each of as many steps up the parent.
        Configure(pFronds, {{"Geometry Types:Frond", 1},
                            {"Geometry Types:Branch", 0},
                            {"Spine:Length", 3},
                            {"Generation:Mode", 2},
                            {"Generation:Proportional Steps:Steps", c_nFronds},
                            {"Generation:Proportional Steps:Per Step:Number", 1},
                            {"Generation:Proportional Steps:Jumble", 0}});
        if (bMesh)
            UseFrondMesh(pFronds, nMesh);
        // The count falls in a straight line from the first level to the last, so with three
        // levels the shares are 1, 0.5 and 0.
        SetProfile(pFronds, "Level of Detail:Frond count", ECurvePreset::LinearDecay);
        std::vector<CSpineNode*> vNodes = ComputeBranches(m_model, pFronds);
        ASSERT_GE(vNodes.size(), size_t(c_nFronds));
        const int nLevels = int(vNodes.front()->GetLods().size());
        ASSERT_GE(nLevels, 3);
        // In order of their place on the parent, equal runs of the list are stretches of the
        // parent.
        std::ranges::sort(vNodes, {}, [](const CSpineNode* pNode) { return pNode->GetRelativeStartPercent(); });
        std::vector<bool> vDrawnBefore(vNodes.size(), true);
        for (int nLod = 0; nLod < nLevels; ++nLod)
        {
            SCOPED_TRACE("level " + std::to_string(nLod));
            const float fShare = bMesh ? 1.0f - float(nLod) / float(nLevels - 1) : 1.0f;
            constexpr size_t c_uiStretches = 4;
            std::array<int, c_uiStretches> anDrawn{};
            for (size_t i = 0; i < vNodes.size(); ++i)
            {
                const bool bDrawn = !GetSkins(*vNodes[i], nLod).empty();
                EXPECT_TRUE(vDrawnBefore[i] || !bDrawn) << "frond " << i;
                vDrawnBefore[i] = bDrawn;
                // Integer division puts the nodes into four runs: of 120 nodes, 0 to 29 go to the
                // first and 30 to 59 to the second.
                anDrawn[i * c_uiStretches / vNodes.size()] += int(bDrawn);
            }
            // At a share of 0.5 a stretch of 30 branches should draw 15, give or take 3. A choice
            // that bunched the drawn fronds at one end would fail here even with the right total.
            for (const int nDrawn : anDrawn)
                EXPECT_NEAR(nDrawn, fShare * float(vNodes.size()) / c_uiStretches, 3.0);
        }
    }
}

// At the lower levels of detail fronds grow about their spines, step by step, to the size scalar at the last level,
// and each level's fronds blend toward the next level's size; fronds that some level drops keep their size at every
// level, strips and meshes alike.
TEST_F(Frond, FrondsGrowOverTheLevelsToTheirSizeScalarUnlessALevelDropsThem)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", 1);
    const int nMesh = AddFrondMesh(m_model, /*fFold=*/0.0f);
    const auto Width = [](const CSkin& skin, bool bNextLevel) {
        RylBoundingBox box;
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
            box.Grow(bNextLevel ? skin.GetLodPosition(i) : skin.Vertices()[i].m_vecPosition);
        return std::max(box.GetSize().x, box.GetSize().y);
    };
    for (const int nMeshId : {0, nMesh})
    {
        for (const bool bDropped : {false, true})
        {
            SCOPED_TRACE(std::string(nMeshId ? "mesh" : "strip") + (bDropped ? ", dropped at the last level" : ""));
            CGenerator* pFrond = AddFrond({{"Level of Detail:Frond size scalar", 3}});
            UseFrondMesh(pFrond, nMeshId);
            if (bDropped)
            {
                // Only the last level drops small fronds.
                RylBezierSpline profile;
                // The curve stays at 1 up to 0.75 and reaches 0 at 1. With the levels spread
                // evenly, the middle one of three stands at 0.5, on the flat part.
                profile.AddControlPoint(0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
                profile.AddControlPoint(0.75f, 1.0f, 1.0f, 0.0f, 0.0f);
                profile.AddControlPoint(1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
                CSplineProperty& threshold = GetCurve(pFrond, "Level of Detail:Frond area threshold");
                threshold.SetProfileSpline(profile);
                threshold.EnsureUpToDate();
            }
            const CSpineNode& node = ComputeBranch(pFrond);
            const int nLevels = int(node.GetLods().size());
            ASSERT_EQ(nLevels, 3);
            const float fFull = Width(*GetSkins(node, 0).at(0), false);
            for (int nLod = 0; nLod < nLevels; ++nLod)
            {
                SCOPED_TRACE("level " + std::to_string(nLod));
                const std::vector<const CSkin*> vSkins = GetSkins(node, nLod);
                const bool bLast = nLod + 1 == nLevels;
                // Only the last level of the dropping case may lack a skin; elsewhere a missing
                // one would skip the width check unnoticed.
                ASSERT_EQ(vSkins.empty(), bDropped && bLast);
                if (vSkins.empty())
                    continue;
                // With a scalar of 3 over three levels the widths are 1, 2 and 3 times the full
                // width, while a frond that some level drops stays at 1.
                EXPECT_NEAR(Width(*vSkins[0], false), bDropped ? fFull : fFull * float(1 + nLod), 1e-3f * fFull);
                if (!bDropped && !bLast)
                {
                    EXPECT_NEAR(Width(*vSkins[0], true), fFull * float(2 + nLod), 1e-3f * fFull);
                }
            }
        }
    }
}

// A mesh frond wears the mesh's level that "Level of Detail:Frond mesh index" picks at each level of detail, a level
// without vertices giving way to the next finer one; under degradation's "Use lowest LOD mesh" every level wears the
// coarsest, and there one that keeps its corners without a face gives way too, or no level would show the frond.
TEST_F(Frond, AMeshFrondWearsTheMeshLevelThatEachLevelOfDetailPicks)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", 1);
    const int nMesh = AddFrondMesh(m_model, /*fFold=*/0.0f);
    // The mesh is edited in place, so OnMeshesChanged has to tell the model before a frond is
    // computed from the new levels.
    SAssetMesh& mesh = *m_model.GetAssets().GetMesh(nMesh);
    // The second level keeps half of the first's faces.
    mesh.Lods[1] = mesh.Lods[0];
    // Dividing before multiplying keeps whole triangles: 30 indices become 15, and 9 would become
    // 3 rather than 4.
    mesh.Lods[1].Indices.resize(mesh.Lods[0].Indices.size() / 6 * 3);
    mesh.Lods[1].QuadIndices.clear();
    const int nFine = int(mesh.Lods[0].Indices.size() / 3), nHalf = int(mesh.Lods[1].Indices.size() / 3);
    struct SCase
    {
        bool m_bCornersKept; // the last level keeps its corners and no face; else it has nothing
        bool m_bDegraded;
        std::array<int, 3> m_anTriangles;
        bool m_bLowestMesh = true; // degradation's "Use lowest LOD mesh"
    };
    // Without degradation an emptied level gives way to the half mesh, while corners without a
    // face are worn as they are and count 0 triangles. With it, both kinds fall back to the half
    // mesh at all three levels. Once the lowest mesh is switched off, degradation gives the same
    // levels as the first case.
    for (const SCase& c : {SCase{true, false, {nFine, nHalf, 0}}, SCase{true, true, {nHalf, nHalf, nHalf}},
                           SCase{false, false, {nFine, nHalf, nHalf}}, SCase{false, true, {nHalf, nHalf, nHalf}},
                           SCase{true, true, {nFine, nHalf, 0}, false}})
    {
        SCOPED_TRACE(std::string(c.m_bCornersKept ? "corners kept" : "empty") + (c.m_bDegraded ? ", degraded" : "") +
                     (c.m_bLowestMesh ? "" : " without the lowest mesh"));
        mesh.Lods[2] = c.m_bCornersKept ? mesh.Lods[1] : SAssetMeshLod{};
        mesh.Lods[2].Indices.clear();
        mesh.Lods[2].QuadIndices.clear();
        m_model.OnMeshesChanged(true, true);
        SetProperty(m_pTree, "Degradation:Enabled", int(c.m_bDegraded));
        SetProperty(m_pTree, "Degradation:Use lowest LOD mesh", int(c.m_bLowestMesh));
        CGenerator* pFrond = AddFrond();
        UseFrondMesh(pFrond, nMesh);
        const CSpineNode& node = ComputeBranch(pFrond);
        ASSERT_EQ(node.GetLods().size(), 3u);
        for (int nLod = 0; nLod < 3; ++nLod)
        {
            // Reads the mesh skin itself, since a missing skin and one without faces both count as
            // 0 triangles.
            const CSkin* pSkin = node.GetLods()[size_t(nLod)].Part(0).m_pFrondMeshSkin.get();
            EXPECT_EQ(pSkin ? int(pSkin->GetIndexCount() / 3) : 0, c.m_anTriangles[size_t(nLod)]) << "level " << nLod;
        }
    }
}
