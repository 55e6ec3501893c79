/*
 * Computes branches with known settings and checks the tubes and caps built around their spines.
 * Most expectations rest on the plain branch, a cylinder of radius 1 and length 10 with 10
 * segments around, whose rings repeat their first vertex at the seam. The checks go from closed
 * surfaces and normals through flares, textures and welds to growth, wind, limits on size and
 * forks. Rings are reached through the samples of a spine part, which say where a ring lies in the
 * skin.
 */
#include "model/nodes/branch/skin/Tube.h"
#include "model/nodes/shared/DirectionKey.h"
#include "support/framework/MathMatchers.h"
#include "support/model/BranchSkins.h"

namespace
{
using Tube = CBranchSkinTest;

const Settings c_vFork = {{"Spine:Length", 20}, {"Bifurcation:Chance", 1}, {"Bifurcation:Spot", 0.4}};
const Settings c_vWeldedTwig = {{"Branch:Radius", 0.3}, {"Spine:Start angle", 0.4}, {"Branch:Welding:Enabled", 1}};
const Settings c_vRoughBark = {
    {"Displacement:Branch:Amount", 0.5}, {"Displacement:Branch:Jaggedness", 0.5}, {"Displacement:Cap:Amount", 0.25}};

// The order matters: the first test tells a forked case by its first setting, so c_vFork has to
// stand in front.
Settings operator+(Settings vFirst, const Settings& vSecond)
{
    vFirst.insert(vFirst.end(), vSecond.begin(), vSecond.end());
    return vFirst;
}

std::span<SSkinVertex> GetRing(SSpinePart& part, size_t uiRing)
{
    return ::GetRing(*part.m_pBranchSkin, part.m_vSamples.at(uiRing));
}

std::vector<float> GetRadii(SSpinePart& part, size_t uiRing)
{
    std::vector<float> vRadii;
    for (const SSkinVertex& vertex : GetRing(part, uiRing))
        vRadii.push_back(Distance(vertex.m_vecPosition, part.m_vSamples[uiRing].m_vecPosition));
    return vRadii;
}

// On the side of the trunk, halfway up.
CGenerator* AddTwig(CTestModel& model, CGenerator* pTrunk, const Settings& vSettings)
{
    return AddPlainBranch(model, pTrunk, Settings{{"Generation:First", 0.5}, {"Generation:Last", 0.5}} + vSettings);
}
} // namespace

TEST_F(Tube, IsOpenOnlyAtItsFootAndFacesOutward)
{
    const Settings avCases[] = {
        {},
        {{"Spine:Perturbance", 1}, {"Segments:Optimization", 0.3}},
        {{"Branch:Flares:Number", 5}, {"Segments:Radial", 30}},
        {{"Segments:Cap", 3}, {"Branch:Cap:Slope", -1}, {"Branch:Cap:Angle", 0.3}},
        {{"Branch:Cap:Border", 0.3}, {"Branch:Cap:Offset", 0.2}},
        {{"Spine:Break chance", 1}},
        c_vRoughBark,
        c_vFork,
        c_vFork + c_vRoughBark,
        c_vFork + Settings{{"Segments:Radial", 3}, {"Branch:Cap:Border", 0.2}},
        c_vFork + Settings{{"Spine:Perturbance", 1}, {"Spine:Break chance", 1}, {"Spine:Break spot", 0.7}},
    };
    for (const Settings& vSettings : avCases)
    {
        // The constant profile keeps the count of segments along the branch, while the falling one
        // lowers it toward the tip, so faces between unequal rings are tested too.
        for (const ECurvePreset eRadialProfile : {ECurvePreset::Max, ECurvePreset::LinearDecay})
        {
            SCOPED_TRACE(testing::PrintToString(vSettings));
            CTestModel model;
            CGenerator* pTrunk = AddPlainBranch(model, model.GetTreeGenerator(), vSettings);
            SetProfile(pTrunk, "Segments:Radial", eRadialProfile);
            const CSpineNode& trunk = *ComputeBranches(model, pTrunk).at(0);

            EXPECT_EQ(trunk.GetShape().m_bForked, !vSettings.empty() && vSettings[0] == c_vFork[0]);
            // A ring of 11 vertices has 10 edges, because the last vertex repeats the first. The
            // skins are counted together, so an edge left open where two parts or the cap meet
            // would add to the number.
            EXPECT_EQ(CountOpenEdges(GetSkins(trunk)), trunk.GetLods()[0].Part(0).m_vSamples[0].m_nRingVertexCount - 1);
            for (const CSkin* pSkin : GetSkins(trunk))
                EXPECT_TRUE(FacesItsNormals(*pSkin));
        }
    }
}

