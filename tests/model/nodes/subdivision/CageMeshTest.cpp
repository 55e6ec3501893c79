// Welding, relaxing, subdividing and cutting cages that are made by hand.
#include "model/nodes/subdivision/CageNode.h"
#include "model/nodes/subdivision/CatmullClark.h"
#include "model/nodes/subdivision/Junction.h"

#include <gtest/gtest.h>

namespace
{
// The order of the corners decides which way the polygon faces, so callers list them
// counter-clockwise as seen from the front.
SCagePolygon MakeFace(const std::array<RylVector3, 4>& avecCorners)
{
    SCagePolygon face;
    face.m_bTubePolygon = true;
    for (int k = 0; k < 4; ++k)
        face.m_asCorners[k].m_vecPosition = avecCorners[k];
    return face;
}

// Corner 0 is at (x, y) and the rest follow counter-clockwise, so the square faces +z. Tests rely
// on this numbering to find the corner that lies on a shared point.
SCagePolygon MakeSquare(float x, float y)
{
    return MakeFace({{{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}});
}

// WeldCage gets pointers into vFaces, which outlives the call. The weight curve passes weights
// through unchanged, so a test's relax weights count as written.
SQuadMesh Weld(const std::vector<SCagePolygon>& vFaces, float fRelax = 0.0f)
{
    std::vector<const SCagePolygon*> vPointers;
    for (const SCagePolygon& face : vFaces)
        vPointers.push_back(&face);
    return WeldCage(vPointers, {fRelax, [](float fWeight) { return fWeight; }});
}

// A piece of tube, unrolled into the plane y = 1: 9 by 9 unit squares that face +y, with a square's middle at z = 0.
SBranchCage MakeWall()
{
    constexpr int c_nSide = 10;
    SBranchCage cage;
    // x falls from 4.5 to -4.5 along a row and z rises from row to row. Ten vertices a side give
    // nine squares, and the middle one, face 40, is centred on x = 0, z = 0.
    for (int i = 0; i < c_nSide * c_nSide; ++i)
        cage.m_vRingVertices.emplace_back().m_vecPosition = {4.5f - static_cast<float>(i % c_nSide), 1.0f,
                                                             static_cast<float>(i / c_nSide) - 4.5f};
    for (int i = 0; i < c_nSide * (c_nSide - 1); ++i)
    {
        // The last vertex of a row has no neighbour at i + 1; a face begun there would wrap round
        // to the next row.
        if (i % c_nSide == c_nSide - 1)
            continue;
        // This order makes the face look towards +y. For i = 0 the first edge runs along +x and
        // the second along -z, whose cross product is +y.
        const SQuadFace quad = {i + c_nSide + 1, i + c_nSide, i, i + 1};
        const auto At = [&](int k) { return cage.m_vRingVertices[quad[k]].m_vecPosition; };
        cage.m_vCageFaces.push_back(MakeFace({At(0), At(1), At(2), At(3)}));
        cage.m_vCageFaceMarks.push_back(quad);
    }
    BuildFaceRuns(cage);
    return cage;
}

// The start lies at y = 0, one unit under the wall, so a successful cut has to find the wall and
// move the start onto it.
SJunction Request(float x, float fRadius)
{
    SJunction junction;
    junction.m_vecStartPos = {x, 0.0f, 0.0f};
    junction.m_fRadius = fRadius;
    return junction;
}

// A cut polygon stays in the list with m_bPresent off, so the indices of the others hold.
long CountCut(const SBranchCage& cage)
{
    return std::ranges::count(cage.m_vCageFaces, false, &SCagePolygon::m_bPresent);
}
} // namespace

TEST(WeldedCage, JoinsCornersWithinTheToleranceWhereverTheyLie)
{
    // Steps of a third of the tolerance carry the edge across a border of the search grid.
    for (int i = 0; i < 400; ++i)
    {
        const float x = static_cast<float>(i) * 3e-6f;
        // The facing edges are about 0.7e-5 apart here and share two vertices, 4 + 4 - 2 = 6. At
        // 2e-5 in the next line nothing joins and all 8 remain.
        EXPECT_EQ(Weld({MakeSquare(x - 1, 0), MakeSquare(x + 0.5e-5f, 0.5e-5f)}).m_vPositions.size(), 6u) << i;
        EXPECT_EQ(Weld({MakeSquare(x - 1, 0), MakeSquare(x + 2e-5f, 0)}).m_vPositions.size(), 8u) << i;
    }
}

TEST(WeldedCage, SmoothsThenRelaxesThenDisplaces)
{
    // The four squares meet at the origin, and it is corner k of square k. That is why the loop
    // below indexes both with k.
    std::vector<SCagePolygon> vFaces = {MakeSquare(0, 0), MakeSquare(-1, 0), MakeSquare(-1, -1), MakeSquare(0, -1)};
    for (int k = 0; k < 4; ++k)
        vFaces[k].m_asCorners[k].m_fRelaxWeight = 5.0f;
    vFaces[0].m_asCorners[0].m_vecPreRelaxOffset = {0, 0, 8};  // the mean leaves out corners without one
    vFaces[1].m_asCorners[1].m_vecPostRelaxOffset = {0, 0, 4}; // the mean is over all four

    // The offset before relaxing is 8, from the one corner that has it, and the one after is 4 / 4
    // = 1, together 9.
    EXPECT_EQ(Weld(vFaces).m_vPositions[0], RylVector3(0, 0, 9));
    const SQuadMesh relaxed = Weld(vFaces, 0.5f);
    // Relaxing by a half draws the 8 towards the flat neighbours until 8 / 1024 is left, as ten
    // halvings would. The later offset of 1 is added after that and keeps its full size.
    EXPECT_EQ(relaxed.m_vPositions[0], RylVector3(0, 0, 1 + 8.0f / 1024));
    EXPECT_EQ(relaxed.m_vPositions[1], RylVector3(1, 0, 0));
}

TEST(WeldedCage, FindsQuadsThatCannotBeSubdivided)
{
    // It lies beside the first square but is wound the other way, so both run along the shared
    // edge in the same direction.
    const SCagePolygon flipped = MakeFace({{{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}});
    const SCagePolygon collapsed = MakeFace({{{5, 0, 0}, {5, 0, 0}, {6, 1, 0}, {5, 1, 0}}});
    const SCagePolygon folded = MakeFace({{{5, 0, 0}, {6, 0, 0}, {5, 0, 0}, {5, 1, 0}}});
    EXPECT_EQ(FindFirstConflict(Weld({MakeSquare(0, 0), MakeSquare(1, 0)})), std::nullopt);
    // The bad quad is second in the list, hence index 1. The first case is a plain duplicate of
    // the square before it.
    for (const SCagePolygon& bad : {MakeSquare(0, 0), flipped, collapsed, folded})
        EXPECT_EQ(FindFirstConflict(Weld({MakeSquare(0, 0), bad, MakeSquare(0, 1)})), 1u);
}

// Away from its corners, a regular grid is subdivided into a finer one.
TEST(CatmullClark, RefinedQuadsLieWhereTheirNumbersSay)
{
    std::vector<SCagePolygon> vFaces;
    for (int i = 0; i < 25; ++i)
        vFaces.push_back(MakeSquare(static_cast<float>(i % 5 - 2), static_cast<float>(i / 5 - 2)));
    const SQuadMesh refined = SubdivideCatmullClark(Weld(vFaces), 3);

    ASSERT_EQ(refined.GetQuadCount(), 25u * 64);
    // Level 3 makes 4^3 = 64 quads of each square and keeps them together, so these belong to
    // square 12. It spans 0 to 1 in x and y, which lets the located place be compared directly.
    for (size_t uiQuad = 12 * 64; uiQuad < 13 * 64; ++uiQuad)
    {
        for (int k = 0; k < 4; ++k)
        {
            const RylVector2 vecPlace = LocateRefinedQuad(uiQuad, 3)[k];
            EXPECT_LT(Distance(refined.m_vPositions[refined.GetQuad(uiQuad)[k]], {vecPlace.x, vecPlace.y, 0}), 1e-5f);
        }
    }
}

TEST(CatmullClark, TheLevelIsLoweredToWhatMemoryAllows)
{
    EXPECT_EQ(LimitSubdivisionLevel(1000, 3), 3);
    // 1000 quads make 256,000 at level 4 but 1,024,000 at level 5, which is too many. A cage that
    // is over the limit by itself still gets level 0.
    EXPECT_EQ(LimitSubdivisionLevel(1000, 12), 4);
    EXPECT_EQ(LimitSubdivisionLevel(1000, -1), 0);
    EXPECT_EQ(LimitSubdivisionLevel(2 * c_uiMostRefinedQuads, 1), 0);
}

TEST(Junction, TheHoleGrowsWithTheRadiusAndSpreadsOneWay)
{
    struct SCase
    {
        float m_fRadius, m_fUpper, m_fLower;
        long m_nFaces;
        size_t m_uiLoop;
        float m_fMiddle;
    };
    // A radius of 0.6 passes the middle square's sides at 0.5 and takes a plus of 5 faces; 0.8
    // also passes its corners at 0.71 and takes all 9. With a spread of 1 the hole covers two
    // squares, and the mean height of its rim moves by half a unit.
    for (const SCase& c : {SCase{0.01f, 0, 0, 1, 4, 0},
                           {0.6f, 0, 0, 5, 12, 0},
                           {0.8f, 0, 0, 9, 12, 0},
                           {0.3f, 1, 0, 2, 6, 0.5f},
                           {0.3f, 0, 1, 2, 6, -0.5f}})
    {
        SBranchCage cage = MakeWall();
        SJunction junction = Request(0.0f, c.m_fRadius);
        junction.m_fUpperSpread = c.m_fUpper;
        junction.m_fLowerSpread = c.m_fLower;
        ASSERT_TRUE(CutJunctionHole(cage, junction));
        EXPECT_EQ(junction.m_vecStartPos, RylVector3(0, 1, 0));
        EXPECT_EQ(CountCut(cage), c.m_nFaces);
        ASSERT_EQ(junction.m_vJoinVertices.size(), c.m_uiLoop);
        EXPECT_GT(junction.m_vJoinVertices.front().m_vecPosition.x, 0.0f);

        float fSum = 0.0f;
        for (const SCageVertex& vertex : junction.m_vJoinVertices)
            fSum += vertex.m_vecPosition.z;
        EXPECT_EQ(fSum / static_cast<float>(c.m_uiLoop), c.m_fMiddle);
    }
}

TEST(Junction, ARefusalCutsNothing)
{
    SBranchCage cage = MakeWall();
    SJunction junction = Request(0.0f, 0.8f);
    ASSERT_TRUE(CutJunctionHole(cage, junction));
    for (const float x : {/*overlaps*/ 2.0f, /*aims at the hole*/ 0.0f, /*misses*/ 20.0f})
    {
        // The first hole reaches x = 1.5, and a hole around x = 2 would need squares from it. The
        // junction is reused on purpose: a refusal must also empty the join lists that the
        // successful cut filled.
        junction.m_vecStartPos = {x, 0.0f, 0.0f};
        EXPECT_FALSE(CutJunctionHole(cage, junction)) << x;
        EXPECT_TRUE(junction.m_vJoinVertices.empty() && junction.m_vJoinFaces.empty());
        EXPECT_EQ(CountCut(cage), 9);
    }

    // Polygons that face away stay: one within the hole makes a second rim, and two at a corner pinch the first.
    for (const std::vector<int>& vTurnedAway : {std::vector{41}, {41, 49}})
    {
        cage = MakeWall();
        // Reversing the corners turns a face towards -y. Face 41 lies beside the middle one and 49
        // above it, so the two touch only at the corner x = -0.5, z = 0.5.
        for (const int nFace : vTurnedAway)
            std::ranges::reverse(cage.m_vCageFaces[nFace].m_asCorners);
        junction = Request(0.0f, vTurnedAway.size() == 1 ? 2.4f : 1.55f);
        EXPECT_FALSE(CutJunctionHole(cage, junction));
        EXPECT_EQ(CountCut(cage), 0);
    }
}
