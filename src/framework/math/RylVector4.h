// Four floats: a homogeneous point, or any group of four values that is blended as one.
#pragma once

#include "framework/math/RylVector3.h"

// Four packed floats in which w is treated like the other components by all the arithmetic, with
// no division by w anywhere. A row vector of this type times a RylMatrix4 scales the matrix's
// translation row by w, so w decides whether a translation takes effect.
struct RylVector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr RylVector4() = default;
    constexpr RylVector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}
    // With fW = 1 the vector is moved by a matrix's translation; with 0 it behaves as a direction.
    constexpr RylVector4(const RylVector3& v, float fW) : x(v.x), y(v.y), z(v.z), w(fW) {}

    // The index is not checked: anything other than 0, 1 or 2 gives w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr bool operator==(const RylVector4&) const = default;
    float* Data() { return &x; }
    const float* Data() const { return &x; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr RylVector3 Xyz() const { return {x, y, z}; }
};
// Keeps Data() usable as a pointer to four consecutive floats.
static_assert(sizeof(RylVector4) == 4 * sizeof(float));

constexpr RylVector4 operator+(const RylVector4& a, const RylVector4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr RylVector4 operator-(const RylVector4& a, const RylVector4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr RylVector4 operator-(const RylVector4& v)
{
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr RylVector4 operator*(const RylVector4& v, float f)
{
    return {v.x * f, v.y * f, v.z * f, v.w * f};
}
constexpr RylVector4 operator*(float f, const RylVector4& v)
{
    return v * f;
}
constexpr RylVector4 operator/(const RylVector4& v, float f)
{
    return {v.x / f, v.y / f, v.z / f, v.w / f};
}
constexpr RylVector4& operator+=(RylVector4& a, const RylVector4& b)
{
    return a = a + b;
}
constexpr RylVector4& operator-=(RylVector4& a, const RylVector4& b)
{
    return a = a - b;
}
constexpr RylVector4& operator*=(RylVector4& v, float f)
{
    return v = v * f;
}
constexpr RylVector4& operator/=(RylVector4& v, float f)
{
    return v = v / f;
}

constexpr float Dot(const RylVector4& a, const RylVector4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Blends w as well, and does not clamp t.
constexpr RylVector4 Lerp(const RylVector4& from, const RylVector4& to, float t)
{
    return from + (to - from) * t;
}