TEST_F(Tube, OfAPlainBranchIsACylinderWithOutwardNormals)
{
    SSpinePart& part = ComputeMainPart(AddPlainBranch(m_model, m_pTree, {{"Branch:Cap:Slope", 0}}));

    ASSERT_GT(part.m_vSamples.size(), 2u);
    EXPECT_NEAR(part.m_fLength, 10.0f, 1e-3f);
    for (size_t i = 0; i < part.m_vSamples.size(); ++i)
    {
        ASSERT_EQ(GetRing(part, i).size(), 11u);
        for (const SSkinVertex& vertex : GetRing(part, i))
        {
            // The radius is 1, so the offset from the ring's centre is already the unit normal.
            EXPECT_TRUE(IsNear(vertex.m_vecNormal, vertex.m_vecPosition - part.m_vSamples[i].m_vecPosition, 1e-3f));
            EXPECT_TRUE(IsNear(vertex.m_vecBinormal, c_vecUnitZ, 1e-3f));
        }
    }
    EXPECT_EQ(part.GetCapSkin()->GetTriangleCount(), 10u);
    for (const SSkinVertex& vertex : part.GetCapSkin()->Vertices())
        EXPECT_TRUE(IsNear(vertex.m_vecNormal, c_vecUnitZ, 1e-3f));
}

TEST_F(Tube, QuadsCoverWhatTheTrianglesCover)
{
    m_model.SetBranchQuads(true);
    const Settings vSettings = {{"Segments:Radial", 5}, {"Segments:Cap", 2}, {"Branch:Cap:Border", 0.2}};
    const CSpineNode& trunk = ComputeBranch(AddPlainBranch(m_model, m_pTree, c_vFork + vSettings));

    std::vector<CSkin> vFromQuads(GetSkins(trunk).size());
    std::vector<const CSkin*> vSkins;
    for (const CSkin* pSkin : GetSkins(trunk))
    {
        EXPECT_EQ(pSkin->GetFaceCount() * 2, pSkin->GetTriangleCount());
        // The vector has its full size from the start, so the pointers collected in vSkins stay
        // valid; the size of vSkins is the index of the next copy.
        CSkin& skin = vFromQuads[vSkins.size()] = *pSkin;
        skin.SetQuadIndices(pSkin->QuadIndices(), false);
        vSkins.push_back(&skin);
    }
    // A ring that splits between two arms needs an even number of segments, so the 5 asked for
    // become 6, all of them open at the foot.
    EXPECT_EQ(CountOpenEdges(vSkins), 6);
}

TEST_F(Tube, FlaresRaiseThatManyButtressesUpToTheirHeight)
{
    const Settings vFlares = {{"Branch:Flares:Number", 4}, {"Branch:Flares:Height", 2}, {"Segments:Radial", 128}};
    SSpinePart& part = ComputeMainPart(AddPlainBranch(m_model, m_pTree, vFlares));

    const std::vector<float> vRadii = GetRadii(part, 0);
    int nPeaks = 0;
    // A strict comparison on one side and a loose one on the other count two equal neighbours as
    // one peak. For i = 127 the next vertex is the seam's copy of the first, so only the left side
    // has to wrap.
    for (size_t i = 0; i < 128; ++i)
        nPeaks += vRadii[i] > vRadii[(i + 127) % 128] && vRadii[i] >= vRadii[i + 1];
    EXPECT_EQ(nPeaks, 4);
    // Length and height count twice.
    EXPECT_NEAR(std::ranges::max(vRadii), 3.0f, 0.07f);
    // The height of 2 counts as 4, so the rings below a distance of 4 bulge beyond the radius of 1
    // and the others do not.
    for (size_t i = 0; i + 1 < part.m_vSamples.size(); ++i)
        EXPECT_EQ(std::ranges::max(GetRadii(part, i)) > 1.001f, part.m_vSamples[i].m_fDistance < 4.0f) << i;
}

