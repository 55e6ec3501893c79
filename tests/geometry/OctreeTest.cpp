/*
 * Checks the skin's ray and closest point queries, the intersection helpers beneath them and the
 * culling octree. Random and grid skins are queried through their octree, and the answers are
 * compared with a plain loop over the triangles or with the skin's own brute force search. Queries
 * take points in world space, while corners are stored relative to the skin's origin, so the brute
 * force side subtracts that origin first. Random input is seeded and hits are counted, so a run is
 * repeatable and cannot pass by missing everything. The culling tests insert spheres, call
 * CullOverlaps once and then read the flags it has set on them.
 */
#include "framework/math/SmallRandom.h"
#include "geometry/CullOctree.h"
#include "support/framework/MathMatchers.h"
#include "support/geometry/TestSkins.h"

#include <optional>
#include <set>
#include <thread>

namespace
{
RylVector3 RandomPoint(CSmallRandom& random, float fReach)
{
    // Elements in braces are evaluated from left to right, so a seed gives the same point with any
    // compiler; function arguments would not promise that.
    return {random.NextRange(-fReach, fReach), random.NextRange(-fReach, fReach), random.NextRange(-fReach, fReach)};
}

CSkin WithOctree(CSkin skin, const RylVector3& vecAnchor)
{
    // The anchor is set before the box is measured, and the box must hold the whole skin before
    // the tree is built from it.
    skin.SetAnchor(vecAnchor, /*bRelative=*/true);
    RylBoundingBox box;
    skin.GrowBox(box);
    skin.BuildOctree(box);
    return skin;
}

// Mostly small triangles, a third of them crowded into a few of the deepest leaves, and some that span many leaves.
CSkin RandomTriangles(std::uint32_t uiSeed, const RylVector3& vecScale, const RylVector3& vecAnchor)
{
    CSmallRandom random(uiSeed);
    std::vector<RylVector3> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int i = 0; i < 900; ++i)
    {
        // Every third centre falls between 0 and 2 on each axis, the others between -10 and 10.
        const RylVector3 vecCentre =
            i % 3 ? RandomPoint(random, 10.0f) : RylVector3(1, 1, 1) + RandomPoint(random, 1.0f);
        for (int nCorner = 0; nCorner < 3; ++nCorner)
        {
            vIndices.push_back(static_cast<std::uint32_t>(vPositions.size()));
            // Every twentieth triangle, 45 in all, has corners up to 9 from its centre on each
            // axis and the rest up to 1. A zero in vecScale flattens the whole skin onto a plane.
            vPositions.push_back(ComponentProduct(vecCentre + RandomPoint(random, i % 20 ? 1.0f : 9.0f), vecScale));
        }
    }
    return WithOctree(MakeSkin(vPositions, vIndices), vecAnchor);
}

// Square grids of both windings in planes that split the octree's boxes, with corners and edges on the other cuts.
CSkin GridsOnTheCuts()
{
    std::vector<RylVector3> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // The grids reach from -10 to 10, so halving that range cuts at 0 and then at 5, just
        // where these planes lie.
        for (const float fPlane : {0.0f, 5.0f})
        {
            const auto uiFirst = static_cast<std::uint32_t>(vPositions.size());
            for (int i = 0; i <= 16; ++i)
            {
                for (int j = 0; j <= 16; ++j)
                {
                    RylVector3 vecCorner;
                    vecCorner[nAxis] = fPlane;
                    // With 17 corners a side at steps of 1.25, the grid lines also fall on the
                    // finer cuts, such as 2.5 and 1.25. Adding 1 and 2 modulo 3 picks the two axes
                    // that span the plane.
                    vecCorner[(nAxis + 1) % 3] = static_cast<float>(i) * 1.25f - 10.0f;
                    vecCorner[(nAxis + 2) % 3] = static_cast<float>(j) * 1.25f - 10.0f;
                    vPositions.push_back(vecCorner);
                }
            }
            for (std::uint32_t i = 0; i < 16; ++i)
            {
                for (std::uint32_t j = 0; j < 16; ++j)
                {
                    // Corners are stored in rows of 17, so a + 1 is the next along j, a + 17 the
                    // next along i and a + 18 the one diagonally across. Swapping the last two
                    // corners of both triangles turns the square over, which the planes at 5 do.
                    const std::uint32_t a = uiFirst + i * 17 + j;
                    const bool bFlip = fPlane != 0.0f;
                    for (const std::uint32_t uiCorner : {a, bFlip ? a + 17 : a + 1, bFlip ? a + 1 : a + 17, a + 1,
                                                         bFlip ? a + 17 : a + 18, bFlip ? a + 18 : a + 17})
                        vIndices.push_back(uiCorner);
                }
            }
        }
    }
    return WithOctree(MakeSkin(vPositions, vIndices), {3.5f, -2.25f, 1.0f});
}

