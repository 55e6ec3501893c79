// Rays, planes and where they meet.
#pragma once

#include "framework/math/RylVector3.h"

// The direction need not have length 1: distances along a ray are multiples of it.
struct SRay
{
    RylVector3 m_vecOrigin;
    RylVector3 m_vecDirection;

    constexpr RylVector3 PointAt(float t) const { return m_vecOrigin + m_vecDirection * t; }
};

// The points p with Dot(normal, p) + d = 0.
struct SPlane
{
    RylVector3 m_vecNormal = c_vecUnitZ;
    float m_fD = 0.0f;

    static constexpr SPlane Through(const RylVector3& vecPoint, const RylVector3& vecNormal)
    {
        return {vecNormal, -Dot(vecNormal, vecPoint)};
    }
    constexpr float SignedDistance(const RylVector3& vecPoint) const { return Dot(m_vecNormal, vecPoint) + m_fD; }
};

// The plane through a point, from a normal of any length. A zero normal stays zero.
inline SPlane MakePlane(const RylVector3& vecNormal, const RylVector3& vecPoint)
{
    return SPlane::Through(vecPoint, vecNormal.Normalized());
}

// True when the plane lies ahead of the ray's origin. t is written unless the ray is parallel to the plane.
constexpr bool RayPlaneIntersectPositive(const SPlane& plane, const SRay& ray, RylVector3& vecHit, float& t)
{
    const float fApproach = Dot(plane.m_vecNormal, ray.m_vecDirection);
    if (fApproach == 0.0f)
        return false;
    t = -plane.SignedDistance(ray.m_vecOrigin) / fApproach;
    if (!(t > 0.0f))
        return false;
    vecHit = ray.PointAt(t);
    return true;
}

constexpr bool RayPlaneIntersectPositive(const SPlane& plane, const SRay& ray, RylVector3& vecHit)
{
    float t = 0.0f;
    return RayPlaneIntersectPositive(plane, ray, vecHit, t);
}