TEST_F(Tube, TexturesRepeatAsTheirStylesSay)
{
    struct SCase
    {
        Settings m_vSettings;
        RylVector2 m_vecLastUv;
    };
    const std::string strBase = "Texture Coordinates:Base:";
    // A locked U is rounded to whole tiles and to at least one, so 2.4 gives 2 and 0.3 gives 1,
    // while the unlocked case keeps its 2.4. The twist adds 2 for each unit of V, which makes 1 +
    // 2 * 0.75 = 2.5.
    const SCase asCases[] = {
        {{}, {1.0f, 0.75f}},
        {{{strBase + "U tile", 2.4}, {strBase + "V offset", 0.5}}, {2.0f, 0.25f}},
        {{{strBase + "U tile", 0.3}}, {1.0f, 0.75f}},
        {{{"Branch:Radius", 4}, {strBase + "U tile", 1.2}, {strBase + "U lock", 0}}, {2.4f, 0.75f}},
        {{{"Branch:Radius", 4}, {strBase + "Style", 3}, {strBase + "V tile", 2}}, {1.0f, 2.0f}},
        {{{strBase + "Twist", 2}, {strBase + "Flip twist", 0}}, {2.5f, 0.75f}},
    };
    for (const SCase& sCase : asCases)
    {
        CGenerator* pTrunk = AddPlainBranch(m_model, m_pTree, sCase.m_vSettings + Settings{{"Geometry Types:Cap", 0}});
        // Without a cap the last vertex is the seam's copy on the top ring, so U shows the tiles
        // around and V those along the branch.
        const RylVector2 vecUv = ComputeMainPart(pTrunk).m_pBranchSkin->Vertices().back().m_vecBaseUv;
        EXPECT_TRUE(AreNear(vecUv.Data(), sCase.m_vecLastUv.Data(), 2, 1e-3f))
            << testing::PrintToString(sCase.m_vSettings);
    }
}

TEST_F(Tube, AClampedDetailTextureCoversOnlyItsArc)
{
    // Eight segments over 4 tiles step U by 0.5, and the whole part of the offset drops out, so
    // vertex i stands at 0.5 * i - 0.5. Clamped to the range from 0 to 1 this gives 0, 0, 0.5 and
    // then 1, so the texture spans only vertices 1 to 3.
    const Settings vWindow = {
        {"Segments:Radial", 8}, {"Texture Coordinates:Detail:U tile", 4}, {"Texture Coordinates:Detail:U offset", 4.5}};
    std::vector<float> vU;
    for (const SSkinVertex& vertex : GetRing(ComputeMainPart(AddPlainBranch(m_model, m_pTree, vWindow)), 1))
        vU.push_back(vertex.m_vecDetailUv.x);
    EXPECT_EQ(vU, (std::vector<float>{0, 0, 0.5f, 1, 1, 1, 1, 1, 1}));
}

TEST_F(Tube, AWeldLaysTheFirstRingOnTheParentAndBlendsItsTexture)
{
    // With 64 sides the trunk's flat faces stay within about 0.001 of the circle, so the welded
    // ring can be compared with a radius of 1; with 10 sides they would be off by up to 0.05.
    CGenerator* pTrunk = AddPlainBranch(m_model, m_pTree, {{"Segments:Radial", 64}});
    for (const EWeldStyle eStyle : {EWeldStyle::Classic, EWeldStyle::GrowthFriendly})
    {
        const Settings vStyle = {{"Branch:Welding:Style", static_cast<int>(eStyle)}, {"Branch:Welding:Ratio", 1.5}};
        CSpineNode& twig = ComputeBranch(AddTwig(m_model, pTrunk, c_vWeldedTwig + vStyle));
        SSpinePart& part = twig.GetLods()[0].Part(0);
        const RylVector3 vecFoot = ComputeBranch(pTrunk).GetStartPosition();

        ASSERT_TRUE(twig.GetLods()[0].m_bBlendsIntoParent);
        for (const SSkinVertex& vertex : GetRing(part, 0))
        {
            const RylVector3 vecOutward = ComponentProduct(vertex.m_vecPosition - vecFoot, {1, 1, 0});
            EXPECT_NEAR(vecOutward.Length(), 1.0f, 0.01f);
            EXPECT_TRUE(IsNear(vertex.m_vecNormal, vecOutward, 0.02f));
            EXPECT_EQ(vertex.m_fBlendWeight, 0.0f);
            // The trunk's V reaches 0.75 over its length of 10, which is 0.075 for each unit of
            // height.
            EXPECT_NEAR(vertex.m_vecBlendUv.y, (vertex.m_vecPosition.z - vecFoot.z) * 0.075f, 1e-3f);
            EXPECT_NEAR(vertex.m_vecBlendUv.x, GetRing(part, 0)[0].m_vecBlendUv.x, 0.25f);
        }
        EXPECT_GT(GetRing(part, part.m_vSamples.size() - 1)[0].m_fBlendWeight, 1.0f);
        EXPECT_TRUE(FacesItsNormals(*part.m_pBranchSkin));
    }
}