// What the octree must find, from every triangle in list order.
struct SBruteForceHits
{
    std::optional<float> m_fNearest;
    std::set<std::uint32_t> m_setTriangles;
};

SBruteForceHits HitEveryTriangle(const CSkin& skin, const SRay& ray)
{
    SBruteForceHits hits;
    // Steps through the index list, so a triangle is known by the position of its first index, 0,
    // 3, 6 and so on, as in the hits of IntersectRayAll.
    for (std::uint32_t i = 0; i < skin.GetIndexCount(); i += 3)
    {
        // The skin is only shifted, not turned, so moving the ray's origin is enough and the
        // direction stays as it is.
        const auto hit = RayTriangleIntersect(ray.m_vecOrigin - skin.GetOrigin(), ray.m_vecDirection,
                                              skin.GetCorner(i, 0), skin.GetCorner(i, 1), skin.GetCorner(i, 2));
        // The negated comparison drops hits behind the origin and a NaN alike.
        if (!hit || !(hit->t >= 0.0f))
            continue;
        hits.m_setTriangles.insert(i);
        if (!hits.m_fNearest || hit->t < *hits.m_fNearest)
            hits.m_fNearest = hit->t;
    }
    return hits;
}

void ExpectSameHits(const CSkin& skin, const SRay& ray, int& nHits)
{
    const SBruteForceHits expected = HitEveryTriangle(skin, ray);

    SSkinVertex vertex;
    SSkinShapeSample shape;
    float fDistance = -1.0f;
    ASSERT_EQ(skin.IntersectRay(ray, vertex, shape, fDistance), expected.m_fNearest.has_value());
    if (expected.m_fNearest)
    {
        ++nHits;
        // Exact equality is meant: the tree may choose which triangles to test but must reach the
        // same float as testing them all. The position gets a tolerance, as it is reached by
        // another calculation.
        EXPECT_EQ(fDistance, *expected.m_fNearest);
        EXPECT_TRUE(IsNear(vertex.m_vecPosition, ray.PointAt(fDistance), 1e-2f));
    }

    // Sets compare which triangles were hit, without regard to the order or to a triangle that is
    // listed twice.
    std::set<std::uint32_t> setFound;
    std::vector<SRayHit> vHits;
    skin.IntersectRayAll(ray, vHits);
    for (const SRayHit& hit : vHits)
    {
        setFound.insert(hit.m_uiTriangle);
        EXPECT_TRUE(IsNear(hit.m_vecPoint, ray.PointAt(hit.m_fDistance), 1e-2f));
    }
    EXPECT_EQ(setFound, expected.m_setTriangles);
}

void ExpectSameClosestPoint(const CSkin& skin, const RylVector3& vecPoint)
{
    RylVector3 vecClosest, vecExpected;
    float fDistance = 0.0f, fExpected = 0.0f;
    const bool bFound = skin.ClosestPointBruteForce(vecPoint - skin.GetOrigin(), vecExpected, fExpected) >= 0;
    // Only whether something was found is compared, not which triangle, since several can be
    // equally near where they share an edge or a corner.
    ASSERT_EQ(skin.ClosestPoint(vecPoint, vecClosest, fDistance) >= 0, bFound);
    // The nearest of the same candidates, whatever the order of the search.
    EXPECT_EQ(fDistance, fExpected);
    if (bFound)
    {
        EXPECT_NEAR(Distance(vecClosest, vecPoint), fExpected, 1e-3f);
    }
}

