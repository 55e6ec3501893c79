/*
 * Turns a stroke of points into a piecewise cubic Bézier path and samples such paths back into
 * points. SimplifyPolylineByCurvature resamples the stroke evenly, measures how far its points
 * stand off their surroundings, makes anchors of the strongest bends, thins crowded ones, fills
 * long gaps and finally places the handles. The steps share one SStroke, whose points, lengths and
 * bends run in parallel, and the anchors are ascending indices into it. Resampling and sampling
 * build their result in a local list first, since the output may be the input.
 */
#include "geometry/CurveFitting.h"

#include <algorithm>

namespace
{
using SPolyline = std::vector<RylVector3>;

constexpr float c_fHandleFactor = 0.33333f;
constexpr float c_fSharpTurnDegrees = 120.0f;
constexpr int c_nMaxSpacing = 1 << 28; // three times this still fits an int

std::vector<float> CumulativeLengths(const SPolyline& vPoints)
{
    std::vector<float> vLengths(vPoints.size(), 0.0f);
    for (std::size_t i = 1; i < vPoints.size(); ++i)
        vLengths[i] = vLengths[i - 1] + Distance(vPoints[i], vPoints[i - 1]);
    return vLengths;
}

// An evenly resampled stroke and what the fit scalar makes of it. Window and spacing count points.
struct SStroke
{
    SPolyline m_vPoints;
    std::vector<float> m_vLengths;
    std::vector<float> m_vBends; // a point whose bend is above 1 deserves an anchor
    int m_nWindow = 2;
    int m_nSpacing = 8;

