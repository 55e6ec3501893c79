/*
 * Triangulates a simple polygon by ear clipping and offers the two plane tests that the clipping
 * rests on. TriangulatePolygon2D can first weave an inner point into the caller's outline, then
 * works on a copy that loses one corner per round, with a parallel list that maps ring positions
 * back to outline indices. Orientation is the one sign test beneath both the segment and the
 * containment tests. Nothing is kept between calls.
 */
#include "geometry/Polygon2D.h"

#include <array>
#include <cfloat>
#include <numeric>
#include <optional>

namespace
{
using SOutline = std::vector<RylVector2>;

std::size_t Previous(const SOutline& vOutline, std::size_t i)
{
    // The size is added before the 1 is taken off, since the unsigned index would wrap below zero:
    // for i = 0 in an outline of 5, (0 + 5 - 1) % 5 = 4. The outline must not be empty.
    return (i + vOutline.size() - 1) % vOutline.size();
}

std::size_t Next(const SOutline& vOutline, std::size_t i)
{
    return (i + 1) % vOutline.size();
}

// 1 when c lies to the left of the line from a to b, -1 to the right, 0 on it.
int Orientation(const RylVector2& a, const RylVector2& b, const RylVector2& c)
{
    // The differences and products are taken in double, so that nearly collinear points are told
    // apart better than in float.
    const double dLeft = (double{c.y} - a.y) * (double{b.x} - a.x);
    const double dRight = (double{c.x} - a.x) * (double{b.y} - a.y);
    return (dLeft > dRight) - (dLeft < dRight);
}

bool LiesOnSegment(const RylVector2& p, const RylVector2& a, const RylVector2& b)
{
    // Orientation is 0 along the whole line, so p must also stay put when it is clamped to the box
    // of a and b. Where a equals b, Orientation is 0 for every p and the clamp alone decides.
    return Orientation(a, b, p) == 0 && p == Min(Max(p, Min(a, b)), Max(a, b));
}

// True when the segment meets no edge but those that end where it does.
bool IsClear(const SOutline& vOutline, const RylVector2& a, const RylVector2& b)
{
    for (std::size_t i = 0; i < vOutline.size(); ++i)
    {
        const RylVector2& vecFrom = vOutline[i];
        const RylVector2& vecTo = vOutline[Next(vOutline, i)];
        // The edges at a corner always touch a segment that ends there, and would hide every
        // corner. Ends are compared by coordinates, so the edges of another corner at the same
        // place are passed over too.
        const bool bSharesEnd = vecFrom == a || vecFrom == b || vecTo == a || vecTo == b;
        if (!bSharesEnd && SegmentsIntersect2D(a, b, vecFrom, vecTo))
            return false;
    }
    return true;
}

// The index of the smallest measure among those that pass the test; ties go to the earliest.
template <typename TMeasure, typename TTest>
std::optional<std::size_t> FindSmallest(std::size_t nCount, const TMeasure& measure, const TTest& test)
{
    std::optional<std::size_t> nBest;
    float fBest = FLT_MAX;
    for (std::size_t i = 0; i < nCount; ++i)
    {
        // The measure is compared first, so that the costlier test runs only for a candidate that
        // would win.
        if (const float fMeasure = measure(i); fMeasure < fBest && test(i))
        {
            fBest = fMeasure;
            nBest = i;
        }
    }
    return nBest;
}

// Dents the outline in to the point at an edge of the nearest visible corner, and fills the dent with a triangle.
void InsertPoint(SOutline& vOutline, std::vector<std::uint32_t>& vTriangles, const RylVector2& vecPoint)
{
    const auto DistanceTo = [&](std::size_t i) { return DistanceSquared(vecPoint, vOutline[i]); };
    const auto IsVisible = [&](std::size_t i) { return IsClear(vOutline, vecPoint, vOutline[i]); };
    const std::optional<std::size_t> nNearest = FindSmallest(vOutline.size(), DistanceTo, IsVisible);
    if (!nNearest)
        return;

    // The point goes between the nearest corner and one of its neighbours, and that neighbour must
    // be visible too, or the new triangle would cross the outline. With no such pair the outline
    // stays as it was.
    const std::array anNeighbours{Next(vOutline, *nNearest), Previous(vOutline, *nNearest)};
    const std::optional<std::size_t> nSide = FindSmallest(
        anNeighbours.size(), [&](std::size_t i) { return DistanceTo(anNeighbours[i]); },
        [&](std::size_t i) { return IsVisible(anNeighbours[i]); });
    if (!nSide)
        return;

    // Inserting before the next corner, or before the nearest one itself, puts the point on the
    // chosen edge. With 4 corners, nearest 3 and the next side chosen, the position is 0 and the
    // triangle is (4, 1, 0): the edge in outline order, then the point, which keeps the outline's
    // winding.
    const std::size_t nPosition = *nSide == 0 ? anNeighbours[0] : *nNearest;
    vOutline.insert(vOutline.begin() + static_cast<std::ptrdiff_t>(nPosition), vecPoint);
    for (const std::size_t i : {Previous(vOutline, nPosition), nPosition + 1, nPosition})
        vTriangles.push_back(static_cast<std::uint32_t>(i));
}

std::optional<std::size_t> FindEar(const SOutline& vRing)
{
    const auto DiagonalLength = [&](std::size_t i) {
        return DistanceSquared(vRing[Previous(vRing, i)], vRing[Next(vRing, i)]);
    };
    // A corner that coincides with a neighbour may always go, as its triangle has no area.
    // Otherwise the midpoint must lie inside, which rules out the diagonal across a reflex corner,
    // and the diagonal must meet no other edge.
    const auto IsEar = [&](std::size_t i) {
        const RylVector2& p = vRing[Previous(vRing, i)];
        const RylVector2& q = vRing[Next(vRing, i)];
        if (vRing[i] == p || vRing[i] == q)
            return true;
        return PointInPolygon2D((p + q) * 0.5f, vRing) && IsClear(vRing, p, q);
    };
    return FindSmallest(vRing.size(), DiagonalLength, IsEar);
}
} // namespace

