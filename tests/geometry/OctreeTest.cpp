#include "framework/math/SmallRandom.h"
#include "geometry/CullOctree.h"
#include "support/framework/MathMatchers.h"
#include "support/geometry/TestSkins.h"

#include <thread>

namespace
{
RylVector3 RandomPoint(CSmallRandom& random, float fReach)
{
    return {random.NextRange(-fReach, fReach), random.NextRange(-fReach, fReach), random.NextRange(-fReach, fReach)};
}

// Mostly small triangles, and some that span many leaves.
CSkin RandomTriangles(std::uint32_t uiSeed, const RylVector3& vecScale, const RylVector3& vecAnchor)
{
    CSmallRandom random(uiSeed);
    std::vector<RylVector3> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int i = 0; i < 900; ++i)
    {
        const RylVector3 vecCentre = RandomPoint(random, 10.0f);
        for (int nCorner = 0; nCorner < 3; ++nCorner)
        {
            vIndices.push_back(static_cast<std::uint32_t>(vPositions.size()));
            vPositions.push_back(ComponentProduct(vecCentre + RandomPoint(random, i % 20 ? 1.0f : 9.0f), vecScale));
        }
    }
    CSkin skin = MakeSkin(vPositions, vIndices);
    skin.SetAnchor(vecAnchor, /*bRelative=*/true);
    RylBoundingBox box;
    skin.GrowBox(box);
    skin.BuildOctree(box);
    return skin;
}

void ExpectSameHits(const CSkin& skin, const SRay& ray, int& nHits)
{
    SSkinVertex vertex, expectedVertex;
    SSkinVertexExtra extra;
    float fDistance = -1.0f, fExpected = -1.0f;
    const bool bHit = skin.IntersectRayTriangles(ray, expectedVertex, extra, fExpected, {.m_bUseAnchor = true});
    EXPECT_EQ(skin.IntersectRay(ray, vertex, extra, fDistance), bHit);
    EXPECT_EQ(fDistance, fExpected);
    if (bHit)
    {
        ++nHits;
        EXPECT_TRUE(IsNear(vertex.m_vecPosition, ray.PointAt(fDistance), 1e-2f));
    }

    std::set<std::uint32_t> setExpected, setFound;
    for (std::uint32_t i = 0; i < skin.GetIndexCount(); i += 3)
    {
        const auto hit = RayTriangleIntersect(ray.m_vecOrigin - skin.GetAnchor(), ray.m_vecDirection,
                                              skin.GetCorner(i, 0), skin.GetCorner(i, 1), skin.GetCorner(i, 2));
        if (hit && hit->t >= 0.0f)
            setExpected.insert(i);
    }
    std::vector<SRayHit> vHits;
    skin.IntersectRayAll(ray, vHits);
    for (const SRayHit& hit : vHits)
    {
        setFound.insert(hit.m_uiTriangle);
        EXPECT_TRUE(IsNear(hit.m_vecPoint, ray.PointAt(hit.m_fDistance), 1e-2f));
    }
    EXPECT_EQ(setFound, setExpected);
}

void ExpectSameClosestPoint(const CSkin& skin, const RylVector3& vecPoint)
{
    RylVector3 vecClosest, vecExpected;
    float fDistance = 0.0f, fExpected = 0.0f;
    const bool bFound = skin.ClosestPointBruteForce(vecPoint - skin.GetAnchor(), vecExpected, fExpected) >= 0;
    ASSERT_EQ(skin.ClosestPoint(vecPoint, vecClosest, fDistance) >= 0, bFound);
    EXPECT_NEAR(fDistance, fExpected, 1e-4f);
    if (bFound)
    {
        EXPECT_NEAR(Distance(vecClosest, vecPoint), fExpected, 1e-3f);
    }
}
} // namespace