TEST_F(Tube, ABranchThatMissesItsParentIsNotWelded)
{
    // With the clamp off, the twig keeps its radius of 0.3 against the trunk's 0.1, so part of its
    // ring finds no trunk to land on. The weld is then left out as a whole, and the blend weight
    // is 1 all along the twig.
    CGenerator* pTrunk = AddPlainBranch(m_model, m_pTree, {{"Branch:Radius", 0.1}});
    CSpineNode& twig = ComputeBranch(AddTwig(m_model, pTrunk, c_vWeldedTwig + Settings{{"Branch:Clamp radius", 0}}));

    EXPECT_FALSE(twig.GetLods()[0].m_bBlendsIntoParent);
    for (const SSkinVertex& vertex : twig.GetLods()[0].Part(0).m_pBranchSkin->Vertices())
        EXPECT_EQ(vertex.m_fBlendWeight, 1.0f);
}

TEST_F(Tube, GrowthCutsTheBranchAndScalesItsRadiusOnceForAllLevels)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", 1);
    CGenerator* pTrunk = AddPlainBranch(m_model, m_pTree, {{"Growth:Start Scalars:Size", 0.3}});
    m_model.SetTimelineData({.m_bGrowth = true});

    // Growth scales the length of 10 to 3 and the radius of 1 to 0.3. If the second round scaled
    // samples kept from the first, the radius would come out as 0.3 * 0.3 = 0.09.
    for (const int nRadial : {10, 12}) // the second rebuilds the geometry alone
    {
        SetProperty(pTrunk, "Segments:Radial", nRadial);
        const CSpineNode& trunk = ComputeBranch(pTrunk);
        ASSERT_EQ(trunk.GetLods().size(), 3u);
        for (const SSpineLod& lod : trunk.GetLods())
        {
            const SSpinePart& part = lod.Part(0);
            EXPECT_NEAR(part.m_vSamples.back().m_vecPosition.z - trunk.GetStartPosition().z, 3.0f, 1e-3f);
            EXPECT_NEAR(part.GetUncutSamples().back().m_fDistance, 10.0f, 1e-3f);
            EXPECT_NEAR(part.m_vSamples[0].m_fRadius, 0.3f, 1e-3f);
            EXPECT_GT(part.m_vSamples.back().m_vecGrowthVector.z, 0.0f);
        }
    }
}

TEST_F(Tube, TwoLevelsSwayAndDeeperOnesFollow)
{
    const Settings vWind = {
        {"Wind:Apply", 1}, {"Wind:Weight", 0.5}, {"Wind:Rotation", 0.25}, {"Spine:Start angle", 0.3}};
    std::vector<CGenerator*> vLevels = {m_pTree};
    for (int i = 0; i < 3; ++i)
    {
        vLevels.push_back(AddTwig(m_model, vLevels.back(), vWind));
        SetProfile(vLevels.back(), "Wind:Weight", ECurvePreset::Max);
    }
    const auto GetWind = [&](int nLevel) { return GetRing(ComputeMainPart(vLevels[nLevel]), 1)[0].m_vecWind; };

    // Weight and rotation share one number: 0.5 * 1000 + 0.25 = 500.25.
    EXPECT_EQ(GetWind(1), RylVector4(500.25f, GetWind(1).y, 0, 0));
    const RylVector3 vecSide = ComputeMainPart(vLevels[1]).m_vSamples[0].m_matFrame.Row(1);
    EXPECT_NEAR(GetWind(1).y, DirectionSortKey(vecSide), 1.02f);
    // A branch of the second level carries its parent's sway in the first pair and its own in the
    // second. The four numbers have no room for a third, so the next level repeats those of its
    // parent.
    EXPECT_EQ(GetWind(2), RylVector4(500.25f, GetWind(1).y, 500.25f, GetWind(2).w));
    EXPECT_EQ(GetWind(3), GetWind(2));
    EXPECT_EQ(ComputeBranch(vLevels[3]).GetWindLevel(), 2);
}

TEST_F(Tube, CountsThatMultiplyBeyondTheLimitLeaveThePieceOutWithAMessage)
{
    // In the first and third case 100000 * 100000 does not fit in 32 bits; the products of the
    // other two fit but are still far beyond the limit.
    const Settings avCases[] = {
        {{"Segments:Radial", 100000}, {"Segments:Length", 100000}},
        {{"Segments:Radial", 100}, {"Segments:Cap", 100000}},
        {{"Geometry Types:Frond", 1}, {"Segments:Frond shape", 100000}, {"Segments:Length", 100000}},
        {{"Geometry Types:Frond", 1}, {"Segments:Frond shape", 1000}, {"Frond:Count", 100000}},
    };
    for (const Settings& vSettings : avCases)
    {
        // Cleared for each case, so that the message of an earlier one cannot satisfy the check
        // below.
        m_app.m_strOutput.clear();
        for (const CSkin* pSkin : GetSkins(ComputeBranch(AddPlainBranch(m_model, m_pTree, vSettings))))
            EXPECT_LT(pSkin->GetVertexCount(), 20000u);
        EXPECT_TRUE(m_app.Printed("vertices in one piece")) << testing::PrintToString(vSettings);
    }
}

