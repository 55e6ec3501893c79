// A point or direction in space.
#pragma once

#include "framework/math/MathUtilities.h"
#include "framework/math/RylVector2.h"

// Three packed floats with the same value-style arithmetic as the two-component vector, plus the
// cross product and the angle between directions. Normalize is the one place where a vector is
// scaled to unit length: the const member Normalized runs it on a copy, and the free function
// forwards to that member.
struct RylVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr RylVector3() = default;
    constexpr RylVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
    // Reads exactly three consecutive floats, so the pointer must lead to at least that many.
    static constexpr RylVector3 FromArray(const float* pf) { return {pf[0], pf[1], pf[2]}; }

    // The index is not checked: anything other than 0 or 1 gives z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr bool operator==(const RylVector3&) const = default;
    float* Data() { return &x; }
    const float* Data() const { return &x; }

    // An exact test without tolerance: a tiny remainder from rounding counts as not zero, while -0
    // counts as zero.
    constexpr bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    // One NaN or infinite component is enough to make this false.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }

    // Scales to length 1 and answers the length it had. A vector of length 0 stays as it is.
    float Normalize()
    {
        // The length must be taken before the components are overwritten, since it is both the
        // divisor and the result.
        const float fLength = Length();
        if (fLength != 0.0f)
            *this = {x / fLength, y / fLength, z / fLength};
        // An answer of 0 tells the caller that the vector has no direction and was not made a unit
        // vector.
        return fLength;
    }

    [[nodiscard]] RylVector3 Normalized() const
    {
        RylVector3 vecUnit = *this;
        vecUnit.Normalize();
        return vecUnit;
    }
};
// Without padding, the pointer from Data() can be read as three consecutive floats, and an array
// of vectors as one run of floats.
static_assert(sizeof(RylVector3) == 3 * sizeof(float));

inline constexpr RylVector3 c_vecUnitX(1.0f, 0.0f, 0.0f);
inline constexpr RylVector3 c_vecUnitY(0.0f, 1.0f, 0.0f);
inline constexpr RylVector3 c_vecUnitZ(0.0f, 0.0f, 1.0f);

constexpr RylVector3 operator+(const RylVector3& a, const RylVector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr RylVector3 operator-(const RylVector3& a, const RylVector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr RylVector3 operator-(const RylVector3& v)
{
    return {-v.x, -v.y, -v.z};
}
constexpr RylVector3 operator*(const RylVector3& v, float f)
{
    return {v.x * f, v.y * f, v.z * f};
}
constexpr RylVector3 operator*(float f, const RylVector3& v)
{
    return v * f;
}
// Division by zero is not caught; it gives infinities or NaN.
constexpr RylVector3 operator/(const RylVector3& v, float f)
{
    return {v.x / f, v.y / f, v.z / f};
}
constexpr RylVector3& operator+=(RylVector3& a, const RylVector3& b)
{
    return a = a + b;
}
constexpr RylVector3& operator-=(RylVector3& a, const RylVector3& b)
{
    return a = a - b;
}
constexpr RylVector3& operator*=(RylVector3& v, float f)
{
    return v = v * f;
}
constexpr RylVector3& operator/=(RylVector3& v, float f)
{
    return v = v / f;
}

constexpr float Dot(const RylVector3& a, const RylVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// t is not clamped. The result moves along the straight line, so blending two unit vectors
// generally gives a shorter one: halfway between X and Y lies (0.5, 0.5, 0).
constexpr RylVector3 Lerp(const RylVector3& from, const RylVector3& to, float t)
{
    return from + (to - from) * t;
}
constexpr RylVector3 ComponentProduct(const RylVector3& a, const RylVector3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr RylVector3 Min(const RylVector3& a, const RylVector3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
constexpr RylVector3 Max(const RylVector3& a, const RylVector3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
constexpr float LengthSquared(const RylVector3& v)
{
    return v.LengthSquared();
}
constexpr float DistanceSquared(const RylVector3& a, const RylVector3& b)
{
    return (a - b).LengthSquared();
}
inline float Length(const RylVector3& v)
{
    return v.Length();
}
inline float Distance(const RylVector3& a, const RylVector3& b)
{
    return (a - b).Length();
}
inline RylVector3 Normalized(const RylVector3& v)
{
    return v.Normalized();
}

// The order matters: X and Y give Z, but Y and X give -Z. Parallel inputs give the zero vector,
// and the result is not normalised.
constexpr RylVector3 Cross(const RylVector3& a, const RylVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The angle between two unit vectors, in degrees.
inline float AngleBetween(const RylVector3& a, const RylVector3& b)
{
    // The dot product equals the cosine only when both lengths are 1, so normalise the inputs
    // first. Perpendicular vectors have dot product 0 and give 90; swapping the arguments changes
    // nothing.
    return RadToDeg(SafeAcos(Dot(a, b)));
}