TEST(Octree, AnswersLikeTestingEveryTriangleOnSeveralThreadsAtOnce)
{
    const CSkin aSkins[] = {RandomTriangles(1, {1, 1, 1}, {}), RandomTriangles(2, {1, 1, 1}, {100.1f, -40.3f, 7.7f}),
                            RandomTriangles(3, {1, 1, 0}, {0, 0, 0.3f})};
    const auto Query = [](const CSkin& skin, std::uint32_t uiSeed) {
        CSmallRandom random(uiSeed);
        int nHits = 0;
        for (int i = 0; i < 100; ++i)
        {
            SRay ray{skin.GetAnchor() + RandomPoint(random, 11.0f), RandomPoint(random, 2.0f)};
            for (int nAxis = 0; nAxis < 3; ++nAxis)
                ray.m_vecDirection[nAxis] *= random.Next() % 4 ? 1.0f : 0.0f;
            ExpectSameHits(skin, ray, nHits);
            ExpectSameClosestPoint(skin, ray.m_vecOrigin);
        }
        EXPECT_GT(nHits, 5);
    };
    for (const CSkin& skin : aSkins)
    {
        const std::jthread first(Query, std::cref(skin), 11), second(Query, std::cref(skin), 12);
    }
}

TEST(Octree, FindsNothingInAnEmptySkin)
{
    CSkin skin;
    skin.BuildOctree({});
    std::vector<SRayHit> vHits;
    skin.IntersectRayAll({{}, c_vecUnitX}, vHits);
    EXPECT_TRUE(vHits.empty());
    RylVector3 vecClosest;
    float fDistance = 0.0f;
    EXPECT_EQ(skin.ClosestPoint({}, vecClosest, fDistance), -1);
}

