/*
 * Turns a Bezier curve into a fixed table of y values over evenly spaced x. The constructor
 * samples points along the curve, finds for each inner entry the neighbouring samples that enclose
 * its x and interpolates between them. Area, range and running sums are then derived from the
 * finished entries, so they must come last.
 */
#include "framework/properties/CurveTable.h"

#include "framework/properties/RylBezierSpline.h"

#include <algorithm>
#include <cmath>

namespace
{
using TSamples = std::array<RylSplinePoint, SCurveTable::c_nSize>;

// The next pair of neighbouring samples that encloses x; the pair found last when there is none.
int FindEnclosingPair(const TSamples& asSamples, int nLastFound, float fX)
{
    // GetX(j) rises with j, so the search resumes at the last pair instead of starting over.
    for (int k = nLastFound; k < SCurveTable::c_nLast; ++k)
    {
        if (asSamples[k].X <= fX && fX < asSamples[k + 1].X)
            return k;
    }
    return nLastFound;
}

float InterpolateAt(const RylSplinePoint& sLeft, const RylSplinePoint& sRight, float fX)
{
    const float fWidth = sRight.X - sLeft.X;
    return fWidth == 0.0f ? sLeft.Y : sLeft.Y + (fX - sLeft.X) / fWidth * (sRight.Y - sLeft.Y);
}
} // namespace

SCurveTable::SCurveTable(const RylBezierSpline& cCurve)
{
    TSamples asSamples;
    for (int i = 0; i < c_nSize; ++i)
        asSamples[i] = cCurve.PointAt(static_cast<float>(i) / c_nSize);

    const RylSplineControlPoint& sFirst = cCurve.GetControlPoints().front();
    const RylSplineControlPoint& sLast = cCurve.GetControlPoints().back();
    m_fFirstX = sFirst.X;
    m_fLastX = sLast.X;
    // The samples stop at parameter 0.999, so the end entries come straight from the control
    // points.
    m_afY.front() = sFirst.Y;
    m_afY.back() = sLast.Y;

    int nPair = 0;
    for (int j = 1; j < c_nLast; ++j)
    {
        nPair = FindEnclosingPair(asSamples, nPair, GetX(j));
        m_afY[j] = InterpolateAt(asSamples[nPair], asSamples[nPair + 1], GetX(j));
    }

    for (const float fY : m_afY)
        m_fArea += std::max(fY, 0.0f);
    m_fMinY = std::ranges::min(m_afY);
    m_fMaxY = std::ranges::max(m_afY);

    // One negative, infinite or NaN entry clears the flag.
    m_bHasRunningArea = std::ranges::all_of(m_afY, [](float fY) { return std::isfinite(fY) && fY >= 0.0f; });
    double dArea = 0.0;
    for (int j = 0; j < c_nSize; ++j)
        m_adRunningArea[j] = dArea += m_afY[j];
}
