/*
 * Intersection and distance tests for rays, boxes, triangles and planes, built mostly on the signs
 * of dot products. The functions keep no state; RayIntersectsBox takes what PrecomputeRaySlopes
 * derives from a ray, so one preparation serves many boxes. Both ray tests return distances in
 * multiples of the direction's length, which need not be 1. TriangleBoxOverlap moves the box to
 * the origin and looks for an axis that separates the two, ending with the triangle's plane.
 */
#include "geometry/Intersection.h"

#include <algorithm>

namespace
{
constexpr float c_fMinDeterminant = 1e-6f;
constexpr float c_fPointTolerance = 1e-5f;

// How far a box centred on the origin reaches along an axis, in multiples of the axis' length.
float BoxRadius(const RylVector3& vecAxis, const RylVector3& vecHalfSize)
{
    return std::abs(vecAxis.x) * vecHalfSize.x + std::abs(vecAxis.y) * vecHalfSize.y +
           std::abs(vecAxis.z) * vecHalfSize.z;
}

bool Separates(const RylVector3& vecAxis, const std::array<RylVector3, 3>& aCorners, const RylVector3& vecHalfSize)
{
    const auto [fLow, fHigh] =
        std::minmax({Dot(vecAxis, aCorners[0]), Dot(vecAxis, aCorners[1]), Dot(vecAxis, aCorners[2])});
    const float fRadius = BoxRadius(vecAxis, vecHalfSize);
    // Strict comparisons make touching count as overlap. A zero axis, which parallel edges give,
    // projects everything to 0 and so separates nothing.
    return fLow > fRadius || fHigh < -fRadius;
}

bool OnSameSide(const RylVector3& p, const RylVector3& vecOpposite, const RylVector3& vecFrom, const RylVector3& vecTo)
{
    const RylVector3 vecEdge = vecTo - vecFrom;
    return Dot(Cross(vecEdge, vecOpposite - vecFrom), Cross(vecEdge, p - vecFrom)) >= 0.0f;
}
} // namespace

RylBoundingBox MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    const RylVector3 a(x0, y0, z0);
    const RylVector3 b(x1, y1, z1);
    return {Min(a, b), Max(a, b)};
}

RylBoundingBox GetOctant(const RylBoundingBox& box, int nOctant)
{
    const RylVector3 vecCentre = box.GetCenter();
    RylBoundingBox octant = box;
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // Bit 4 picks the upper half in x, bit 2 in y and bit 1 in z: octant 5 is upper x, lower
        // y, upper z.
        const bool bUpper = nOctant & (4 >> nAxis);
        (bUpper ? octant.m_vecMin : octant.m_vecMax)[nAxis] = vecCentre[nAxis];
    }
    return octant;
}

float DistanceSquaredToPoint(const RylBoundingBox& box, const RylVector3& vecPoint)
{
    // Clamping the point to the box gives the nearest point of the box, so the result is 0 inside.
    return DistanceSquared(vecPoint, Min(Max(vecPoint, box.m_vecMin), box.m_vecMax));
}

SRaySlopes PrecomputeRaySlopes(const RylVector3& vecOrigin, const RylVector3& vecDirection)
{
    SRaySlopes ray{};
    for (int a = 0; a < 3; ++a)
    {
        ray.m_afOrigin[a] = vecOrigin[a];
        ray.m_anSign[a] = (vecDirection[a] > 0.0f) - (vecDirection[a] < 0.0f);
        // An axis the ray does not move along keeps an inverse and slopes of 0, and
        // RayIntersectsBox skips it by its sign.
        if (ray.m_anSign[a] == 0)
            continue;
        ray.m_afInverse[a] = 1.0f / vecDirection[a];
        for (int b = 0; b < 3; ++b)
            ray.m_aafSlope[a][b] = vecDirection[b] * ray.m_afInverse[a];
    }
    // A zero direction would leave no axis to run through and the entry at -FLT_MAX. Given a sign
    // on z, with inverse and slopes still 0, it comes out as 0.
    if (vecDirection.IsZero())
        ray.m_anSign[2] = 1;
    return ray;
}

