// A 3x3 matrix for row vectors. As a frame, its rows are the local x, y and z axes, and `v * frame` takes a local
// vector into the parent's coordinates. In `a * b`, a acts first.
#pragma once

#include "framework/math/RylVector3.h"

struct RylMatrix3
{
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // element (row, column) at 3 * row + column

    constexpr RylMatrix3() = default;
    constexpr RylMatrix3(const RylVector3& x, const RylVector3& y, const RylVector3& z)
        : m{x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z}
    {
    }

    // The right-handed rotation about an axis, which is used as given and not normalised.
    static RylMatrix3 Rotation(const RylVector3& vecAxis, float fDegrees);

    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    constexpr float& operator()(int nRow, int nColumn) { return m[3 * nRow + nColumn]; }
    constexpr float operator()(int nRow, int nColumn) const { return m[3 * nRow + nColumn]; }
    constexpr bool operator==(const RylMatrix3&) const = default;

    constexpr RylVector3 Row(int i) const { return {m[3 * i], m[3 * i + 1], m[3 * i + 2]}; }
    constexpr RylVector3 Column(int i) const { return {m[i], m[3 + i], m[6 + i]}; }
    constexpr void SetRow(int i, const RylVector3& v)
    {
        m[3 * i] = v.x;
        m[3 * i + 1] = v.y;
        m[3 * i + 2] = v.z;
    }

    constexpr RylMatrix3 Transposed() const { return {Column(0), Column(1), Column(2)}; }
    bool IsFinite() const { return Row(0).IsFinite() && Row(1).IsFinite() && Row(2).IsFinite(); }
    constexpr float Determinant() const { return Dot(Row(0), Cross(Row(1), Row(2))); }

    // M becomes R * M: the frame turns about an axis given in its own coordinates.
    void RotateAxisAngle(const RylVector3& vecAxis, float fDegrees);
    void RotateX(float fDegrees);
    void RotateY(float fDegrees);
    void RotateZ(float fDegrees);

    // Gram-Schmidt on the rows in order; a row with nothing left becomes zero.
    void Orthonormalize();

    // False, and the matrix unchanged, when it is singular.
    bool Invert();

    // The inverse; the matrix itself when it is singular.
    [[nodiscard]] RylMatrix3 Inverted() const;
};

constexpr RylVector3 operator*(const RylVector3& v, const RylMatrix3& mat)
{
    const float* m = mat.m;
    return {v.x * m[0] + v.y * m[3] + v.z * m[6], v.x * m[1] + v.y * m[4] + v.z * m[7],
            v.x * m[2] + v.y * m[5] + v.z * m[8]};
}

constexpr RylMatrix3 operator*(const RylMatrix3& first, const RylMatrix3& second)
{
    return {first.Row(0) * second, first.Row(1) * second, first.Row(2) * second};
}

// The coordinates of a vector along the axes of an orthonormal frame: the reverse of `v * frame`.
constexpr RylVector3 ToLocal(const RylVector3& v, const RylMatrix3& matFrame)
{
    return {Dot(v, matFrame.Row(0)), Dot(v, matFrame.Row(1)), Dot(v, matFrame.Row(2))};
}
