/*
 * Checks two ways of cutting polygons into triangles: CTriangulator, which is fed corner by
 * corner, and TriangulatePolygon2D, which works on a whole outline and can insert a point. Both
 * run over the same concave outlines and are judged by area. Gaps make the sum of the triangles
 * too small and overlaps make it too large, so no particular choice of diagonals is expected.
 */
#include "geometry/Triangulate.h"

#include "framework/math/SmallRandom.h"
#include "geometry/Polygon2D.h"

#include <gtest/gtest.h>

namespace
{
using SOutline = std::vector<RylVector2>;

// Sums the cross products of neighbouring corners, the last one paired with the first. The
// absolute value makes the winding irrelevant.
double OutlineArea(const SOutline& vOutline)
{
    double dArea = 0.0;
    for (std::size_t i = 0; i < vOutline.size(); ++i)
        dArea += Cross(vOutline[i], vOutline[(i + 1) % vOutline.size()]) / 2.0;
    return std::abs(dArea);
}

// Unsigned, so that overlapping or inverted triangles show as too much area.
double TriangleArea(const SOutline& vPoints, const std::vector<std::uint32_t>& vTriangles)
{
    // Points are read with at(), which throws on an index out of range and so fails the test.
    double dArea = 0.0;
    for (std::size_t i = 0; i < vTriangles.size(); i += 3)
        dArea += OutlineArea({vPoints.at(vTriangles[i]), vPoints.at(vTriangles[i + 1]), vPoints.at(vTriangles[i + 2])});
    return dArea;
}

// Corners at random distances around the origin; a step of 2 makes the outline cross itself.
SOutline Star(int nCorners, float fMinRadius, std::uint32_t uiSeed, int nStep = 1)
{
    CSmallRandom random(uiSeed);
    SOutline vOutline;
    for (int i = 0; i < nCorners; ++i)
    {
        // With five corners, a step of 2 visits the directions 0, 2, 4, 1, 3 and draws a
        // five-pointed star.
        const float fAngle = c_fTwoPi * static_cast<float>(i * nStep) / static_cast<float>(nCorners);
        vOutline.push_back(RylVector2(std::cos(fAngle), std::sin(fAngle)) * random.NextRange(fMinRadius, 1.0f));
    }
    return vOutline;
}

// Reset lets one triangulator serve many outlines. The points are read back from it, not taken
// from the outline, because the indices may name crossings that it added.
double Tessellate(CTriangulator& triangulator, const SOutline& vOutline)
{
    triangulator.Reset();
    triangulator.BeginPolygon();
    triangulator.BeginContour();
    for (const RylVector2& vecCorner : vOutline)
        triangulator.AddVertex(vecCorner.x, vecCorner.y, 0.0);
    triangulator.EndContour();
    triangulator.EndPolygon();

    SOutline vPoints;
    for (const CTriangulator::SVertex& vertex : triangulator.GetVertices())
        vPoints.emplace_back(static_cast<float>(vertex[0]), static_cast<float>(vertex[1]));
    return TriangleArea(vPoints, triangulator.GetTriangles());
}

std::vector<SOutline> ConcaveOutlines()
{
    std::vector<SOutline> vOutlines = {
        // A comb with many corners on the same lines.
        {{-1, -1}, {0, -1}, {4, -1}, {4, 3}, {3, 3}, {3, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 0}, {0, 1}, {0, 3}, {-1, 3}},
        // A spike that reaches across the shortest diagonal.
        {{-1, -0.5f}, {0, -9}, {1, -0.5f}, {9, 5}, {0.6f, 9}, {0.3f, -2}, {0.2f, 9}, {-9, 9}},
        // Repeated corners, and coordinates far from the origin.
        {{-1, -1}, {-1, -1}, {2000, -1}, {2000, 1}, {2000, 1}, {1, 0.5f}, {-1, 1}, {-1, -1}}};
    for (std::uint32_t uiSeed = 0; uiSeed < 30; ++uiSeed)
        vOutlines.push_back(Star(5 + static_cast<int>(uiSeed), 0.1f, uiSeed));
    return vOutlines;
}
} // namespace

