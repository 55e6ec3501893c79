/*
 * Fits a coarse triangle mesh around the opaque pixels of a mask, in texture space. FitOutline
 * starts with a ring on the texture's corners and alternates between shrinking it and pushing out
 * the edges that cut the shape, with a weaker pull each round, before it triangulates the ring.
 * FitGrid finds the shape's bounds, spreads rows and columns over them, draws in the row ends and
 * joins the rows into triangles. Both rely on COpacityMask::SegmentHitsOpaque to tell whether an
 * edge cuts the shape.
 */
#include "assets/cutout/CutoutFit.h"

#include "framework/math/RylBoundingBox.h"
#include "geometry/Polygon2D.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace
{
constexpr int c_nMostPoints = 20;
constexpr int c_nMostShrinkSteps = 100;
constexpr int c_nMostPushes = 9; // passes over the ring, and pushes of one edge in a pass
constexpr float c_fNoMove = 1e-6f;

using Points = std::vector<RylVector2>;

RylVector2 Mean(const Points& vPoints)
{
    return std::accumulate(vPoints.begin(), vPoints.end(), RylVector2()) / float(vPoints.size());
}

// Answers how far the point has really moved.
RylVector2 MoveWithinTexture(RylVector2& vecPoint, const RylVector2& vecMove)
{
    const RylVector2 vecBefore = vecPoint;
    vecPoint = Min(Max(vecPoint + vecMove, {0.0f, 0.0f}), {1.0f, 1.0f});
    return vecPoint - vecBefore;
}

// Shares the points out among the four corners, each fill overwriting the front of the one before.
// Six points give (1,1), twice (0,1), (0,0) and twice (1,0). PushEdgeOut relies on this direction
// round the ring for its outward normal.
Points TextureCorners(int nCount)
{
    Points vRing(nCount, {1.0f, 0.0f});
    std::fill_n(vRing.begin(), 3 * nCount / 4, RylVector2(0.0f, 0.0f));
    std::fill_n(vRing.begin(), nCount / 2, RylVector2(0.0f, 1.0f));
    std::fill_n(vRing.begin(), nCount / 4, RylVector2(1.0f, 1.0f));
    return vRing;
}

// Pulls every point towards its neighbours and the centre, by one pixel at least.
void ShrinkRing(Points& vRing, const RylVector2& vecCenter, float fStrength, float fPixel)
{
    // Neighbours are read from a copy, so that a point's move does not depend on those already
    // moved.
    const Points vBefore = vRing;
    const size_t n = vRing.size();
    for (size_t i = 0; i < n; ++i)
    {
        const RylVector2& vecAt = vBefore[i];
        const RylVector2 vecToNeighbours = (vBefore[(i + n - 1) % n] - vecAt) + (vBefore[(i + 1) % n] - vecAt);
        const RylVector2 vecMove = (vecToNeighbours + 2.0f * (vecCenter - vecAt)) * fStrength;
        // Where the pulls cancel out, the point heads for the centre instead.
        const RylVector2 vecDirection = Normalized(vecMove.Length() < c_fNoMove ? vecCenter - vecAt : vecMove);
        MoveWithinTexture(vRing[i], vecDirection * std::clamp(vecMove.Length(), fPixel, 1.0f));
    }
}

// Pushes an edge outwards while it cuts the shape; true when it has moved.
bool PushEdgeOut(const COpacityMask& mask, RylVector2& vecFrom, RylVector2& vecTo, const RylVector2& vecCenter)
{
    int nPushes = 0;
    for (; nPushes < c_nMostPushes && mask.SegmentHitsOpaque(vecFrom, vecTo); ++nPushes)
    {
        const RylVector2 vecEdge = vecTo - vecFrom;
        // Adds the direction away from the centre to the edge's perpendicular, which points
        // outwards for the order that TextureCorners lays down.
        const RylVector2 vecOutwards =
            2.0f * (Lerp(vecFrom, vecTo, 0.5f) - vecCenter) + RylVector2(vecEdge.y, -vecEdge.x);
        const RylVector2 vecPush = Normalized(vecOutwards) * mask.GetPixelStep();
        // Both ends take the same push, so a free edge sums to twice its length, or four times its
        // square. At 2048 pixels a push squared is about 2.4e-7, and the limit below falls from
        // 1e-6 to that.
        const RylVector2 vecMoved = MoveWithinTexture(vecFrom, vecPush) + MoveWithinTexture(vecTo, vecPush);

        // An edge on the texture's border can go no further. In a large texture a whole push is this small too.
        if (vecMoved.LengthSquared() < std::min(c_fNoMove, vecPush.LengthSquared()))
            break;
    }
    // The break skips the count, so an edge that is stuck at its first push is not reported as
    // moved.
    return nPushes > 0;
}

void PushRingOut(const COpacityMask& mask, Points& vRing, const RylVector2& vecCenter)
{
    // Neighbouring edges share a point, so a push can make an edge that was passed earlier cut the
    // shape. The ring is therefore gone over again until a pass moves nothing or the limit is
    // reached.
    bool bMoved = true;
    for (int nPass = 0; nPass < c_nMostPushes && bMoved; ++nPass)
    {
        bMoved = false;
        for (size_t i = 0; i < vRing.size(); ++i)
            bMoved |= PushEdgeOut(mask, vRing[i], vRing[(i + 1) % vRing.size()], vecCenter);
    }
}

// The first line across the texture, coming from one side along the axis, that meets the shape.
float FindBound(const COpacityMask& mask, int nAxis, bool bFromHighSide)
{
    const float fStep = bFromHighSide ? -mask.GetPixelStep() : mask.GetPixelStep();
    RylVector2 vecFrom(0.0f, 0.0f);
    RylVector2 vecTo(1.0f, 1.0f);
    float fAt = bFromHighSide ? 1.0f : 0.0f;
    for (;; fAt += fStep)
    {
        vecFrom[nAxis] = vecTo[nAxis] = fAt;
        // The far border ends the search even when nothing is met.
        if (mask.SegmentHitsOpaque(vecFrom, vecTo) || (bFromHighSide ? fAt <= 0.0f : fAt >= 1.0f))
            return fAt;
    }
}

// Moves one end of every row inwards until the outline touches the shape, the centre column or the row's other end.
void TightenRowEnds(const COpacityMask& mask, std::vector<Points>& vRows, bool bLeft, std::optional<float> centerX)
{
    const size_t nEnd = bLeft ? 0 : vRows[0].size() - 1;
    const float fStep = bLeft ? mask.GetPixelStep() : -mask.GetPixelStep();
    // Rows hold each other back through the edges between them, so the sweeps go on until one
    // moves no row. One pixel per row and sweep lets them advance together.
    for (bool bMoved = true; std::exchange(bMoved, false);)
    {
        for (size_t i = 0; i < vRows.size(); ++i)
        {
            const RylVector2 vecCandidate = vRows[i][nEnd] + RylVector2(fStep, 0.0f);
            const float fLimit = centerX.value_or(bLeft ? vRows[i].back().x : vRows[i].front().x);
            if ((bLeft ? vecCandidate.x > fLimit : vecCandidate.x < fLimit) ||
                (i > 0 && mask.SegmentHitsOpaque(vecCandidate, vRows[i - 1][nEnd])) ||
                (i + 1 < vRows.size() && mask.SegmentHitsOpaque(vecCandidate, vRows[i + 1][nEnd])))
                continue;
            vRows[i][nEnd] = vecCandidate;
            bMoved = true;
        }
    }
}

SCutoutFit JoinRows(const std::vector<Points>& vRows)
{
    SCutoutFit fit;
    const auto uiWidth = uint32_t(vRows[0].size());
    for (const Points& vRow : vRows)
    {
        // The inner columns still stand where FitGrid put them, so those beyond a tightened end
        // are pulled onto it. Some triangles may thus have no area.
        for (const RylVector2& vecPoint : vRow)
            fit.m_vPoints.emplace_back(std::min(std::max(vecPoint.x, vRow.front().x), vRow.back().x), vecPoint.y);
    }
    // Skips the last row and, in each row, the last column. At width 3, point 0 gives the
    // triangles 0, 1, 4 and 0, 4, 3, while point 2 gives none.
    for (uint32_t i = 0; i + uiWidth < fit.m_vPoints.size(); ++i)
    {
        if ((i + 1) % uiWidth != 0)
            fit.m_vTriangles.insert(fit.m_vTriangles.end(),
                                    {i, i + 1, i + uiWidth + 1, i, i + uiWidth + 1, i + uiWidth});
    }
    return fit;
}
} // namespace