TEST(SkinQueries, ClosestPointCoversEveryRegionOfAFrontFace)
{
    const CSkin skin = MakeSkin({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    const std::pair<RylVector3, RylVector3> aCases[] = {{{0.5f, 0.25f, 3}, {0.5f, 0.25f, 0}},
                                                        {{-1, -1, 1}, {0, 0, 0}},
                                                        {{5, -1, 1}, {2, 0, 0}},
                                                        {{-1, 5, 1}, {0, 2, 0}},
                                                        {{0.5f, -3, 1}, {0.5f, 0, 0}},
                                                        {{-3, 0.5f, 1}, {0, 0.5f, 0}},
                                                        {{3, 2, 1}, {1.5f, 0.5f, 0}}};
    RylVector3 vecClosest;
    float fDistance = 0.0f;
    for (const auto& [vecPoint, vecExpected] : aCases)
    {
        EXPECT_EQ(skin.ClosestPoint(vecPoint, vecClosest, fDistance), 0);
        EXPECT_TRUE(IsNear(vecClosest, vecExpected));
    }
    EXPECT_EQ(skin.ClosestPoint({0.5f, 0.5f, -1}, vecClosest, fDistance), -1);
}

TEST(SkinQueries, RayOptionsNarrowTheSearch)
{
    // Two triangles below the ray's origin, the farther one first; the nearer one's normals lie flat.
    CSkin skin = MakeSkin({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 3, 4, 5});
    for (SSkinVertex& vertex : skin.Vertices().subspan(3))
        vertex.m_vecNormal = c_vecUnitX;

    const std::pair<SRayTriangleOptions, float> aCases[] = {{{}, 1.0f},
                                                            {{.m_bStopEarly = true, .m_fStopDistance = 3.0f}, 2.0f},
                                                            {{.m_bStopEarly = true, .m_fStopDistance = 1.5f}, 1.0f},
                                                            {{.m_fMaxCosine = -0.5f}, 2.0f},
                                                            {{.m_uiFirstPosition = 9}, -1.0f}};
    for (const auto& [options, fExpected] : aCases)
    {
        SSkinVertex vertex;
        SSkinVertexExtra extra;
        float fDistance = -1.0f;
        const bool bHit =
            skin.IntersectRayTriangles({{0.25f, 0.5f, 2}, -c_vecUnitZ}, vertex, extra, fDistance, options);
        EXPECT_EQ(fDistance, fExpected);
        EXPECT_EQ(vertex.m_vecBaseUv, bHit ? RylVector2(0.25f, 0.5f) : RylVector2());
    }
}

TEST(Intersection, BordersCountAndBackFacesDoNot)
{
    const RylVector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    EXPECT_TRUE(PointInTriangle({1, 1, 0}, a, b, c));
    EXPECT_FALSE(PointInTriangle({1.1f, 1, 0}, a, b, c));
    EXPECT_FALSE(PointInTriangle(a, a, a, c));
    EXPECT_FALSE(RayTriangleIntersect({0.5f, 0.5f, -1}, c_vecUnitZ, a, b, c));
    EXPECT_TRUE(TriangleBoxOverlap({2, 2, 0}, {1, 1, 1}, a, b, c));
    EXPECT_FALSE(TriangleBoxOverlap({2.1f, 2.1f, 0}, {1, 1, 1}, a, b, c));

    const RylBoundingBox box = MakeBox(1, 1, 1, 3, 3, 3);
    EXPECT_EQ(RayIntersectsBox(PrecomputeRaySlopes({2, 2, 2}, {-2, 0, 0}), box), -0.5f);
    EXPECT_FALSE(RayIntersectsBox(PrecomputeRaySlopes({0, 0, 2}, {1, 4, 0}), box));
    EXPECT_FALSE(PointLessWithTolerance({1, 2, 3}, {1.000005f, 2, 3}));
    EXPECT_TRUE(PointLessWithTolerance({1.000005f, 1, 3}, {1, 2, 3}));
}

TEST(CullOctree, DecidesAPairByWeightAndDraw)
{
    const RylVector3 vecNear(0.9f, 0.9f, 0.9f);
    const struct
    {
        SCullSphere m_sFirst;
        bool m_bFirstCulled, m_bSecondCulled;
    } aCases[] = {{{.m_vecCentre = vecNear, .m_fRadius = 1, .m_fDraw = 0.25f}, true, false},
                  {{.m_vecCentre = vecNear, .m_fRadius = 1, .m_fDraw = 0.75f}, false, true},
                  {{.m_vecCentre = vecNear, .m_fRadius = 1, .m_fDraw = 0.75f, .m_fWeight = 9}, true, false},
                  {{.m_vecCentre = vecNear, .m_fRadius = 1, .m_fDraw = 0.25f, .m_bProtected = true}, false, false},
                  {{.m_vecCentre = vecNear, .m_fRadius = 1, .m_bCulled = true, .m_fDraw = 0.75f}, true, false},
                  {{.m_vecCentre = vecNear, .m_fRadius = 0.8f}, false, false},
                  {{.m_vecCentre = {}, .m_fRadius = 1}, false, false}};
    for (const auto& test : aCases)
    {
        SCullSphere first = test.m_sFirst;
        SCullSphere second{.m_vecCentre = {}, .m_fRadius = 0.1f};
        CCullOctree octree(MakeBox(-2, -2, -2, 2, 2, 2));
        octree.Insert(first);
        octree.Insert(second);
        octree.CullOverlaps();
        EXPECT_EQ(first.m_bCulled, test.m_bFirstCulled) << "case " << &test - aCases;
        EXPECT_EQ(second.m_bCulled, test.m_bSecondCulled) << "case " << &test - aCases;
    }
}

TEST(CullOctree, LeavesNoSurvivorInsideAnotherAcrossSplits)
{
    CSmallRandom random(5);
    std::vector<SCullSphere> vSpheres(1500);
    CCullOctree octree(MakeBox(-5, -5, -5, 5, 5, 5));
    for (SCullSphere& sphere : vSpheres)
    {
        sphere = {.m_vecCentre = RandomPoint(random, 5.0f), .m_fRadius = 0.7f, .m_fDraw = random.NextUnit()};
        octree.Insert(sphere);
    }
    octree.CullOverlaps();

    std::erase_if(vSpheres, [](const SCullSphere& sphere) { return sphere.m_bCulled; });
    EXPECT_GT(vSpheres.size(), 100u);
    for (std::size_t i = 0; i < vSpheres.size(); ++i)
    {
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_GE(Distance(vSpheres[i].m_vecCentre, vSpheres[j].m_vecCentre), 0.7f);
    }
}