bool SegmentsIntersect2D(const RylVector2& p1, const RylVector2& p2, const RylVector2& q1, const RylVector2& q2)
{
    // A proper crossing has the ends of each segment strictly on opposite sides of the other. An
    // end on the other line makes a product 0, so touching and collinear overlap are left to the
    // tests below.
    if (Orientation(q1, q2, p1) * Orientation(q1, q2, p2) < 0 && Orientation(p1, p2, q1) * Orientation(p1, p2, q2) < 0)
        return true;
    return LiesOnSegment(p1, q1, q2) || LiesOnSegment(p2, q1, q2) || LiesOnSegment(q1, p1, p2) ||
           LiesOnSegment(q2, p1, p2);
}

// Counts the edges to the right of the point. An edge owns its lower end only, so a corner on the ray counts once.
bool PointInPolygon2D(const RylVector2& vecPoint, const std::vector<RylVector2>& vOutline)
{
    bool bInside = false;
    for (std::size_t i = 0; i < vOutline.size(); ++i)
    {
        const RylVector2& a = vOutline[i];
        const RylVector2& b = vOutline[Next(vOutline, i)];
        // An edge is to the right when the point lies left of it going up, or right of it going
        // down, so either winding works. In the square (0,0), (2,0), (2,2), (0,2), the point (1,1)
        // flips only at the edge x = 2 and is inside.
        if ((a.y > vecPoint.y) != (b.y > vecPoint.y) && Orientation(a, b, vecPoint) == (b.y > a.y ? 1 : -1))
            bInside = !bInside;
    }
    return bInside;
}

void TriangulatePolygon2D(std::vector<RylVector2>& vOutline, std::vector<std::uint32_t>& vTriangles, bool bInsert,
                          const RylVector2& vecPoint)
{
    vTriangles.clear();
    if (vOutline.size() < 3)
        return;
    if (bInsert && PointInPolygon2D(vecPoint, vOutline))
        InsertPoint(vOutline, vTriangles, vecPoint);

    // The outline keeps its corners, since the triangles index it; only the copy shrinks. vNumbers
    // is cut at the same position as vRing, so that vNumbers[i] remains the outline index of
    // vRing[i].
    SOutline vRing = vOutline;
    std::vector<std::uint32_t> vNumbers(vRing.size());
    std::iota(vNumbers.begin(), vNumbers.end(), 0u);
    while (vRing.size() > 3)
    {
        const std::optional<std::size_t> nEar = FindEar(vRing);
        if (!nEar)
            break;
        for (const std::size_t i : {Previous(vRing, *nEar), *nEar, Next(vRing, *nEar)})
            vTriangles.push_back(vNumbers[i]);
        vRing.erase(vRing.begin() + static_cast<std::ptrdiff_t>(*nEar));
        vNumbers.erase(vNumbers.begin() + static_cast<std::ptrdiff_t>(*nEar));
    }
    // At least three numbers are left here, because shorter outlines have returned and the loop
    // stops at three. When each round finds an ear, n corners give n - 2 triangles: a square with
    // an inserted point has 5 corners and gives 3, plus the one that fills the dent.
    vTriangles.insert(vTriangles.end(), vNumbers.begin(), vNumbers.begin() + 3);
}