float SCutoutFit::ComputeArea() const
{
    float fArea = 0.0f;
    for (size_t i = 0; i < m_vTriangles.size(); i += 3)
    {
        const RylVector2& vecFirst = m_vPoints[m_vTriangles[i]];
        fArea += std::abs(Cross(m_vPoints[m_vTriangles[i + 1]] - vecFirst, m_vPoints[m_vTriangles[i + 2]] - vecFirst));
    }
    return 0.5f * fArea;
}

SCutoutFit FitOutline(const COpacityMask& mask, int nCorners, ECutoutCenter eCenter, const RylVector2& vecPivot)
{
    SCutoutFit fit;
    Points& vRing = fit.m_vPoints = TextureCorners(std::clamp(nCorners, 4, c_nMostPoints));

    float fStrength = 0.01f * float(vRing.size());
    // Each round is 2.5 percent weaker. Six corners start at 0.06, and in a 64 pixel image they
    // stop after 81 rounds, once the strength is under half a pixel.
    for (int i = 0; i < c_nMostShrinkSteps && fStrength > 0.5f * mask.GetPixelStep(); ++i, fStrength *= 0.975f)
    {
        const RylVector2 vecCenter = Mean(vRing);
        ShrinkRing(vRing, vecCenter, fStrength, mask.GetPixelStep());
        PushRingOut(mask, vRing, vecCenter);
    }

    TriangulatePolygon2D(vRing, fit.m_vTriangles, eCenter != ECutoutCenter::None,
                         eCenter == ECutoutCenter::Pivot ? vecPivot : Mean(vRing));
    return fit;
}