TEST_F(Tube, AForkWhoseRingsDoNotMatchIsLeftUnjoinedWithAWarning)
{
    CSpineNode& trunk = ComputeBranch(AddPlainBranch(m_model, m_pTree, c_vFork));
    SSpineLod& lod = trunk.GetLods()[0];
    const SLodStep step;
    // These are the rings on both sides of the join: the last of the main part and the first two
    // of each arm.
    std::array<SSpinePoint*, 5> apRings = {&lod.Part(0).m_vSamples.back(), &lod.Part(1).m_vSamples[0],
                                           &lod.Part(1).m_vSamples[1], &lod.Part(2).m_vSamples[0],
                                           &lod.Part(2).m_vSamples[1]};
    const int nCount = apRings[0]->m_nRingVertexCount;
    ASSERT_EQ(nCount % 2, 1);
    EXPECT_TRUE(CanJoinFork(SBranchBuild(trunk, lod, step)));
    EXPECT_FALSE(m_app.Printed("failed to complete bifurcation"));

    // Counts only shrink here, so the rings stay inside the skins.
    apRings[4]->m_nRingVertexCount = nCount - 2;
    // One ring has gone from, say, 11 vertices to 9, which is still odd, so the mismatch is the
    // only reason to refuse.
    EXPECT_FALSE(CanJoinFork(SBranchBuild(trunk, lod, step)));
    EXPECT_TRUE(m_app.Printed("failed to complete bifurcation due to mismatched segment counts"));

    // The five rings agree again, but an even number of vertices means an odd number of segments,
    // which two arms cannot share equally.
    for (SSpinePoint* pRing : apRings)
        pRing->m_nRingVertexCount = nCount - 1;
    EXPECT_FALSE(CanJoinFork(SBranchBuild(trunk, lod, step)));
    EXPECT_TRUE(m_app.Printed("due to an odd segment count at the bifurcation spot"));
}

// The arms carry on the bark from where the main part's ends, whether or not growth pulls it toward the tip.
TEST_F(Tube, BarkRunsOnAcrossAForkAndAGrowingTipEndsAtTheGrownTexture)
{
    CSpineNode& trunk = ComputeBranch(AddPlainBranch(m_model, m_pTree, c_vFork));
    SSpineLod& lod = trunk.GetLods()[0];
    const float fForkV = GetRing(lod.Part(c_nMainPart), lod.Part(c_nMainPart).m_vSamples.size() - 1)[0].m_vecBaseUv.y;
    EXPECT_GT(fForkV, 0.0f);
    for (const int nArm : {c_nLeftArm, c_nRightArm})
    {
        const std::span<SSkinVertex> first = GetRing(lod.Part(nArm), 0);
        EXPECT_FLOAT_EQ(first[0].m_vecBaseUv.y, fForkV) << nArm;
        EXPECT_GT(GetRing(lod.Part(nArm), lod.Part(nArm).m_vSamples.size() - 1)[0].m_vecBaseUv.y, fForkV) << nArm;
    }

    // Half grown, the tip shows the end of the grown branch's texture unless the texture stays put.
    const auto GetTipV = [&](const Settings& vSettings) {
        SSpinePart& part = ComputeMainPart(AddPlainBranch(m_model, m_pTree, vSettings));
        return GetRing(part, part.m_vSamples.size() - 1)[0].m_vecBaseUv.y;
    };
    // Taken before growth is switched on, since the lambda computes a new trunk under the timeline
    // of the moment.
    const float fGrownV = GetTipV({});
    m_model.SetTimelineData({.m_bGrowth = true});
    const Settings vHalfGrown = {{"Growth:Start Scalars:Size", 0.5}};
    const float fPulledV = GetTipV(vHalfGrown);
    const float fUnpulledV = GetTipV(vHalfGrown + Settings{{"Growth:Mapping:Pull texture", 0}});
    // The pulled texture is squeezed into the half-grown length and still ends near the full V,
    // while the one that stays put is cut off with the branch and ends well short of it.
    EXPECT_NEAR(fPulledV, fGrownV, 0.05f * fGrownV);
    EXPECT_LT(fUnpulledV, 0.75f * fGrownV);
}