TEST(Triangulator, KeepsTheAreaOfConcaveOutlinesOfAnySize)
{
    std::vector<SOutline> vOutlines = ConcaveOutlines();
    vOutlines.push_back(Star(2500, 0.5f, 1));
    CTriangulator triangulator;
    // Compared as a ratio, so the tolerance means the same for small and large outlines.
    for (const SOutline& vOutline : vOutlines)
        EXPECT_NEAR(Tessellate(triangulator, vOutline) / OutlineArea(vOutline), 1.0, 1e-4);
}

TEST(Triangulator, AddsCrossingsAndKeepsOddRegions)
{
    CTriangulator triangulator;
    // Equal radii put the corners on the unit circle. The middle pentagon is wound twice, which is
    // even, so it stays empty. The five crossings join the five corners to make ten vertices.
    EXPECT_NEAR(Tessellate(triangulator, Star(5, 1.0f, 0, /*nStep=*/2)), 0.7757, 1e-3); // the five tips
    EXPECT_EQ(triangulator.GetVertices().size(), 10u);
}

TEST(Triangulator, NamesCoincidingCornersByTheLastOfThem)
{
    CTriangulator triangulator;
    EXPECT_NEAR(Tessellate(triangulator, {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}), 4.0, 1e-6);
    const std::vector<std::uint32_t>& vTriangles = triangulator.GetTriangles();
    EXPECT_EQ(std::ranges::count(vTriangles, 1u), 0);
    EXPECT_GT(std::ranges::count(vTriangles, 2u), 0);
    EXPECT_TRUE(std::ranges::all_of(vTriangles, [](std::uint32_t ui) { return ui < 5; }));
}

TEST(Polygon2D, KeepsTheAreaOfConcaveOutlinesInBothWindings)
{
    for (SOutline vOutline : ConcaveOutlines())
    {
        // Reversing on each pass gives both windings without an inserted point (0, 1) and then
        // both with one (2, 3).
        for (const int nVariant : {0, 1, 2, 3})
        {
            std::ranges::reverse(vOutline);
            const bool bInsert = nVariant >= 2;
            SOutline vResult = vOutline;
            std::vector<std::uint32_t> vTriangles;
            TriangulatePolygon2D(vResult, vTriangles, bInsert, {0.0f, 0.0f});

            EXPECT_EQ(vResult.size(), vOutline.size() + bInsert);
            // An outline of n corners gives n - 2 triangles, and an inner point adds two: five
            // corners make 3, or 5 with the point.
            EXPECT_EQ(vTriangles.size() / 3, vResult.size() - 2 + bInsert);
            EXPECT_NEAR(TriangleArea(vResult, vTriangles) / OutlineArea(vOutline), 1.0, 1e-4);
        }
    }
}

TEST(Polygon2D, InsertsBesideTheNearestCornerAndOnlyInside)
{
    SOutline vSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::uint32_t> vTriangles;
    // Outside the square, so nothing is inserted.
    TriangulatePolygon2D(vSquare, vTriangles, true, {-0.5f, 0.0f});
    EXPECT_EQ(vSquare.size(), 4u);

    TriangulatePolygon2D(vSquare, vTriangles, true, {0.25f, 0.5f});
    // Both left corners are equally near; the point goes in before the first, which moves the old
    // corners up by one. The first triangle thus joins old corners 3 and 0 to the new point.
    EXPECT_EQ(vSquare[0], RylVector2(0.25f, 0.5f));
    vTriangles.resize(3);
    EXPECT_EQ(vTriangles, (std::vector<std::uint32_t>{4, 1, 0}));

    SOutline vLine = {{0, 0}, {1, 0}};
    // Two corners enclose nothing, and the triangles left from the previous call must be cleared.
    TriangulatePolygon2D(vLine, vTriangles, true, {0.5f, 0.0f});
    EXPECT_TRUE(vTriangles.empty());
}

TEST(Polygon2D, SegmentsThatTouchIntersect)
{
    // Overlapping on one line and sharing an end both count; lying on one line with a gap does
    // not.
    EXPECT_TRUE(SegmentsIntersect2D({0, 0}, {2, 0}, {1, 0}, {3, 0}));
    EXPECT_TRUE(SegmentsIntersect2D({0, 0}, {1, 0}, {1, 0}, {1, 1}));
    EXPECT_FALSE(SegmentsIntersect2D({0, 0}, {1, 0}, {2, 0}, {3, 0}));
}