// Rays from anywhere, some along the axes or along the cuts, and some aimed at corners of the grids.
SRay RandomRay(CSmallRandom& random, const CSkin& skin)
{
    // A reach of 11 lets some rays start outside the skins, whose centres and grids reach to 10.
    // The direction is not normalized, so distances are multiples of its length.
    SRay ray{skin.GetAnchor() + RandomPoint(random, 11.0f), RandomPoint(random, 2.0f)};
    if (random.Next() % 4 == 0)
    {
        const int nAxis = random.Next() % 3;
        // Puts the origin exactly on a cut at 0 or 5, where it belongs to the boxes on both sides.
        ray.m_vecOrigin[nAxis] = skin.GetAnchor()[nAxis] + (random.Next() % 2 ? 0.0f : 5.0f);
    }
    if (random.Next() % 4 == 0)
    {
        const RylVector3 vecCorner =
            skin.GetCorner(3 * (static_cast<std::uint32_t>(random.Next()) % skin.GetTriangleCount()), 0);
        // The direction is the whole way to the corner, so the ray meets it at distance 1, where
        // several triangles of a grid join.
        ray.m_vecDirection = vecCorner + skin.GetOrigin() - ray.m_vecOrigin;
    }
    // Each component is dropped one time in four, which gives rays parallel to planes or axes and
    // now and then a direction of zero. It comes last, so it also turns aimed rays away from their
    // corner.
    for (int nAxis = 0; nAxis < 3; ++nAxis)
        ray.m_vecDirection[nAxis] *= random.Next() % 4 ? 1.0f : 0.0f;
    return ray;
}
} // namespace

