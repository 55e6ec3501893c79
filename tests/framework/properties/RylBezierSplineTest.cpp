/*
 * Checks curves made of Bezier segments in three roles: as a function of X, as a density whose
 * area is divided into equal parts or sampled at random, and as a shape that can be closed into a
 * cycle. Expected positions mostly follow from simple areas, such as x squared for a straight
 * rise. Evaluation and distribution work from tables derived from the control points, so the tests
 * also cover edits, copies and threads that ask for those results at the same time. Random
 * sampling must leave the stream in an exact state, because later draws depend on it.
 */
#include "framework/properties/RylBezierSpline.h"

#include "framework/math/RandomTable.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace
{
using enum ECurvePreset;

RylBezierSpline MakeCurve(std::initializer_list<RylSplineControlPoint> aPoints)
{
    RylBezierSpline cCurve;
    for (const RylSplineControlPoint& sPoint : aPoints)
        cCurve.AddControlPoint(sPoint);
    return cCurve;
}

void ExpectPositions(const std::vector<float>& vActual, const std::vector<float>& vExpected)
{
    // Rounding decides whether the last step falls just short of 1.
    ASSERT_GE(vActual.size(), vExpected.size());
    // One extra entry is allowed: a step that ends just below 1 is kept and followed by the exact
    // 1. Only the final value is compared exactly.
    ASSERT_LE(vActual.size(), vExpected.size() + 1);
    for (size_t i = 0; i < vExpected.size(); ++i)
        EXPECT_NEAR(vActual[i], vExpected[i], 0.004f) << i;
    EXPECT_EQ(vActual.back(), 1.0f);
}

TEST(BezierSpline, EveryPresetEvaluatesToItsDrawnChain)
{
    for (int nPreset = 1; nPreset <= RylBezierSpline::c_nPresetCount; ++nPreset)
    {
        SCOPED_TRACE(nPreset);
        const RylBezierSpline cCurve(static_cast<ECurvePreset>(nPreset));
        for (int i = 0; i <= 50; ++i)
        {
            // PointAt takes the parameter along the curve, not X, so its point is an independent
            // reference. Evaluate has to find the same Y from X within the tolerance of its table.
            const RylSplinePoint sPoint = cCurve.PointAt(static_cast<float>(i) / 50);
            EXPECT_NEAR(cCurve.Evaluate(sPoint.X), sPoint.Y, 0.015f);
        }
        // Outside its range a curve keeps the Y of the nearest end, and a NaN is treated as 0 so
        // that it cannot turn into a table index.
        EXPECT_EQ(cCurve.Evaluate(7.0f), cCurve.GetControlPoints().back().Y);
        EXPECT_EQ(cCurve.Evaluate(-3.0f), cCurve.GetControlPoints().front().Y);
        EXPECT_EQ(cCurve.Evaluate(NAN), cCurve.Evaluate(0.0f));
        EXPECT_EQ(cCurve.IsConstantZero(), nPreset == 2);
    }
}

TEST(BezierSpline, TablesAreStretchedButSimpleShapesStayExact)
{
    EXPECT_NEAR(RylBezierSpline(Rise).Evaluate(0.5f), 0.24975f, 1e-6f);

    // Both handles point along the diagonal, so the curve is a straight line in spite of unequal
    // handle lengths and has to evaluate exactly, even after the distribution has been computed.
    const RylBezierSpline cLine = MakeCurve({{0, 0, 2, 2, 0.3f}, {1, 1, 1, 1, 0.2f}});
    cLine.ComputeDistributionImmediate(0.5f);
    EXPECT_EQ(cLine.Evaluate(0.5f), 0.5f);
    // The second curve is added to the first: 0.25 + 0.25 = 0.5.
    EXPECT_EQ(cLine.Evaluate(0.25f, &cLine), 0.5f);
}

TEST(BezierSpline, AnEditIsSeenAndLeavesCopiesAlone)
{
    RylBezierSpline cCurve = MakeCurve({{0, 0.5f}, {0.5f, 0.5f}});
    // Reading the maximum before the edit matters: a result remembered from the two points would
    // still say 0.5 after the third is added.
    EXPECT_EQ(cCurve.GetMaxY(), 0.5f);
    const RylBezierSpline cCopy = cCurve;
    cCurve.AddControlPoint({1, 2});
    EXPECT_EQ(cCurve.GetMaxY(), 2.0f);
    EXPECT_EQ(cCurve.GetMinY(), 0.5f);
    EXPECT_EQ(cCopy.Evaluate(1.0f), 0.5f);
}

TEST(BezierSpline, BrokenCurvesAnswerFiniteValues)
{
    // An unknown preset and a lone control point both end up equal to the Max preset once copied.
    for (const RylBezierSpline& cCurve : {RylBezierSpline(static_cast<ECurvePreset>(99)), MakeCurve({{0, 0.3f}})})
        EXPECT_EQ(RylBezierSpline(cCurve), RylBezierSpline(Max));

    const RylBezierSpline cEmpty;
    // A curve without any points answers as a constant 1, so half of its area lies at 0.5.
    EXPECT_EQ(cEmpty.Evaluate(0.3f), 1.0f);
    EXPECT_NEAR(cEmpty.ComputeDistributionImmediate(0.5f), 0.5f, 0.002f);
    // Two points at the same X make a segment of zero width, where a division by the width would
    // give infinity or NaN.
    EXPECT_TRUE(std::isfinite(MakeCurve({{0.5f, 0.2f}, {0.5f, 0.7f}}).Evaluate(0.3f)));
}

TEST(BezierSpline, PositionsDivideTheAreaEqually)
{
    std::vector<float> vPositions;
    RylBezierSpline(LinearGrowth).ComputeDistribution(4, vPositions);
    // The area under y = x up to x grows as x squared, so the quarters end at sqrt(0.25) = 0.5,
    // sqrt(0.5) = 0.707 and sqrt(0.75) = 0.866.
    ExpectPositions(vPositions, {0, 0.5f, 0.707f, 0.866f, 1});
    EXPECT_NEAR(RylBezierSpline(LinearGrowth).ComputeDistributionImmediate(0.25f), 0.5f, 0.002f);

    // Growth plus decay is the same height everywhere, which gives even steps.
    const RylBezierSpline cDecay(LinearDecay);
    RylBezierSpline(LinearGrowth).ComputeDistribution(4, vPositions, &cDecay);
    ExpectPositions(vPositions, {0, 0.25f, 0.5f, 0.75f, 1});

    RylBezierSpline(Min).ComputeDistribution(4, vPositions);
    // A curve that is zero throughout has no area to divide, so only the two ends remain.
    // Inverted, it is constant and divides evenly.
    EXPECT_EQ(vPositions, (std::vector<float>{0, 1}));
    RylBezierSpline(Min).ComputeDistribution(4, vPositions, nullptr, /*bInverted=*/true);
    ExpectPositions(vPositions, {0, 0.25f, 0.5f, 0.75f, 1});

    // Below zero a fractional power is no number; that half must count as empty.
    MakeCurve({{0, -1}, {1, 1}}).ComputeDistributionWithPower(2, vPositions, 0.5f);
    // Only x above 0.5 contributes. For the line y = 2x - 1 and the power 0.5 the area grows as
    // (2x - 1) to the power 1.5, so half of it is reached near x = 0.815, within the tolerance.
    ExpectPositions(vPositions, {0, 0.812f, 0.995f});
}

TEST(BezierSpline, ACurveLoweredByAnotherStillSpreadsOverItsWholeWidth)
{
    const RylBezierSpline cFlat(Max);
    // The sum is 1 - 0.5 = 0.5 everywhere, so each position must equal its fraction. The negative
    // curve must not be cut off at zero before the addition, and the last fraction tries the very
    // end of the table.
    const RylBezierSpline cLowering = MakeCurve({{0, -0.5f}, {1, -0.5f}});
    for (const float fFraction : {0.25f, 0.75f, 0.9999999f})
        EXPECT_NEAR(cLowering.ComputeDistributionImmediate(fFraction, &cFlat), fFraction, 0.002f);
}

TEST(BezierSpline, RandomSamplesFollowTheArea)
{
    CRandomStream cStream(5);
    RylSplinePoint sSample;
    EXPECT_FALSE(RylBezierSpline(Min).RandomDistributionSample(cStream, sSample));
    // A failed sample must not consume a draw, or the random choices that follow would shift.
    EXPECT_EQ(cStream, CRandomStream(5));

    const RylBezierSpline cCurve(LinearGrowth);
    for (int i = 0; i < 50; ++i)
    {
        // Drawing from a copy reveals the next number without advancing the stream. As the area is
        // x squared, the sample must lie at the square root of that number.
        const float fDraw = CRandomStream(cStream).Draw();
        ASSERT_TRUE(cCurve.RandomDistributionSample(cStream, sSample));
        EXPECT_NEAR(sSample.X, std::sqrt(fDraw), 0.002f);
    }
}

// Placing children searches for the position that the walk of RandomDistributionSample finds; any difference would
// move children of stored models.
TEST(BezierSpline, SearchedPositionsAreThoseOfTheWalk)
{
    std::vector<RylBezierSpline> vCurves;
    for (int nPreset = 1; nPreset <= RylBezierSpline::c_nPresetCount; ++nPreset)
        vCurves.emplace_back(static_cast<ECurvePreset>(nPreset));
    vCurves.push_back(MakeCurve({{0, 0}, {0.4f, 0}, {0.5f, 3}, {0.6f, 0}, {1, 0}}));             // zero around a peak
    vCurves.push_back(MakeCurve({{0, 1e-6f}, {0.5f, 200}, {1, 1e-6f}}));                         // tiny against huge
    vCurves.push_back(MakeCurve({{0, -0.5f}, {0.3f, 1}, {0.7f, -1}, {1, 0.5f}}));                // partly below zero
    vCurves.push_back(MakeCurve({{0, 0.3f, 1, 4, 0.2f}, {0.7f, 0.9f, 1, -3, 0.2f}, {1, 0.1f}})); // bent handles

    for (size_t nCurve = 0; nCurve < vCurves.size(); ++nCurve)
    {
        SCOPED_TRACE(nCurve);
        CRandomStream cWalked(7);
        CRandomStream cSearched(7);
        // As many samples as the table has entries take the streams through a full turn of it,
        // provided that each sample uses one draw.
        for (uint32_t i = 0; i < c_uiRandomTableSize; ++i)
        {
            RylSplinePoint sSample;
            // The marker -1 shows whether a failed search leaves the output alone.
            float fPosition = -1.0f;
            const bool bWalked = vCurves[nCurve].RandomDistributionSample(cWalked, sSample);
            ASSERT_EQ(vCurves[nCurve].DrawDistributionPosition(cSearched, fPosition), bWalked) << i;
            ASSERT_EQ(fPosition, bWalked ? sSample.X : -1.0f) << i;
            ASSERT_EQ(cSearched, cWalked);
        }
    }

    CRandomStream cStream(3);
    float fPosition = 0.25f;
    EXPECT_FALSE(RylBezierSpline(Min).DrawDistributionPosition(cStream, fPosition));
    EXPECT_EQ(fPosition, 0.25f);
    EXPECT_EQ(cStream, CRandomStream(3));
}

TEST(BezierSpline, FindXInvertsARisingCurve)
{
    const RylBezierSpline cCurve(SCurve);
    for (const float fY : {0.1f, 0.5f, 0.9f})
        EXPECT_NEAR(cCurve.Evaluate(cCurve.FindX(fY)), fY, 1e-4f);
    // A Y below the curve gives the left end. A Y above it gives 2, outside the width of 0 to 1,
    // so callers cannot take every result for a position on the curve.
    EXPECT_EQ(cCurve.FindX(-1.0f), 0.0f);
    EXPECT_EQ(cCurve.FindX(2.0f), 2.0f);
}

TEST(BezierSpline, MakeCyclicalMovesTheEndThatDoesNotFoldTheCurve)
{
    RylBezierSpline cLine(LinearGrowth);
    EXPECT_TRUE(cLine.MakeCyclical());
    // The line from 0 to 1 is closed by lowering its last point to the first, which leaves zero
    // everywhere.
    EXPECT_TRUE(cLine.IsConstantZero());

    // The first point's long handle does not fit into the last segment.
    RylBezierSpline cCurve = MakeCurve({{0, 0, 1, 0, 0.6f}, {0.9f, 0.5f, 1, 0, 0.01f}, {1, 1, 1, 0, 0.01f}});
    EXPECT_TRUE(cCurve.MakeCyclical());
    // Here the first point is the one that moved, up to the Y of the last.
    EXPECT_EQ(cCurve.Evaluate(0.0f), 1.0f);

    RylBezierSpline cFolded = MakeCurve({{0, 0, 1, 0, 3}, {1, 1, 1, 0, 3}});
    const RylBezierSpline cBefore = cFolded;
    // With handles of length 3 on a segment of width 1 neither end can be moved, so the call must
    // fail and leave the points as they were.
    EXPECT_FALSE(cFolded.MakeCyclical());
    EXPECT_EQ(cFolded, cBefore);
}

TEST(BezierSpline, ThreadsThatRaceForTheTableAgree)
{
    const auto MakeFresh = [] { return MakeCurve({{0, 0.2f, 1, 1, 0.3f}, {1, 0.7f, 1, 0, 0.4f}}); };
    const auto Read = [](const RylBezierSpline& cCurve) {
        // Copying while other threads may still be computing is part of the race, as the copy
        // reads the same shared state.
        return cCurve.ComputeDistributionImmediate(0.3f) + RylBezierSpline(cCurve).Evaluate(0.6f);
    };
    for (int nRound = 0; nRound < 20; ++nRound)
    {
        // Each round needs a new curve: once its table exists, later readers no longer compete to
        // build it.
        const RylBezierSpline cShared = MakeFresh();
        std::vector<float> vResults(4);
        {
            // The inner scope joins the threads in the destructor of jthread, so the results are
            // complete before they are counted.
            std::vector<std::jthread> vThreads;
            for (float& fResult : vResults)
                vThreads.emplace_back([&] { fResult = Read(cShared); });
        }
        // The reference comes from a fresh curve read by a single thread and is compared exactly,
        // so a half-built table would show as a different sum.
        EXPECT_EQ(std::ranges::count(vResults, Read(MakeFresh())), 4);
    }
}
} // namespace