    int GetCount() const { return static_cast<int>(m_vPoints.size()); }
};

// How far each point stands off the chords around it, the longer chords weighing more.
void MeasureBends(SStroke& stroke, float fThreshold)
{
    const SPolyline& vPoints = stroke.m_vPoints;
    const int nLast = stroke.GetCount() - 1;
    stroke.m_vBends.assign(vPoints.size(), 0.0f);
    for (int k = 1; k < nLast; ++k)
    {
        float fSum = 0.0f;
        float fWeights = 0.0f;
        // Near an end the window shrinks so that both ends of the chord stay on the stroke. An
        // inner point still gets the chord between its direct neighbours, so the weights never sum
        // to 0.
        for (int e = 1; e <= std::min({stroke.m_nWindow, k, nLast - k}); ++e)
        {
            RylVector3 vecClosest;
            fSum +=
                static_cast<float>(e) * ClosestPointOnSegment(vPoints[k], vPoints[k - e], vPoints[k + e], vecClosest);
            fWeights += static_cast<float>(e);
        }
        // For distances of 1 and 4 at e = 1 and 2 the mean is (1 * 1 + 2 * 4) / 3 = 3, which is
        // then expressed in thresholds.
        stroke.m_vBends[k] = fSum / fWeights / fThreshold;
    }
}

std::vector<int> FindAnchors(const SStroke& stroke)
{
    std::vector<int> vAnchors{0};
    for (int k = 1; k < stroke.GetCount() - 1; ++k)
    {
        if (stroke.m_vBends[k] > 1.0f)
            vAnchors.push_back(k);
    }
    vAnchors.push_back(stroke.GetCount() - 1);
    return vAnchors;
}

// The nearer the next anchor is, the sharper the stroke must turn here for both to stay.
bool IsCrowded(const SStroke& stroke, int nPrevious, int nAnchor, int nNext)
{
    const int nGap = nNext - nAnchor;
    if (nGap >= stroke.m_nSpacing)
        return false;

    const RylVector3 vecIn = Normalized(stroke.m_vPoints[nAnchor] - stroke.m_vPoints[nPrevious]);
    const RylVector3 vecOut = Normalized(stroke.m_vPoints[nNext] - stroke.m_vPoints[nAnchor]);
    const float fTurn = vecIn.IsZero() || vecOut.IsZero() ? 0.0f : AngleBetween(vecIn, vecOut);

    // With a spacing of 8 the third is 2, so a gap of 5 leaves a room of 3 / 6 = 0.5 and asks for
    // a turn of 120 * 0.75 = 90 degrees. Gaps of 1 and 2 ask for the full 120. The return above
    // leaves a spacing of at least 2 here, so the divisor is positive.
    const int nThird = stroke.m_nSpacing / 3;
    const float fRoom = static_cast<float>(std::max(nGap - nThird, 0)) / static_cast<float>(stroke.m_nSpacing - nThird);
    return fTurn < c_fSharpTurnDegrees * (1.0f - Square(fRoom));
}

void ThinAnchors(const SStroke& stroke, std::vector<int>& vAnchors)
{
    // Only pairs of inner anchors are compared, so both ends of the stroke survive. After an
    // erasure l stays put, because the anchor now at l has a new successor to be tested against.
    for (int l = 1; l < std::ssize(vAnchors) - 2;)
    {
        if (!IsCrowded(stroke, vAnchors[l - 1], vAnchors[l], vAnchors[l + 1]))
            ++l;
        else if (stroke.m_vBends[vAnchors[l + 1]] > stroke.m_vBends[vAnchors[l]])
            vAnchors.erase(vAnchors.begin() + l);
        else
            vAnchors.erase(vAnchors.begin() + l + 1);
    }
}

void FillGaps(int nSpacing, std::vector<int>& vAnchors)
{
    // A spacing of 0, which a fit scalar well above 256 gives, must be kept out: it would insert
    // the same anchor without end.
    for (int l = 0; nSpacing > 0 && l + 1 < std::ssize(vAnchors); ++l)
    {
        // The next pass tests what remains of the gap. With a spacing of 8, a gap of 40 gets an
        // anchor at 16 and then stops, as the remaining 24 is not above 24. The remainder is
        // always longer than one spacing.
        if (vAnchors[l + 1] - vAnchors[l] > 3 * nSpacing)
            vAnchors.insert(vAnchors.begin() + l + 1, vAnchors[l] + 2 * nSpacing);
    }
}

// The weighted sum of the stroke's forward directions on one side (-1 or 1) of a point.
RylVector3 SumDirections(const SStroke& stroke, int nPoint, int nSide)
{
    const int nAvailable = nSide < 0 ? nPoint : stroke.GetCount() - 1 - nPoint;
    RylVector3 vecSum;
    for (int nStep = 1; nStep <= std::min(stroke.m_nWindow / 2, nAvailable); ++nStep)
    {
        const int nOffset = nSide * nStep;
        // Before the point both the direction and the offset are reversed, so their product points
        // forwards again. Farther points weigh more.
        vecSum +=
            Normalized(stroke.m_vPoints[nPoint + nOffset] - stroke.m_vPoints[nPoint]) * static_cast<float>(nOffset);
    }
    return vecSum;
}

SPolyline BuildControlPoints(const SStroke& stroke, const std::vector<int>& vAnchors, EHandleStyle eStyle)
{
    SPolyline vControlPoints;
    for (std::size_t l = 0; l < vAnchors.size(); ++l)
    {
        const int k = vAnchors[l];
        const bool bFirst = l == 0;
        const bool bLast = l + 1 == vAnchors.size();

        float fIn = bFirst ? 0.0f : stroke.m_vLengths[k] - stroke.m_vLengths[vAnchors[l - 1]];
        float fOut = bLast ? 0.0f : stroke.m_vLengths[vAnchors[l + 1]] - stroke.m_vLengths[k];
        // An end anchor has one side only and borrows its length for the other. Otherwise the
        // minimum taken below for smooth handles would be 0 there.
        if (fIn == 0.0f)
            fIn = fOut;
        if (fOut == 0.0f)
            fOut = fIn;

        RylVector3 vecIn = SumDirections(stroke, k, -1);
        RylVector3 vecOut = SumDirections(stroke, k, 1);
        // Sharing one summed direction puts both handles on one line; at an end of the stroke the
        // missing side adds nothing.
        if (eStyle != EHandleStyle::Corner)
            vecIn = vecOut = vecIn + vecOut;
        if (eStyle != EHandleStyle::Corner && eStyle != EHandleStyle::Linear)
            fIn = fOut = std::min(fIn, fOut);

        const RylVector3& vecAnchor = stroke.m_vPoints[k];
        // Leaving out the first in-handle and the last out-handle gives 3n - 2 control points for
        // n anchors, so three anchors make 7 points and two segments.
        if (!bFirst)
            vControlPoints.push_back(vecAnchor - vecIn.Normalized() * fIn * c_fHandleFactor);
        vControlPoints.push_back(vecAnchor);
        if (!bLast)
            vControlPoints.push_back(vecAnchor + vecOut.Normalized() * fOut * c_fHandleFactor);
    }
    return vControlPoints;
}

// The parameter runs from 0 to 1 over the whole segments of the path.
RylVector3 EvaluatePath(const SPolyline& vControlPoints, float fParameter)
{
    // The list must not be empty, or the subtraction wraps round. Fewer than four points hold no
    // whole segment and are read as a straight line from first to last.
    const int nSegments = static_cast<int>((vControlPoints.size() - 1) / 3);
    if (nSegments == 0)
        return Lerp(vControlPoints.front(), vControlPoints.back(), fParameter);

    const int nLast = 3 * nSegments;
    // With two segments a parameter of 0.75 gives 1.5, cut to segment 1, which starts at point 3
    // and covers 0.5 to 1, so t is 0.5. A parameter of 1 would start a segment past the end and
    // returns the last anchor instead.
    const int nStart = 3 * static_cast<int>(static_cast<float>(nSegments) * fParameter);
    if (nStart >= nLast)
        return vControlPoints[nLast];

    const float fFrom = static_cast<float>(nStart) / static_cast<float>(nLast);
    const float fTo = static_cast<float>(nStart + 3) / static_cast<float>(nLast);
    const float t = (fParameter - fFrom) / (fTo - fFrom);
    const float s = 1.0f - t;
    const RylVector3* p = &vControlPoints[nStart];
    return p[0] * (s * s * s) + p[1] * (3.0f * t * s * s) + p[2] * (3.0f * t * t * s) + p[3] * (t * t * t);
}
} // namespace

