// Elementary tests between points, rays, planes, triangles and boxes.
#pragma once

#include "framework/math/Ray.h"
#include "framework/math/RylBoundingBox.h"

#include <array>
#include <cstdint>
#include <optional>

struct STriangleHit
{
    float t = 0.0f; // negative behind the ray's origin
    float u = 0.0f; // weight of the second corner
    float v = 0.0f; // weight of the third corner

    template <typename T>
    T Interpolate(const T& a, const T& b, const T& c) const
    {
        return a * (1.0f - u - v) + b * u + c * v;
    }
};

// One of all the places where a ray meets a skin.
struct SRayHit
{
    std::uint32_t m_uiTriangle = 0; // position of the triangle's first index in the triangle list
    RylVector3 m_vecNormal;
    RylVector3 m_vecPoint;
    float m_fDistance = 0.0f;
};

// A ray prepared for many box tests by the ray-slopes method (Eisemann, Grosch, Müller and Magnor, 2007).
struct SRaySlopes
{
    std::array<float, 3> m_afOrigin;
    std::array<float, 3> m_afInverse;
    std::array<std::array<float, 3>, 3> m_aafSlope; // [a][b]: the change of b per unit of a
    std::array<int, 3> m_anSign;                    // the direction class: -1, 0 or 1 per axis
};

// The box spanned by two corners given in any order.
RylBoundingBox MakeBox(float x0, float y0, float z0, float x1, float y1, float z1);

// The part of a box numbered 4X + 2Y + Z, where a set bit picks the upper half along that axis.
RylBoundingBox GetOctant(const RylBoundingBox& box, int nOctant);

// Zero inside the box.
float DistanceSquaredToPoint(const RylBoundingBox& box, const RylVector3& vecPoint);

SRaySlopes PrecomputeRaySlopes(const RylVector3& vecOrigin, const RylVector3& vecDirection);

// The distance at which the half-line enters the box; negative when it starts inside.
std::optional<float> RayIntersectsBox(const SRaySlopes& ray, const RylBoundingBox& box);

// Möller-Trumbore. Back faces and parallel rays never hit; a triangle behind the origin hits with t < 0.
// A ray that passes outside an edge by no more than that share of the triangle hits the edge.
std::optional<STriangleHit> RayTriangleIntersect(const RylVector3& vecOrigin, const RylVector3& vecDirection,
                                                 const RylVector3& a, const RylVector3& b, const RylVector3& c,
                                                 float fSlack = 0.0f);

// ab and ac are b - a and c - a, which callers keep.
RylVector3 ClosestPointOnTriangle(const RylVector3& a, const RylVector3& b, const RylVector3& c, const RylVector3& ab,
                                  const RylVector3& ac, const RylVector3& p);

// Returns twice the triangle's area. A degenerate triangle gives a zero normal.
float ComputePlaneFromPoints(SPlane& plane, const RylVector3& p0, const RylVector3& p1, const RylVector3& p2);

// Edges count as inside. Nothing is inside a triangle with two equal corners.
bool PointInTriangle(const RylVector3& p, const RylVector3& a, const RylVector3& b, const RylVector3& c);

// The separating-axis test of Akenine-Möller (2001). Touching counts as overlap.
bool TriangleBoxOverlap(const RylVector3& vecCentre, const RylVector3& vecHalfSize, const RylVector3& a,
                        const RylVector3& b, const RylVector3& c);

// The box is centred on the origin.
bool PlaneBoxOverlap(const RylVector3& vecNormal, float d, const RylVector3& vecHalfSize);

// Lexicographic over x, y, z; coordinates within 1e-5 of each other count as equal.
bool PointLessWithTolerance(const RylVector3& a, const RylVector3& b);