// The method's 26 direction classes differ only in which face of each axis the ray enters and leaves by.
std::optional<float> RayIntersectsBox(const SRaySlopes& ray, const RylBoundingBox& box)
{
    std::array<float, 3> afToEntry;
    std::array<float, 3> afToExit;
    for (int a = 0; a < 3; ++a)
    {
        const float fToMin = box.m_vecMin[a] - ray.m_afOrigin[a];
        const float fToMax = box.m_vecMax[a] - ray.m_afOrigin[a];
        // Rejects a box that lies behind the origin on this axis. With a sign of 0 both halves
        // apply, so the origin must lie within the slab.
        if ((ray.m_anSign[a] >= 0 && fToMax < 0.0f) || (ray.m_anSign[a] <= 0 && fToMin > 0.0f))
            return std::nullopt;
        afToEntry[a] = ray.m_anSign[a] < 0 ? fToMax : fToMin;
        afToExit[a] = ray.m_anSign[a] < 0 ? fToMin : fToMax;
    }

    float fEntry = -FLT_MAX;
    for (int a = 0; a < 3; ++a)
    {
        if (ray.m_anSign[a] == 0)
            continue;
        // Where the ray leaves the box's slab on axis a, it must have entered the slabs of the other axes.
        for (const int b : {(a + 1) % 3, (a + 2) % 3})
        {
            // For a ray from the origin along (1, 2, 0) and a box with x from 1 to 2 and y from 5
            // to 6, the ray leaves x at y = 2 * 2 = 4. That is short of the entry at 5, so it
            // misses. The sign turns the comparison round for a falling axis.
            if (static_cast<float>(ray.m_anSign[b]) * (ray.m_aafSlope[a][b] * afToExit[a] - afToEntry[b]) < 0.0f)
                return std::nullopt;
        }
        fEntry = std::max(fEntry, afToEntry[a] * ray.m_afInverse[a]);
    }
    // The last slab entered decides. The value is not positive when the origin is inside the box.
    return fEntry;
}

std::optional<STriangleHit> RayTriangleIntersect(const RylVector3& vecOrigin, const RylVector3& vecDirection,
                                                 const RylVector3& a, const RylVector3& b, const RylVector3& c,
                                                 float fSlack)
{
    const RylVector3 e1 = b - a;
    const RylVector3 e2 = c - a;
    const RylVector3 p = Cross(vecDirection, e2);
    const float fDeterminant = Dot(e1, p);
    // The determinant is positive only when the ray runs against Cross(e1, e2), so triangles are
    // hit from one side. Nearly parallel rays and NaN fail too.
    if (!(fDeterminant >= c_fMinDeterminant))
        return std::nullopt;

    // The weights u and v stay multiplied by the determinant until a hit is certain, so the slack
    // is scaled to match and a miss costs no division.
    const float fMargin = fSlack * fDeterminant;
    const RylVector3 s = vecOrigin - a;
    const float u = Dot(s, p);
    if (u < -fMargin || u > fDeterminant + fMargin)
        return std::nullopt;

    const RylVector3 q = Cross(s, e1);
    const float v = Dot(vecDirection, q);
    if (v < -fMargin || u + v > fDeterminant + fMargin)
        return std::nullopt;

    const float fWeightOfB = Clamp01(u / fDeterminant);
    // With slack a hit may lie just outside, so the weights are clamped to sum to at most 1: a
    // weight of 0.7 for b leaves c at most 0.3. The distance is negative when the triangle is
    // behind the origin.
    return STriangleHit{Dot(e2, q) / fDeterminant, fWeightOfB, Clamp(v / fDeterminant, 0.0f, 1.0f - fWeightOfB)};
}

