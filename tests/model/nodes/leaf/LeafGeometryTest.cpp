/*
 * Checks the shape, normals, levels of detail and occlusion that leaves get from the properties of
 * their generator. A test sets properties, calls Grow() to rebuild the model, then reads the skins
 * of the leaves that it returns. An edit reaches a skin with the next Grow(), so the order is
 * edit, grow, check. The fixture holds the model, and what one step of a test sets stays set for
 * the next.
 */
#include "assets/Assets.h"
#include "model/forces/ForceObject.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/shared/Orientation.h"
#include "support/model/LeafFixture.h"

namespace
{
class LeafGeometry : public CLeafTest
{
protected:
    // The simple leaf, with a single triangle of it as the last level.
    int AddMesh()
    {
        CAssets& assets = m_model.GetAssets();
        const int nIndex = assets.AddMesh("Blade");
        SAssetMesh& mesh = assets.GetMeshes()[nIndex];
        // Level 1 keeps no geometry, and the test of the middle level relies on that. The copies
        // come before the scale and the cuts, so the scale changes level 0 alone and the cuts
        // level 2 alone.
        mesh.Lods[0] = mesh.Lods[2] = m_model.GetSimpleLeafMesh().Lods[0];
        mesh.Lods[0].OrigScale = 3.0f;
        mesh.Lods[2].Vertices.resize(3);
        mesh.Lods[2].Indices.resize(3);
        m_model.OnMeshesChanged(true, true);
        return mesh.ID;
    }

    // Leaves a mesh's normals as its orientation makes them.
    void SwitchSmoothingOff()
    {
        Fix("Lighting:Local smoothing", 0);
        Fix("Lighting:Global smoothing", 0);
    }

    // With the end at frame 100, the frame number is the percentage: 18 gives frame 18 of 100. The
    // leaves change on the next Grow().
    void SetSeason(uint32_t uiPercent)
    {
        STimelineData data = m_model.m_sTimelineData;
        data.m_pSeasonCurve->SetProfilePreset(ECurvePreset::LinearGrowth);
        data.m_bSeason = true;
        data.m_uiEndFrame = 100;
        data.m_uiCurrentFrame = uiPercent;
        m_model.SetTimelineData(data);
    }
};

// Takes the normal from the winding of the first triangle and not from the stored normals, so a
// face turned inside out shows even where its vertex normals look right.
RylVector3 GetFaceNormal(const CSkin& skin)
{
    return Normalized(Cross(skin.GetCorner(0, 1) - skin.GetCorner(0, 0), skin.GetCorner(0, 2) - skin.GetCorner(0, 0)));
}
} // namespace

// Size 4 and aspect ratio 2 give a card 8 wide and 4 high. The X pivot offset of 0.5 moves it by
// half its width, so x runs from -8 to 0, or from 0 to 8 when mirrored.
TEST_F(LeafGeometry, ACardIsAQuadRoundItsPivotAndEveryOtherOneIsMirrored)
{
    SetLeafGeometry(m_pLeaves, c_nNoMeshChoice);
    for (const auto& [pszPath, fValue] : {std::pair("Leaves:Size", 4.0f),
                                          {"Cards:Aspect ratio", 2},
                                          {"Cards:Jitter", 0},
                                          {"Cards:X pivot offset", 0.5f},
                                          {"Cards:Y pivot offset", 0}})
        Fix(pszPath, fValue);

    for (const CLeafNode* pLeaf : Grow())
    {
        const bool bMirrored = pLeaf->GetSeedId() % 2 == 0;
        const std::span<const SSkinVertex> corners = pLeaf->GetSkin(0)->Vertices();
        ASSERT_EQ(corners.size(), 4u);
        EXPECT_TRUE(IsNear(corners[0].m_vecPosition, {bMirrored ? 8.0f : 0.0f, 2, 0}));
        EXPECT_TRUE(IsNear(corners[2].m_vecPosition, {bMirrored ? 0.0f : -8.0f, -2, 0}));
        EXPECT_EQ(corners[0].m_vecBaseUv, RylVector2(bMirrored ? 0 : 1, 1));
        EXPECT_EQ(pLeaf->GetGeometryKind(), GEOMETRY_LEAF_CARDS_1);

        // Opposite corners lean 45 degrees each way.
        EXPECT_NEAR(AngleBetween(corners[0].m_vecNormal, corners[2].m_vecNormal), 90.0f, 0.1f);
        EXPECT_NEAR(AngleBetween(corners[1].m_vecNormal, corners[3].m_vecNormal), 90.0f, 0.1f);

        // The radius is half the longer side, 8 / 2 = 4, and not the half diagonal of about 4.47.
        // The centre is 4 away because of the pivot offset.
        const SLeafSphere sphere = pLeaf->GetLeafSphere(false, /*bAccurate=*/true);
        EXPECT_NEAR(sphere.m_fRadius, 4.0f, 1e-4f);
        EXPECT_NEAR(Distance(sphere.m_vecCentre, pLeaf->GetLeafPosition()), 4.0f, 1e-4f);
    }
}

