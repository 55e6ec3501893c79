// Whether a mask lets children grow at a point of a zone's mesh.
#pragma once

#include "framework/math/Ray.h"

#include <array>

class CRandomStream;
struct SAssetMask;

// What terrain masks measure elevation and slope against.
struct SZoneRelief
{
    SPlane m_planeBase; // through the zone's centre; its normal is the zone's up
    float m_fMinHeight = 0.0f;
    float m_fMaxHeight = 0.0f;

    // 0 for level ground, 0.5 for a wall, 1 for a ceiling.
    float GetSlope(const RylVector3& vecNormal) const
    {
        return (1.0f - Dot(vecNormal, m_planeBase.m_vecNormal)) / 2.0f;
    }
};

// In model space.
struct SZonePoint
{
    RylVector3 m_vecPosition;
    RylVector3 m_vecNormal;
    RylVector2 m_vecBaseUv;
    RylVector2 m_vecDetailUv;
};

// The mask's fuzziness takes one draw from the stream.
bool MaskAdmitsPoint(const SAssetMask& mask, const SZoneRelief& relief, const SZonePoint& point, CRandomStream& stream);

// False only when all three corners miss the mask on the same side, so that the triangle is not worth trying.
bool MaskKeepsTriangle(const SAssetMask& mask, const SZoneRelief& relief, const std::array<SZonePoint, 3>& aCorners);