// Walks the triangle's Voronoi regions: three corners, three edges and the face.
RylVector3 ClosestPointOnTriangle(const RylVector3& a, const RylVector3& b, const RylVector3& c, const RylVector3& ab,
                                  const RylVector3& ac, const RylVector3& p)
{
    // The caller passes ab and ac as b - a and c - a; the regions are only right if they match the
    // corners.
    const float d1 = Dot(ab, p - a);
    const float d2 = Dot(ac, p - a);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;

    const float d3 = Dot(ab, p - b);
    const float d4 = Dot(ac, p - b);
    if (d3 >= 0.0f && d4 <= d3)
        return b;

    const float vc = d1 * d4 - d3 * d2;
    // The difference d1 - d3 is the squared length of ab, so the quotient is the share of the way
    // along it: 1 and -3 give a quarter.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));

    const float d5 = Dot(ab, p - c);
    const float d6 = Dot(ac, p - c);
    if (d6 >= 0.0f && d5 <= d6)
        return c;

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));

    const float s = 1.0f / (va + vb + vc);
    // In the face region these are the weights of b and c, and a takes the rest.
    return a + ab * (vb * s) + ac * (vc * s);
}

float ComputePlaneFromPoints(SPlane& plane, const RylVector3& p0, const RylVector3& p1, const RylVector3& p2)
{
    const RylVector3 vecNormal = Cross(p1 - p0, p2 - p0);
    const float fLength = vecNormal.Length();
    // Points on one line have no normal: the plane gets a zero one and the result is 0. Otherwise
    // the result is twice the triangle's area.
    plane = SPlane::Through(p0, fLength != 0.0f ? vecNormal / fLength : RylVector3());
    return fLength;
}

bool PointInTriangle(const RylVector3& p, const RylVector3& a, const RylVector3& b, const RylVector3& c)
{
    // An edge of length 0 makes both cross products 0, and OnSameSide would accept any point.
    if (a == b || b == c || a == c)
        return false;
    // Height above the triangle's plane does not count: p is judged by its projection, and the
    // edges belong to the triangle.
    return OnSameSide(p, a, b, c) && OnSameSide(p, b, a, c) && OnSameSide(p, c, a, b);
}

bool TriangleBoxOverlap(const RylVector3& vecCentre, const RylVector3& vecHalfSize, const RylVector3& a,
                        const RylVector3& b, const RylVector3& c)
{
    const std::array aCorners{a - vecCentre, b - vecCentre, c - vecCentre};
    const std::array aEdges{b - a, c - b, a - c};
    const std::array aAxes{c_vecUnitX, c_vecUnitY, c_vecUnitZ};

    // The box's own axes reject most triangles, so they go first.
    for (const RylVector3& vecAxis : aAxes)
    {
        if (Separates(vecAxis, aCorners, vecHalfSize))
            return false;
    }
    for (const RylVector3& vecEdge : aEdges)
    {
        for (const RylVector3& vecAxis : aAxes)
        {
            if (Separates(Cross(vecAxis, vecEdge), aCorners, vecHalfSize))
                return false;
        }
    }
    const RylVector3 vecNormal = Cross(aEdges[0], aEdges[1]);
    // The corners are relative to the box's centre, so d must come from one of them rather than
    // from a.
    return PlaneBoxOverlap(vecNormal, -Dot(vecNormal, aCorners[0]), vecHalfSize);
}

bool PlaneBoxOverlap(const RylVector3& vecNormal, float d, const RylVector3& vecHalfSize)
{
    // Both sides grow with the normal's length, so it need not be 1.
    return std::abs(d) <= BoxRadius(vecNormal, vecHalfSize);
}

bool PointLessWithTolerance(const RylVector3& a, const RylVector3& b)
{
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // An axis decides only when the values differ by more than the tolerance: (1.000001, 2, 0)
        // comes before (1, 3, 0), as x ties and y decides. If all three tie, neither point is
        // less.
        if (a[nAxis] < b[nAxis] - c_fPointTolerance)
            return true;
        if (a[nAxis] > b[nAxis] + c_fPointTolerance)
            return false;
    }
    return false;
}
