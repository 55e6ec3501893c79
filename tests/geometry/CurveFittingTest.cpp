/*
 * Checks the curve fitting functions on strokes sampled from small shape functions: resampling by
 * length, simplification into a Bezier path, and sampling of such a path. A simplified path keeps
 * an anchor at every third point with two handles between neighbours, so n anchors give 3n - 2
 * points, and the expectations index the path by that rule. Resampling and path sampling are each
 * called once with the same vector as input and output.
 */
#include "geometry/CurveFitting.h"

#include "support/framework/MathMatchers.h"

namespace
{
using SPolyline = std::vector<RylVector3>;

SPolyline Stroke(int nPoints, const std::function<RylVector3(float)>& shape)
{
    SPolyline vPoints;
    for (int i = 0; i < nPoints; ++i)
        vPoints.push_back(shape(static_cast<float>(i)));
    return vPoints;
}

float DistanceToPolyline(const RylVector3& vecPoint, const SPolyline& vLine)
{
    float fNearest = FLT_MAX;
    RylVector3 vecClosest;
    // Segments start at the second point, so a line of fewer than two points has none and gives
    // FLT_MAX.
    for (std::size_t i = 1; i < vLine.size(); ++i)
        fNearest = std::min(fNearest, ClosestPointOnSegment(vecPoint, vLine[i - 1], vLine[i], vecClosest));
    return fNearest;
}
} // namespace

TEST(CurveFitting, ResamplesEvenlyInPlace)
{
    // The repeated point makes a segment of zero length, which must not disturb the spacing: a
    // length of 3 over 6 intervals puts the samples 0.5 apart.
    SPolyline vPoints = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(ResamplePolylineByLength(vPoints, vPoints, 7), 3.0f);
    ASSERT_EQ(vPoints.size(), 7u);
    for (std::size_t i = 0; i < vPoints.size(); ++i)
        EXPECT_TRUE(IsNear(vPoints[i], {0.5f * static_cast<float>(i), 0, 0}));
}

TEST(CurveFitting, FillsLongGapsOfAStraightStrokeAndCanStartUpright)
{
    SPolyline vPath;
    std::vector<int> vAnchors;
    SimplifyPolylineByCurvature(Stroke(50, [](float t) { return c_vecUnitX * t; }), vPath, vAnchors, 0.0f,
                                EHandleStyle::Corner, /*bVerticalStart=*/true);
    // Anchors are indices into the stroke. A straight line has no bend to anchor, so the inner
    // ones come from filling the gap between the ends.
    EXPECT_EQ(vAnchors, (std::vector{0, 16, 32, 49}));
    ASSERT_EQ(vPath.size(), 10u);
    // Handles lie a third of the span from their anchor. The first span is 16 long, so the upright
    // start handle is 16/3 up, while the second still lies on the line at 16 - 16/3 = 32/3.
    EXPECT_TRUE(IsNear(vPath[1], {0, 0, 16.0f / 3}, 1e-3f));
    EXPECT_TRUE(IsNear(vPath[2], {32.0f / 3, 0, 0}, 1e-3f));
}

TEST(CurveFitting, AnchorsACornerWithTheHandlesOfEachStyle)
{
    const SPolyline vStroke =
        Stroke(31, [](float t) { return RylVector3(std::min(t, 12.0f), std::max(t - 12, 0.0f), 0); });
    const RylVector3 vecDiagonal = Normalized(RylVector3(1, 1, 0));
    // The arms are 12 and 18 long, so a third of each gives handles of 4 and 6. Corner keeps the
    // direction of each arm, Linear turns both handles to the shared diagonal, and Smooth also
    // gives both the shorter length.
    const std::tuple<EHandleStyle, RylVector3, RylVector3> aCases[] = {
        {EHandleStyle::Corner, c_vecUnitX * 4, c_vecUnitY * 6},
        {EHandleStyle::Linear, vecDiagonal * 4, vecDiagonal * 6},
        {EHandleStyle::Smooth, vecDiagonal * 4, vecDiagonal * 4}};
    for (const auto& [eStyle, vecIn, vecOut] : aCases)
    {
        SPolyline vPath;
        std::vector<int> vAnchors;
        SimplifyPolylineByCurvature(vStroke, vPath, vAnchors, 0.6f, eStyle, false);
        ASSERT_EQ(vAnchors, (std::vector{0, 12, 30}));
        EXPECT_TRUE(IsNear(vPath[3] - vPath[2], vecIn, 1e-3f));
        EXPECT_TRUE(IsNear(vPath[4] - vPath[3], vecOut, 1e-3f));
    }
}

TEST(CurveFitting, FittedPathFollowsAHelix)
{
    const SPolyline vStroke =
        Stroke(200, [](float t) { return RylVector3(std::cos(t / 15), std::sin(t / 15), t / 50); });
    SPolyline vPath;
    std::vector<int> vAnchors;
    SimplifyPolylineByCurvature(vStroke, vPath, vAnchors, 1.0f, EHandleStyle::Linear, false);
    EXPECT_LT(vAnchors.size(), 40u);

    SampleBezierPath(vPath, 100, vPath);
    // The ends are compared exactly, while the points between may stray a little from the stroke.
    EXPECT_EQ(vPath.front(), vStroke.front());
    EXPECT_EQ(vPath.back(), vStroke.back());
    for (const RylVector3& vecPoint : vPath)
        EXPECT_LT(DistanceToPolyline(vecPoint, vStroke), 0.06f);
}

TEST(CurveFitting, DegenerateInputsGiveFinitePoints)
{
    const auto ExpectFinite = [](const SPolyline& vPoints) {
        EXPECT_TRUE(std::ranges::all_of(vPoints, &RylVector3::IsFinite));
    };
    for (const int nPoints : {0, 1, 2, 5, 40})
    {
        for (const float fStep : {0.0f, 1.0f})
        {
            // A step of zero puts all points at the origin, so every length and direction in the
            // stroke vanishes.
            const SPolyline vStroke = Stroke(nPoints, [&](float t) { return RylVector3(t, std::sin(t), 1) * fStep; });
            SPolyline vResult;
            for (const int nCount : {-2, 0, 1, 6})
            {
                ResamplePolylineByLength(vStroke, vResult, nCount);
                ExpectFinite(vResult);
                SampleBezierPath(vStroke, nCount, vResult);
                ExpectFinite(vResult);
            }
            for (const float fFit : {-1.0f, 1e-30f, 1.0f, 1e30f})
            {
                std::vector<int> vAnchors;
                SimplifyPolylineByCurvature(vStroke, vResult, vAnchors, fFit, EHandleStyle::Smooth, true);
                ExpectFinite(vResult);
                EXPECT_EQ(vResult.size(), nPoints < 2 ? 0 : 3 * vAnchors.size() - 2);
            }
        }
    }
}