float ClosestPointOnSegment(const RylVector3& vecPoint, const RylVector3& a, const RylVector3& b,
                            RylVector3& vecClosest)
{
    const RylVector3 vecSegment = b - a;
    const float fAlong = Dot(vecPoint - a, vecSegment);
    const float fLengthSquared = vecSegment.LengthSquared();
    // When a and b coincide fAlong is 0 and this branch answers, so the division below never sees
    // a zero length.
    if (fAlong <= 0.0f)
        vecClosest = a;
    else if (fAlong >= fLengthSquared)
        vecClosest = b;
    else
        vecClosest = a + vecSegment * (fAlong / fLengthSquared);
    return Distance(vecPoint, vecClosest);
}

float ResamplePolylineByLength(const std::vector<RylVector3>& vInput, std::vector<RylVector3>& vOutput, int nCount)
{
    if (vInput.size() < 2)
    {
        vOutput.clear();
        return 0.0f;
    }
    if (nCount == -1)
        nCount = static_cast<int>(vInput.size());

    const std::vector<float> vLengths = CumulativeLengths(vInput);
    // Each slot starts as the first input point and the last slot is overwritten at the end, so a
    // count of 1 yields the last point alone.
    SPolyline vPoints(std::max(nCount, 0), vInput.front());
    std::size_t k = 0;
    for (int j = 1; j + 1 < nCount; ++j)
    {
        const float fTarget = static_cast<float>(j) / static_cast<float>(nCount - 1) * vLengths.back();
        // Targets only grow, so k never has to go back, and it stops at the last span to keep k +
        // 1 valid. For lengths 0, 1, 4 and five points, the target 2 lies in span 1, a third of
        // the way along.
        while (k + 2 < vInput.size() && fTarget >= vLengths[k + 1])
            ++k;
        const float fSpan = vLengths[k + 1] - vLengths[k];
        // Repeated input points make a span of length 0, which must not be divided by.
        vPoints[j] = fSpan > 0.0f ? Lerp(vInput[k], vInput[k + 1], (fTarget - vLengths[k]) / fSpan) : vInput[k];
    }
    if (!vPoints.empty())
        vPoints.back() = vInput.back();

    vOutput = std::move(vPoints);
    return vLengths.back();
}

void SampleBezierPath(const std::vector<RylVector3>& vControlPoints, int nCount, std::vector<RylVector3>& vOutput)
{
    SPolyline vPoints(vControlPoints.empty() ? 0 : std::max(nCount, 0));
    // A count of 5 samples at 0, 0.25, 0.5, 0.75 and 1; a count of 1 samples the start.
    const auto fSteps = static_cast<float>(nCount > 1 ? nCount - 1 : 1);
    for (std::size_t i = 0; i < vPoints.size(); ++i)
        vPoints[i] = EvaluatePath(vControlPoints, static_cast<float>(i) / fSteps);
    vOutput = std::move(vPoints);
}

void SimplifyPolylineByCurvature(const std::vector<RylVector3>& vInput, std::vector<RylVector3>& vControlPoints,
                                 std::vector<int>& vAnchors, float fFitScalar, EHandleStyle eStyle, bool bVerticalStart)
{
    SStroke stroke;
    const float fLength = ResamplePolylineByLength(vInput, stroke.m_vPoints, -1);
    // The outputs are cleared only after the input has been read, as they may be the same list. An
    // input of fewer than two points leaves both empty.
    vControlPoints.clear();
    vAnchors.clear();
    if (stroke.m_vPoints.empty())
        return;
    stroke.m_vLengths = CumulativeLengths(stroke.m_vPoints);

    // Three quarters of the mean point distance: 50 points over a length of 100 give 1.5. A fit
    // scalar of 2 halves that to 0.75, widens the window to 20 and narrows the spacing to 6. A
    // scalar of 0 or less keeps the stroke's defaults.
    float fThreshold = 0.75f * (fLength / static_cast<float>(stroke.GetCount()));
    if (fFitScalar > 0.0f)
    {
        fThreshold /= fFitScalar;
        stroke.m_nWindow = std::max(2, TruncateToInt(10.0f * fFitScalar));
        stroke.m_nSpacing = std::min(TruncateToInt(8.0f / std::sqrt(fFitScalar) + 0.5f), c_nMaxSpacing);
    }

    if (fLength > 0.0f)
    {
        MeasureBends(stroke, fThreshold);
        vAnchors = FindAnchors(stroke);
        ThinAnchors(stroke, vAnchors);
        FillGaps(stroke.m_nSpacing, vAnchors);
    }
    else
    {
        // All points coincide here, so the threshold is 0 and the bends cannot be measured.
        vAnchors = {0, stroke.GetCount() - 1};
    }

    vControlPoints = BuildControlPoints(stroke, vAnchors, eStyle);
    // There are at least two anchors, hence four control points, so index 1 exists. The first
    // handle keeps its length and only turns to the z axis.
    if (bVerticalStart)
        vControlPoints[1] = vControlPoints[0] + c_vecUnitZ * Distance(vControlPoints[1], vControlPoints[0]);
}