SCutoutFit FitGrid(const COpacityMask& mask, int nColumns, int nRows, ECutoutCenter eCenter, const RylVector2& vecPivot)
{
    // Two is the least that keeps the divisors in the spacing below from being zero.
    nColumns = std::clamp(nColumns, 2, c_nMostPoints);
    nRows = std::clamp(nRows, 2, c_nMostPoints);
    const RylRect bounds{{FindBound(mask, 0, false), FindBound(mask, 1, false)},
                         {FindBound(mask, 0, true), FindBound(mask, 1, true)}};

    std::vector<float> vColumns;
    for (int i = 0; i < nColumns; ++i)
        vColumns.push_back(bounds.m_vecMin.x + float(i) * bounds.GetWidth() / float(nColumns - 1));
    std::optional<float> centerX;
    if (eCenter != ECutoutCenter::None)
    {
        centerX = eCenter == ECutoutCenter::Pivot ? vecPivot.x : bounds.GetCenter().x;
        // The insertion keeps the columns sorted and makes the grid one column wider: 0.2 and 0.8
        // with a pivot at 0.5 give 0.2, 0.5, 0.8.
        vColumns.insert(std::ranges::upper_bound(vColumns, *centerX), *centerX);
    }

    std::vector<Points> vRows(nRows);
    for (int i = 0; i < nRows; ++i)
    {
        for (const float fX : vColumns)
            vRows[i].emplace_back(fX, bounds.m_vecMin.y + float(i) * bounds.GetHeight() / float(nRows - 1));
    }
    TightenRowEnds(mask, vRows, true, centerX);
    TightenRowEnds(mask, vRows, false, centerX);
    return JoinRows(vRows);
}
