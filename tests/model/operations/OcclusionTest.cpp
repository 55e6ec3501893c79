/*
 * Checks the steps of ambient occlusion apart from each other: where the cameras stand, how the
 * depths they see become an openness for each point, how values are blurred, and how results get
 * back to the vertices. The first three run on numbers made up here, with no picture drawn. The
 * way back needs points gathered and results applied in the same order, since a cursor runs
 * through one flat list.
 */
#include "framework/math/RandomTable.h"
#include "model/operations/OcclusionBlur.h"
#include "model/operations/OcclusionSampling.h"
#include "support/model/MixedTree.h"

TEST(OcclusionSampling, CamerasSpiralDownTheDomeAndSeeTheWholeBox)
{
    const RylBoundingBox box{{-1, -2, 1}, {2, 2, 13}}; // its diagonal is 13
    const std::vector<SOcclusionSample> vSamples = PlaceOcclusionSamples(box, {});
    ASSERT_EQ(vSamples.size(), 10u);
    // The dome's middle lies above the box's centre, a quarter of the diagonal over its floor: 1 +
    // 0.25 * 13 = 4.25. The first camera is then at height 4.25 + 0.95 * 13 = 16.6 and the last at
    // 4.25 + 0.05 * 13 = 4.9.
    const RylVector3 vecDome(0.5f, 0.0f, 1.0f + 0.25f * 13.0f);
    EXPECT_NEAR(vSamples.front().m_vecPosition.z, vecDome.z + 0.95f * 13.0f, 1e-4f);
    EXPECT_NEAR(vSamples.back().m_vecPosition.z, vecDome.z + 0.05f * 13.0f, 1e-4f);
    for (const SOcclusionSample& s : vSamples)
    {
        EXPECT_NEAR(Distance(s.m_vecPosition, vecDome), 13.0f, 1e-4f);
        for (int nCorner = 0; nCorner < 8; ++nCorner)
        {
            const RylVector3 vecToCorner = box.GetCorner(nCorner) - s.m_vecPosition;
            // Depth over distance is the cosine of a corner's angle off the line to the box's
            // centre. It may not fall below the cosine of half the field of view; dividing by 720
            // halves the degrees while turning them into radians.
            const float fDepth = Dot(vecToCorner, Normalized(box.GetCenter() - s.m_vecPosition));
            EXPECT_GE(fDepth / vecToCorner.Length() + 1e-5f, std::cos(s.m_fFieldOfView * c_fTwoPi / 720.0f));
            EXPECT_TRUE(fDepth > s.m_fNear && fDepth < s.m_fFar);
        }
    }
    // A count below one still gives one camera.
    EXPECT_EQ(PlaceOcclusionSamples(box, {.m_nSamples = -3}).size(), 1u);
}

