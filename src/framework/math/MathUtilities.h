// Scalar helpers shared by all geometry code. Angles are degrees at every interface.
#pragma once

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

inline constexpr float c_fPi = 3.14159265f;
inline constexpr float c_fTwoPi = 6.28318531f;
inline constexpr float c_fHalfPi = 1.57079633f;
inline constexpr float c_fDegToRad = 0.017453292f;
inline constexpr float c_fRadToDeg = 57.295776f;

constexpr float DegToRad(float fDegrees)
{
    return fDegrees * c_fDegToRad;
}
constexpr float RadToDeg(float fRadians)
{
    return fRadians * c_fRadToDeg;
}
constexpr float Square(float f)
{
    return f * f;
}
constexpr float Lerp(float fFrom, float fTo, float t)
{
    return fFrom + (fTo - fFrom) * t;
}

// Unlike std::clamp this accepts bounds in the wrong order (the lower bound is tested first).
template <typename T>
constexpr T Clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

// Clamps to [0, 1]; NaN gives 0.
constexpr float Clamp01(float f)
{
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

// An angle that sine and cosine can take. Beyond 2^23 a float is a whole number and too coarse to hold a fraction of
// a period, so such an angle is brought within one period (exactly); one that is not finite, which an angle of any
// size that overflowed becomes, counts as none. Angles of a usual size come back unchanged, to the bit.
inline float ReduceAngle(float fAngle, float fPeriod)
{
    constexpr float c_fCoarse = 8388608.0f;
    if (!std::isfinite(fAngle))
        return 0.0f;
    return std::abs(fAngle) < c_fCoarse ? fAngle : std::fmod(fAngle, fPeriod);
}

// Inverse cosine and sine, in radians, of a value that rounding may have pushed outside [-1, 1].
inline float SafeAcos(float f)
{
    return std::acos(Clamp(f, -1.0f, 1.0f));
}
inline float SafeAsin(float f)
{
    return std::asin(Clamp(f, -1.0f, 1.0f));
}

// Truncates toward zero, saturating at the ends of int; NaN gives 0.
constexpr int TruncateToInt(double d)
{
    if (d != d)
        return 0;
    return static_cast<int>(Clamp<double>(d, INT_MIN, INT_MAX));
}

// The low 32 bits of the truncated value, so that negative values wrap alike on every processor.
constexpr uint32_t FloatToSeed(double d)
{
    constexpr double c_dLimit = 9.2e18;
    return d > -c_dLimit && d < c_dLimit ? static_cast<uint32_t>(static_cast<int64_t>(d)) : 0;
}