TEST_F(LeafGeometry, EachOrientationStyleCanFaceTheSkyAndMirroringKeepsTheFront)
{
    SwitchSmoothingOff();
    Fix("Meshes:Hang", 1);
    Fix("Meshes:Sensitivity:Sky", 1);
    for (const int nStyle : {0, 1, 2})
    {
        SetProperty(m_pLeaves, "Meshes:Orientation", nStyle);
        for (const CLeafNode* pLeaf : Grow())
        {
            EXPECT_TRUE(IsNear(pLeaf->GetSkin(0)->Vertices()[0].m_vecNormal, c_vecUnitZ, 1e-3f)) << nStyle;
            EXPECT_TRUE(IsNear(GetFaceNormal(*pLeaf->GetSkin(0)), c_vecUnitZ, 1e-3f)) << nStyle;
            EXPECT_EQ(pLeaf->IsCameraFacing(), nStyle == 2);
        }
    }
}

// The cross product of opposite vectors is zero and gives no axis, so RotationTowards() has to
// find one itself. Several directions are tried because a fixed helper axis would fail where it is
// parallel to the input.
TEST(Orientation, OppositeVectorsStillGiveARotation)
{
    for (const RylVector3& vec : {c_vecUnitX, c_vecUnitY, -c_vecUnitZ, RylVector3(1, 1, 0)})
    {
        EXPECT_TRUE(IsNear(vec * RotationTowards(vec, -vec, 1.0f), -vec, 1e-3f));
        // A determinant of 1 shows that the matrix halfway round neither flattens nor mirrors.
        EXPECT_NEAR(RotationTowards(vec, -vec, 0.5f).Determinant(), 1.0f, 1e-4f);
    }
}

TEST_F(LeafGeometry, ForcesTurnMeshesUnlessTheyAreSeasonLights)
{
    SwitchSmoothingOff();
    CForceObject* pForce = CreateForce(&m_model);
    Grow();
    const SLeafPicture unbent(m_pLeaves);

    CSplineProperty& weight = *m_pLeaves->GetForceGroups().at(0).GetProperty();
    weight.SetEnabledValue(true);
    // A weight this large lets the force outweigh each leaf's own direction, so the faces end up
    // nearly parallel. Comparing with the first leaf keeps the test independent of where the force
    // points.
    weight.SetCurveValue(1000.0f);
    weight.SetProfilePreset(ECurvePreset::Max);
    const std::vector<CLeafNode*> vLeaves = Grow();
    for (const CLeafNode* pLeaf : vLeaves)
        EXPECT_TRUE(IsNear(GetFaceNormal(*pLeaf->GetSkin(0)), GetFaceNormal(*vLeaves[0]->GetSkin(0)), 0.05f));

    // The weight stays at 1000, so a match with the unbent picture shows that the type alone takes
    // the force out of play.
    pForce->SetForceType(EForceType::SeasonLight);
    Grow();
    EXPECT_TRUE(SLeafPicture(m_pLeaves) == unbent);
}

// Under full global smoothing a normal runs from the lighting reference point through the leaf
// position, wherever its vertex lies on the leaf.
TEST_F(LeafGeometry, FullSmoothingPointsNormalsAwayFromTheReference)
{
    Fix("Lighting:Global smoothing", 1);
    Fix("Lighting:Card smoothing", 0);
    for (const int nGeometry : {c_nNoMeshChoice, c_nSimpleLeafMeshChoice})
    {
        SetLeafGeometry(m_pLeaves, nGeometry);
        for (const int nStyle : {0, 1})
        {
            SetProperty(m_pLeaves, "Lighting:Global style", nStyle);
            for (const CLeafNode* pLeaf : Grow())
            {
                const RylVector3 vecAway =
                    Normalized(pLeaf->GetLeafPosition() - pLeaf->GetLightingReferencePoint().value());
                ASSERT_TRUE(IsNear(pLeaf->GetSkin(0)->Vertices()[2].m_vecNormal, vecAway, 1e-3f));
            }
        }
    }

    const CLeafNode* pLeaf = Grow().back();
    const RylVector3 vecFoot = pLeaf->GetParentNode()->GetStartPosition();
    EXPECT_TRUE(IsNear(pLeaf->GetAnatomicalPoint(0.25f), Lerp(pLeaf->GetStartPosition(), vecFoot, 0.25f)));
}

