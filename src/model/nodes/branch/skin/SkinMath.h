// Arithmetic that stays defined where geometry degenerates: rings of radius 0, spines of length 0, flat meshes.
#pragma once

#include "framework/math/RylMatrix3.h"
#include "framework/math/RylVector4.h"

#include <array>

inline float DivideOrZero(float fDividend, float fDivisor)
{
    return fDivisor != 0.0f ? fDividend / fDivisor : 0.0f;
}

// Where element i stands in a row of that many, from 0 to 1. The row has at least two.
inline float FractionOfRow(int i, int nCount)
{
    return static_cast<float>(i) / static_cast<float>(nCount - 1);
}

// The element of a row that is nearest to such a fraction.
inline int NearestInRow(float fFraction, int nCount)
{
    return static_cast<int>(static_cast<float>(nCount - 1) * fFraction + 0.5f);
}

// The unit vector, or the fallback for a vector too short or too long to have a reliable direction.
inline RylVector3 NormalizedOr(const RylVector3& v, const RylVector3& vecFallback)
{
    constexpr float c_fLeastSquare = 1e-30f;
    const float fSquare = v.LengthSquared();
    return fSquare > c_fLeastSquare && fSquare <= FLT_MAX ? v / std::sqrt(fSquare) : vecFallback;
}

inline RylVector4 ToVector4(const std::array<float, 4>& af)
{
    return {af[0], af[1], af[2], af[3]};
}

// The rotation that takes one direction that share of the way to another; none between parallel ones.
RylMatrix3 RotationToward(const RylVector3& vecFrom, const RylVector3& vecTo, float fShare);

// The orthonormal frame between two others; the nearer of them where they are opposed and cancel out.
RylMatrix3 BlendFrames(const RylMatrix3& matFrom, const RylMatrix3& matTo, float t);
