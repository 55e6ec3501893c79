// A point or direction in the plane; also a pair of texture coordinates.
#pragma once

#include "framework/math/MathUtilities.h"

// Two floats whose operators return new values, with the compound forms writing that value back to
// their left operand. The free Length, Distance and Normalized forward to the members, so the
// handling of zero length sits in one place. Apart from the square root in Length, the arithmetic
// can run at compile time.
struct RylVector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr RylVector2() = default;
    constexpr RylVector2(float fX, float fY) : x(fX), y(fY) {}

    // The index is not checked: 0 gives x and every other value gives y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr bool operator==(const RylVector2&) const = default;
    const float* Data() const { return &x; }

    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }

    // A vector of length 0 stays as it is.
    RylVector2 Normalized() const
    {
        const float fLength = Length();
        // The test keeps 0 / 0 from filling the result with NaN. (3, 4) has length 5 and becomes
        // (0.6, 0.8).
        return fLength != 0.0f ? RylVector2(x / fLength, y / fLength) : *this;
    }
};

constexpr RylVector2 operator+(const RylVector2& a, const RylVector2& b)
{
    return {a.x + b.x, a.y + b.y};
}
constexpr RylVector2 operator-(const RylVector2& a, const RylVector2& b)
{
    return {a.x - b.x, a.y - b.y};
}
constexpr RylVector2 operator-(const RylVector2& v)
{
    return {-v.x, -v.y};
}
constexpr RylVector2 operator*(const RylVector2& v, float f)
{
    return {v.x * f, v.y * f};
}
constexpr RylVector2 operator*(float f, const RylVector2& v)
{
    return v * f;
}
// A zero divisor is not caught here, so the caller has to rule it out, as Normalized does.
constexpr RylVector2 operator/(const RylVector2& v, float f)
{
    return {v.x / f, v.y / f};
}
constexpr RylVector2& operator+=(RylVector2& a, const RylVector2& b)
{
    return a = a + b;
}
constexpr RylVector2& operator-=(RylVector2& a, const RylVector2& b)
{
    return a = a - b;
}
constexpr RylVector2& operator*=(RylVector2& v, float f)
{
    return v = v * f;
}
constexpr RylVector2& operator/=(RylVector2& v, float f)
{
    return v = v / f;
}

constexpr float Dot(const RylVector2& a, const RylVector2& b)
{
    return a.x * b.x + a.y * b.y;
}
constexpr RylVector2 Lerp(const RylVector2& from, const RylVector2& to, float t)
{
    return from + (to - from) * t;
}
constexpr RylVector2 ComponentProduct(const RylVector2& a, const RylVector2& b)
{
    return {a.x * b.x, a.y * b.y};
}
// Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
// give (1, 2).
constexpr RylVector2 Min(const RylVector2& a, const RylVector2& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
constexpr RylVector2 Max(const RylVector2& a, const RylVector2& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
constexpr float LengthSquared(const RylVector2& v)
{
    return v.LengthSquared();
}
// Saves the square root; compare the result with a squared limit.
constexpr float DistanceSquared(const RylVector2& a, const RylVector2& b)
{
    return (a - b).LengthSquared();
}
inline float Length(const RylVector2& v)
{
    return v.Length();
}
inline float Distance(const RylVector2& a, const RylVector2& b)
{
    return (a - b).Length();
}
inline RylVector2 Normalized(const RylVector2& v)
{
    return v.Normalized();
}

// The z component of the cross product: positive when b lies counter-clockwise of a.
constexpr float Cross(const RylVector2& a, const RylVector2& b)
{
    // (1, 0) and (0, 1) give 1, the swapped pair gives -1, and parallel vectors give 0.
    return a.x * b.y - a.y * b.x;
}