// The LOD position of a vertex is where it goes as the next level takes over. On a leaf that
// stays, it equals the vertex's position in the next level. On a dropped leaf it is zero at the
// last level with a skin, so the leaf shrinks to a point.
TEST_F(LeafGeometry, LowerLevelsKeepFewerLeavesWhichGrowWhileTheOthersCollapse)
{
    SetLeafGeometry(m_pLeaves, c_nNoMeshChoice);
    SetProperty(m_pTree, "Level of Detail:Enabled", true);
    std::array<int, 3> anCounts{};
    CLeafNode* pDropped = nullptr;
    for (CLeafNode* pLeaf : Grow())
    {
        for (int nLod = 0; nLod < 3; ++nLod)
            anCounts[nLod] += pLeaf->GetSkin(nLod) != nullptr;

        const auto Corner = [&](int nLod) { return pLeaf->GetSkin(nLod)->Vertices()[0]; };
        const auto CornerLod = [&](int nLod) { return pLeaf->GetSkin(nLod)->GetLodPosition(0); };
        if (!pLeaf->GetSkin(2))
        {
            EXPECT_TRUE(CornerLod(pLeaf->GetSkin(1) ? 1 : 0).IsZero());
            pDropped = pLeaf;
            continue;
        }
        EXPECT_TRUE(IsNear(Corner(2).m_vecPosition, Corner(0).m_vecPosition * 2.0f));
        EXPECT_EQ(CornerLod(0), Corner(1).m_vecPosition);
        EXPECT_EQ(CornerLod(1), Corner(2).m_vecPosition);
    }
    EXPECT_EQ(anCounts[0], 40);
    // Besides the order, this proves that some leaf lacks level 2, so pDropped is not null when it
    // is used below.
    ASSERT_TRUE(anCounts[0] > anCounts[1] && anCounts[1] > anCounts[2] && anCounts[2] > 0);

    // Occlusion reaches the levels that keep a leaf, and only those.
    SOcclusionPoints points;
    // The results name no leaf: a cursor hands them out in the order of collection. Both calls
    // therefore need the same level and mask.
    m_pStick->GetNodes().front()->CollectOcclusionGeometry(0, ~0u, points);
    const std::vector<RylVector4> vResults(points.m_vPositions.size(), {0, 0, 1, 0.25f});
    SOcclusionResults results{vResults};
    m_pStick->GetNodes().front()->ApplyOcclusionResults(0, ~0u, results);
    EXPECT_EQ(results.m_uiCursor, 7u * 40u);
    for (const CLeafNode* pLeaf : GetLeaves(m_pLeaves))
    {
        for (int nLod = 0; nLod < 3; ++nLod)
        {
            if (const CSkin* pSkin = pLeaf->GetSkin(nLod))
            {
                EXPECT_FLOAT_EQ(pSkin->Extras()[3].m_vecOcclusion.w, 0.25f);
            }
        }
    }

    // The node needs its own edits before a property can be set on it. The override of 1 then
    // brings the leaf back at the last level.
    pDropped->EnsureNodeEdits();
    SetProperty(pDropped, "Level of Detail:Keep override", 1);
    Grow();
    EXPECT_NE(pDropped->GetSkin(2), nullptr);
}

TEST_F(LeafGeometry, MeshLevelsFollowTheLevelOfDetailAndShareItsOcclusion)
{
    SetLeafGeometry(m_pLeaves, AddMesh());
    SetProperty(m_pTree, "Level of Detail:Enabled", true);
    SetProperty(m_pLeaves, "Leaves:Use actual size", true);
    Fix("Level of Detail:Keep", 1);
    Fix("Ambient Occlusion:Dimming", 0.5f);
    CLeafNode* pLeaf = Grow().front();
    EXPECT_FLOAT_EQ(pLeaf->GetLeafSphere(false, false).m_fRadius, 1.0f);
    EXPECT_EQ(pLeaf->GetSkin(1)->GetVertexCount(), 4u); // the middle level is empty
    EXPECT_EQ(pLeaf->GetSkin(2)->GetVertexCount(), 3u);

    // The mask 0x4 and level 1 add no points here. The four points belong to the third call, whose
    // level and mask ApplyOcclusionResults() repeats.
    SOcclusionPoints points;
    pLeaf->CollectOcclusionGeometry(0, /*uiMask=*/0x4, points);
    pLeaf->CollectOcclusionGeometry(1, ~0u, points);
    pLeaf->CollectOcclusionGeometry(0, ~0u, points);
    ASSERT_EQ(points.m_vPositions.size(), 4u);

    // The third result, 0.9, comes out as 0.5 under a dimming of 0.5. Level 2 has no results of
    // its own and draws on those of level 0. A plain copy by index would put 0.5 on its third
    // vertex and fail the last check.
    const std::vector<RylVector4> vResults = {{0, 0, 1, 0.1f}, {0, 0, 1, 0.2f}, {0, 0, 1, 0.9f}, {0, 0, 1, 0.3f}};
    SOcclusionResults results{vResults};
    pLeaf->ApplyOcclusionResults(0, ~0u, results);
    EXPECT_EQ(results.m_uiCursor, 4u);
    EXPECT_FLOAT_EQ(pLeaf->GetSkin(0)->Extras()[2].m_vecOcclusion.w, 0.5f);
    for (const SSkinVertexExtra& extra : pLeaf->GetSkin(2)->Extras())
        EXPECT_TRUE(extra.m_vecOcclusion.w >= 0.1f && extra.m_vecOcclusion.w < 0.5f);
}