TEST(OcclusionSampling, APointIsAsOpenAsTheShareOfFacingCamerasThatSeeIt)
{
    SOcclusionLodData lod;
    lod.m_sPoints.Add({0, 0, 0.5f}, c_vecUnitZ, false);
    lod.m_sPoints.Add({0, 0, 0.5f}, -c_vecUnitZ, false);   // faces no camera
    lod.m_sPoints.Add({0, 0, 0.5f}, -c_vecUnitZ, true);    // two-sided
    lod.m_sPoints.Add({0, 0, 0.0625f}, c_vecUnitZ, false); // halfway up the ground's shade
    // Each view holds a single depth. A point at height 0.5 lies in front of depth 1 and behind
    // depth 0, so three of the four views see it.
    for (const float fDepth : {1.0f, 1.0f, 0.0f, 1.0f})
        lod.Tally({{0, 0, 9}, RylMatrix4(), 1, {fDepth}});
    lod.Finish({{0, 0, 0}, {1, 1, 1}}, {});

    // The openness lies 0.1 above the share: 3 of 4 gives 0.85 and none gives 0.1. The two-sided
    // point comes back with its normal turned to the cameras, and the one near the ground drops
    // from 0.85 to 0.6.
    const RylVector4 avecExpected[] = {{0, 0, 1, 0.85f}, {0, 0, -1, 0.1f}, {0, 0, 1, 0.85f}, {0, 0, 1, 0.6f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(lod.m_vValues[i].Xyz(), avecExpected[i].Xyz()) << i;
        EXPECT_NEAR(lod.m_vValues[i].w, avecExpected[i].w, 1e-5f) << i;
    }
}

TEST(OcclusionBlur, IsTheGaussianMeanOfTheValuesAround)
{
    CRandomStream cStream(5);
    std::vector<RylVector4> vPoints(1500); // the value in w
    for (RylVector4& vecPoint : vPoints)
        vecPoint = {cStream.Draw(), cStream.Draw(), cStream.Draw(), cStream.Draw()};
    std::fill_n(vPoints.begin() + 1000, 150, vPoints.front()); // more in one place than any split can part

    for (const float fWidth : {0.03f, 0.5f})
    {
        COcclusionBlur cBlur({{0, 0, 0}, {1, 1, 1}}, fWidth);
        for (const RylVector4& vecPoint : vPoints)
            cBlur.Add(vecPoint.Xyz(), {c_vecUnitX, vecPoint.w});
        // The plain sum over all 1500 points is the measure. The first point is among those
        // evaluated, and 151 points coincide there.
        for (const RylVector4& vecPoint : std::span(vPoints).first(100))
        {
            float fSum = 0.0f;
            float fWeights = 0.0f;
            for (const RylVector4& vecOther : vPoints)
            {
                const float fWeight =
                    std::exp(-DistanceSquared(vecPoint.Xyz(), vecOther.Xyz()) / (2 * fWidth * fWidth));
                fSum += fWeight * vecOther.w;
                fWeights += fWeight;
            }
            EXPECT_NEAR(cBlur.Evaluate(vecPoint.Xyz()).w, fSum / fWeights, 2e-3f);
        }
    }
}

// Each point gets its own position as its result, so a vertex shows whether it was handed the right one.
TEST(OcclusionPasses, EveryVertexOfEveryKindGetsTheResultOfItsOwnPoint)
{
    const CTestApp app;
    CTestModel model;
    const SMixedTree tree(model);
    tree.m_pFloor->UpdateLodGeometry();
    for (int nLod = 0; nLod < model.GetComputedLodCount(); ++nLod)
    {
        SOcclusionPoints points;
        model.m_pRootNode->CollectOcclusionGeometry(nLod, OCCLUDE_ALL, points);
        // The floor is gathered after the root, so it must also be served after it below.
        tree.m_pFloor->CollectOcclusionGeometry(nLod, OCCLUDE_ALL, points);
        std::vector<RylVector4> vValues;
        for (const RylVector3& vecPosition : points.m_vPositions)
            vValues.emplace_back(vecPosition, -1.0f);
        // One spare value follows the last point: an apply that takes one too many reads valid
        // memory and shows in the cursor.
        vValues.emplace_back();

        SOcclusionResults results{vValues};
        model.m_pRootNode->ApplyOcclusionResults(nLod, OCCLUDE_ALL, results);
        tree.m_pFloor->ApplyOcclusionResults(nLod, OCCLUDE_ALL, results);
        EXPECT_EQ(results.m_uiCursor, points.m_vPositions.size());

        ForEachShownSkin(model, nLod, [&](RylDisplayObject* pOwner, const CSkin& skin) {
            const auto* pLeaf = dynamic_cast<CLeafNode*>(pOwner);
            const bool bCard = pLeaf && pLeaf->GetGenerator() == tree.m_pCards;
            int nMissed = 0;
            int nWrong = 0;
            for (const uint32_t i : skin.Indices())
            {
                const RylVector4& vecResult = skin.Extras()[i].m_vecOcclusion;
                const RylVector3 vecPlace =
                    bCard ? skin.GetAnchor() : skin.GetOrigin() + skin.Vertices()[i].m_vecPosition;
                // A vertex that was passed over lacks the -1 in w. A card's vertices share the
                // result of its anchor. Leaves beyond level 0 must have a result, but its place is
                // not checked.
                nMissed += vecResult.w > -0.99f;
                nWrong += Distance(vecResult.Xyz(), vecPlace) > 1e-2f && !(pLeaf && nLod > 0);
            }
            EXPECT_EQ(nMissed, 0) << pOwner->GetName() << " at level " << nLod;
            EXPECT_EQ(nWrong, 0) << pOwner->GetName() << " at level " << nLod;
        });
    }
}

TEST(OcclusionPasses, WithoutOpenGlNothingIsComputedAndTheUserIsTold)
{
    const CTestApp app;
    CTestModel model;
    model.Add("Spine", model.GetTreeGenerator(), 1);
    model.ComputeAmbientOcclusion(false);
    EXPECT_TRUE(app.Printed("Ambient occlusion computations require"));
}