TEST(Octree, AnswersLikeTestingEveryTriangleOnSeveralThreadsAtOnce)
{
    // One skin lies around the origin, one is moved far off so that rounding and the change of
    // space count, one is flattened in z so that its box has no depth, and one lies on the cuts.
    const CSkin aSkins[] = {RandomTriangles(1, {1, 1, 1}, {}), RandomTriangles(2, {1, 1, 1}, {100.1f, -40.3f, 7.7f}),
                            RandomTriangles(3, {1, 1, 0}, {0, 0, 0.3f}), GridsOnTheCuts()};
    const auto Query = [](const CSkin& skin, std::uint32_t uiSeed) {
        CSmallRandom random(uiSeed);
        int nHits = 0;
        for (int i = 0; i < 150; ++i)
        {
            const SRay ray = RandomRay(random, skin);
            ExpectSameHits(skin, ray, nHits);
            ExpectSameClosestPoint(skin, ray.m_vecOrigin);
        }
        EXPECT_GT(nHits, 10);
    };
    for (const CSkin& skin : aSkins)
    {
        // A thread copies its arguments, so std::cref is needed to make both query the very same
        // skin. Each has its own seed and generator, and both are joined at the end of the scope,
        // before the next skin.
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
    // In order: above the face, beyond each of the three corners, then beyond each of the three
    // edges. For the last, (3, 2) exceeds the edge x + y = 2 by 3, so 1.5 comes off each
    // coordinate and leaves (1.5, 0.5).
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
    // The point is below the triangle and sees its back, which does not count, so there is no
    // nearest triangle.
    EXPECT_EQ(skin.ClosestPoint({0.5f, 0.5f, -1}, vecClosest, fDistance), -1);
}

TEST(SkinQueries, RayOptionsNarrowTheSearch)
{
    // Two triangles below the ray's origin, the farther one first; the nearer one's normals lie flat.
    CSkin skin = MakeSkin({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 3, 4, 5});
    for (SSkinVertex& vertex : skin.Vertices().subspan(3))
        vertex.m_vecNormal = c_vecUnitX;

    // The triangles lie at distances 2 and 1 in list order. Stopping early within 3 takes the
    // first, at 2; within 1.5 it must go on to the one at 1. Flat normals have a cosine of 0 with
    // the ray, above -0.5, so the nearer triangle is passed over. Starting at position 9 is past
    // the 6 indices, so nothing is hit and the distance keeps its -1.
    const std::pair<SRayTriangleOptions, float> aCases[] = {{{}, 1.0f},
                                                            {{.m_bStopEarly = true, .m_fStopDistance = 3.0f}, 2.0f},
                                                            {{.m_bStopEarly = true, .m_fStopDistance = 1.5f}, 1.0f},
                                                            {{.m_fMaxCosine = -0.5f}, 2.0f},
                                                            {{.m_uiFirstPosition = 9}, -1.0f}};
    for (const auto& [options, fExpected] : aCases)
    {
        SSkinVertex vertex;
        SSkinShapeSample shape;
        float fDistance = -1.0f;
        const bool bHit =
            skin.IntersectRayTriangles({{0.25f, 0.5f, 2}, -c_vecUnitZ}, vertex, shape, fDistance, options);
        EXPECT_EQ(fDistance, fExpected);
        EXPECT_EQ(vertex.m_vecBaseUv, bHit ? RylVector2(0.25f, 0.5f) : RylVector2());
    }
}

TEST(Intersection, RaySlopesAgreeWithTheSlabTest)
{
    // The textbook test in double: where the ray is within every slab at once.
    const auto SlabEntry = [](const RylVector3& o, const RylVector3& d, const RylBoundingBox& box) {
        double dEntry = -DBL_MAX, dExit = DBL_MAX;
        for (int a = 0; a < 3; ++a)
        {
            if (d[a] == 0.0f)
            {
                // A ray parallel to the slab and outside it can never enter, which an entry after
                // the exit expresses. Inside the slab this axis sets no limit, and skipping it
                // avoids a division by zero.
                if (o[a] < box.m_vecMin[a] || o[a] > box.m_vecMax[a])
                    return std::pair(1.0, -1.0);
                continue;
            }
            const double t0 = (double{box.m_vecMin[a]} - o[a]) / d[a];
            const double t1 = (double{box.m_vecMax[a]} - o[a]) / d[a];
            // Sorting the two crossings serves directions of either sign. The ray is in the box
            // from the last entry to the first exit.
            dEntry = std::max(dEntry, std::min(t0, t1));
            dExit = std::min(dExit, std::max(t0, t1));
        }
        return std::pair(dEntry, dExit);
    };

    CSmallRandom random(3);
    int nHits = 0, nMisses = 0;
    for (int i = 0; i < 5000; ++i)
    {
        const RylBoundingBox box = MakeBox(random.NextRange(-2, 2), random.NextRange(-2, 2), random.NextRange(-2, 2),
                                           random.NextRange(-2, 2), random.NextRange(-2, 2), random.NextRange(-2, 2));
        const RylVector3 o = RandomPoint(random, 4.0f);
        // Half of the rays aim near the box.
        RylVector3 d = RandomPoint(random, 1.0f) + (i % 2 ? box.GetCenter() - o : RylVector3());
        d[random.Next() % 3] *= random.Next() % 3 ? 1.0f : 0.0f;
        if (d.IsZero())
            continue;

        const auto [dEntry, dExit] = SlabEntry(o, d, box);
        // The answer is in doubt where entry and exit nearly meet, or where the exit is close to
        // the ray's start. The pair (1, -1) for a parallel miss has a margin of 1, so those rays
        // are still checked.
        const double dMargin = std::min(std::abs(dExit - dEntry), std::abs(dExit));
        if (dMargin < 1e-3)
            continue; // grazing: rounding may decide either way
        const std::optional<float> fEntry = RayIntersectsBox(PrecomputeRaySlopes(o, d), box);
        // An exit at or after zero is enough, so a ray that starts inside the box hits it with a
        // negative entry.
        const bool bExpected = dEntry <= dExit && dExit >= 0.0;
        ASSERT_EQ(fEntry.has_value(), bExpected) << i;
        if (fEntry)
        {
            EXPECT_NEAR(*fEntry, dEntry, 1e-4) << i;
        }
        ++(bExpected ? nHits : nMisses);
    }
    EXPECT_GT(nHits, 500);
    EXPECT_GT(nMisses, 500);
}

TEST(Intersection, BordersCountAndBackFacesDoNot)
{
    const RylVector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    // (1, 1) lies on the slanted edge and counts as inside. A triangle with two equal corners
    // contains nothing, not even that corner.
    EXPECT_TRUE(PointInTriangle({1, 1, 0}, a, b, c));
    EXPECT_FALSE(PointInTriangle({1.1f, 1, 0}, a, b, c));
    EXPECT_FALSE(PointInTriangle(a, a, a, c));
    EXPECT_FALSE(RayTriangleIntersect({0.5f, 0.5f, -1}, c_vecUnitZ, a, b, c));
    // The box is given by centre and half size. Around (2, 2) it reaches down to (1, 1), which
    // touches the slanted edge; around (2.1, 2.1) it ends at (1.1, 1.1), just beyond it.
    EXPECT_TRUE(TriangleBoxOverlap({2, 2, 0}, {1, 1, 1}, a, b, c));
    EXPECT_FALSE(TriangleBoxOverlap({2.1f, 2.1f, 0}, {1, 1, 1}, a, b, c));

    const RylBoundingBox box = MakeBox(1, 1, 1, 3, 3, 3);
    // The ray starts inside and moves towards smaller x, so it entered through x = 3 at (3 - 2) /
    // -2 = -0.5.
    EXPECT_EQ(RayIntersectsBox(PrecomputeRaySlopes({2, 2, 2}, {-2, 0, 0}), box), -0.5f);
    EXPECT_FALSE(RayIntersectsBox(PrecomputeRaySlopes({0, 0, 2}, {1, 4, 0}), box));
    // Coordinates 0.000005 apart count as equal and the next one decides: with y and z equal the
    // point is not less, while y = 1 against 2 makes it less although its x is larger.
    EXPECT_FALSE(PointLessWithTolerance({1, 2, 3}, {1.000005f, 2, 3}));
    EXPECT_TRUE(PointLessWithTolerance({1.000005f, 1, 3}, {1, 2, 3}));
}

TEST(CullOctree, DecidesAPairByWeightAndDraw)
{
    // The centres are about 1.56 apart, more than both radii together, yet a radius of 1 makes
    // them a pair and 0.8 does not. It is the offset of 0.9 on each axis that matters, not the
    // straight distance.
    const RylVector3 vecNear(0.9f, 0.9f, 0.9f);
    const struct
    {
        SCullSphere m_sFirst;
        // A low draw removes the first sphere and a high one the second, but a large weight
        // removes the first in spite of a high draw. A protected sphere neither goes nor removes
        // the other here, and one that is already culled removes nothing. Spheres with the same
        // centre are left alone.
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

TEST(CullOctree, ASphereThatLosesStillFinishesItsTurn)
{
    // The first sphere loses to the second, then still takes on the third, which is so heavy that it goes.
    SCullSphere aSpheres[] = {{.m_vecCentre = {}, .m_fRadius = 1, .m_fDraw = 0.25f},
                              {.m_vecCentre = {0.5f, 0, 0}, .m_fRadius = 0.01f},
                              {.m_vecCentre = {-0.5f, 0, 0}, .m_fRadius = 0.01f, .m_fWeight = 9}};
    // The second and third spheres are 1 apart with radii of 0.01, so neither reaches the other,
    // and the third can be removed only by the first.
    CCullOctree octree(MakeBox(-2, -2, -2, 2, 2, 2));
    for (SCullSphere& sphere : aSpheres)
        octree.Insert(sphere);
    octree.CullOverlaps();
    EXPECT_TRUE(aSpheres[0].m_bCulled);
    EXPECT_FALSE(aSpheres[1].m_bCulled);
    EXPECT_TRUE(aSpheres[2].m_bCulled);
}

TEST(CullOctree, LeavesNoSurvivorInsideAnotherAcrossSplits)
{
    CSmallRandom random(5);
    // The vector has its full size before the first insert, because the octree sets flags on these
    // very elements and they must not move. Erasing waits until the culling is done for the same
    // reason.
    std::vector<SCullSphere> vSpheres(1500);
    CCullOctree octree(MakeBox(-5, -5, -5, 5, 5, 5));
    for (SCullSphere& sphere : vSpheres)
    {
        sphere = {.m_vecCentre = RandomPoint(random, 5.0f), .m_fRadius = 0.7f, .m_fDraw = random.NextUnit()};
        octree.Insert(sphere);
    }
    octree.CullOverlaps();

    std::erase_if(vSpheres, [](const SCullSphere& sphere) { return sphere.m_bCulled; });
    // Guards against a cull that removes nearly everything, which would let the check of the pairs
    // pass with little to compare.
    EXPECT_GT(vSpheres.size(), 100u);
    for (std::size_t i = 0; i < vSpheres.size(); ++i)
    {
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_GE(Distance(vSpheres[i].m_vecCentre, vSpheres[j].m_vecCentre), 0.7f);
    }
}