TEST_F(LeafGeometry, ALeafWhoseMeshIsGoneHasNoSkin)
{
    SetLeafGeometry(m_pLeaves, AddMesh());
    const CLeafNode* pLeaf = Grow().front();
    SMeshAssetPiece piece;
    EXPECT_FALSE(pLeaf->GetMeshAssetGeometry(GEOMETRY_BRANCHES, 0, piece));
    EXPECT_TRUE(pLeaf->GetMeshAssetGeometry(GEOMETRY_LEAF_MESHES_1, 0, piece));

    // RemoveMesh() gets an index here, not the ID that AddMesh() returns. The same pLeaf is read
    // after the rebuild, so the node has to outlive a full recompute.
    m_model.GetAssets().RemoveMesh(m_model.GetAssets().GetMeshes().size() - 1);
    m_model.RecomputeAll();
    Grow();
    EXPECT_EQ(pLeaf->GetSkin(0), nullptr);
    EXPECT_FALSE(pLeaf->HasSkin());
}

TEST_F(LeafGeometry, ALeafTurnsAndThenFalls)
{
    Fix("Season:Start distance", 0);
    Fix("Season:Life duration", 0.2f);
    // Without a change duration the leaf has turned from the start, so x is 1 at once. With 0.1 it
    // begins at 0 and has turned by 18 percent, still within the life of 0.2. At 40 percent it has
    // fallen.
    for (const float fDuration : {0.0f, 0.1f})
    {
        Fix("Season:Change duration", fDuration);
        SetSeason(0);
        const RylVector2 vecSpring = Grow().front()->GetSkin(0)->Vertices()[0].m_vecDetailUv;
        EXPECT_EQ(vecSpring, RylVector2(fDuration == 0.0f ? 1 : 0, -1000));
        SetSeason(18);
        EXPECT_EQ(Grow().front()->GetSkin(0)->Vertices()[0].m_vecDetailUv, RylVector2(1, -1000));
        SetSeason(40);
        EXPECT_FALSE(Grow().front()->HasSkin());
    }
}

// Skins are reused from build to build, so whatever one build leaves in them must not show in the next.
TEST_F(LeafGeometry, EditsUndoneGiveTheLeavesAFreshComputeWouldGive)
{
    const int nMesh = AddMesh();
    SetProperty(m_pTree, "Level of Detail:Enabled", true);
    for (const int nGeometry : {c_nNoMeshChoice, nMesh})
    {
        Fix("Level of Detail:Keep", 0.25f);
        Fix("Ambient Occlusion:Dimming", 0);
        SetLeafGeometry(m_pLeaves, nGeometry);
        Grow();
        const SLeafPicture fresh(m_pLeaves);
        // Nothing is built on a card, so it keeps no shape records; a mesh keeps one for each vertex's growth.
        EXPECT_EQ(fresh.m_vShapes.size(), nGeometry == nMesh ? fresh.m_vVertices.size() : 0u) << nGeometry;

        // This detour builds the other kind of geometry in the same leaves, so shape records have
        // to come and go between the two pictures.
        SetLeafGeometry(m_pLeaves, nGeometry == nMesh ? c_nNoMeshChoice : nMesh);
        SetProperty(m_pLeaves, "Meshes:Orientation", static_cast<int>(ELeafOrientation::SkySensitive));
        Fix("Level of Detail:Keep", 1);
        Fix("Ambient Occlusion:Dimming", 0.5f);
        SetSeason(50);
        Grow();
        SetProperty(m_pTree, "Level of Detail:Enabled", false);
        Grow();

        SetProperty(m_pTree, "Level of Detail:Enabled", true);
        // Only the season flag is undone. The curve and frames from SetSeason() stay, so the match
        // also shows that they have no effect while the season is off.
        STimelineData data = m_model.m_sTimelineData;
        data.m_bSeason = false;
        m_model.SetTimelineData(data);
        SetProperty(m_pLeaves, "Meshes:Orientation", static_cast<int>(ELeafOrientation::Default));
        Fix("Level of Detail:Keep", 0.25f);
        Fix("Ambient Occlusion:Dimming", 0);
        SetLeafGeometry(m_pLeaves, nGeometry);
        Grow();
        EXPECT_TRUE(SLeafPicture(m_pLeaves) == fresh) << nGeometry;
    }
}
