// A 4x4 matrix for row vectors, with the translation in row 3. The sixteen floats go to OpenGL unchanged.
// In `a * b`, a acts first.
#pragma once

#include "framework/math/RylMatrix3.h"
#include "framework/math/RylVector4.h"

struct RylAxisAngle
{
    RylVector3 m_vecAxis = c_vecUnitX;
    float m_fAngle = 0.0f; // degrees

    constexpr bool operator==(const RylAxisAngle&) const = default;
};

struct RylQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct RylMatrix4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // element (row, column) at 4 * row + column
    bool m_bProjective = false; // the last column is not (0, 0, 0, 1), so Multiply takes no shortcut

    constexpr RylMatrix4() = default;
    constexpr explicit RylMatrix4(const RylMatrix3& matBasis, const RylVector3& vecTranslation = {})
    {
        SetBasis(matBasis);
        SetTranslation(vecTranslation);
    }

    // A general matrix, such as one read back from OpenGL; it is marked projective.
    static RylMatrix4 FromArray(const float* pfElements);
    static constexpr RylMatrix4 Translation(const RylVector3& v) { return RylMatrix4(RylMatrix3(), v); }
    static constexpr RylMatrix4 Scaling(const RylVector3& v)
    {
        return RylMatrix4(RylMatrix3({v.x, 0, 0}, {0, v.y, 0}, {0, 0, v.z}));
    }

    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    constexpr float& operator()(int nRow, int nColumn) { return m[4 * nRow + nColumn]; }
    constexpr float operator()(int nRow, int nColumn) const { return m[4 * nRow + nColumn]; }
    constexpr bool operator==(const RylMatrix4&) const = default;
    float* Data() { return m; }
    const float* Data() const { return m; }

    // The first three components of a row.
    constexpr RylVector3 Row(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2]}; }
    constexpr void SetRow(int i, const RylVector3& v)
    {
        m[4 * i] = v.x;
        m[4 * i + 1] = v.y;
        m[4 * i + 2] = v.z;
    }

    // The upper 3x3 block.
    constexpr RylMatrix3 GetBasis() const { return {Row(0), Row(1), Row(2)}; }
    constexpr void SetBasis(const RylMatrix3& matBasis)
    {
        for (int i = 0; i < 3; ++i)
            SetRow(i, matBasis.Row(i));
    }
    constexpr RylVector3 GetTranslation() const { return Row(3); }
    constexpr void SetTranslation(const RylVector3& v) { SetRow(3, v); }

    // Both take the matrix as affine; a direction is not translated.
    constexpr RylVector3 TransformPoint(const RylVector3& v) const { return TransformDirection(v) + Row(3); }
    constexpr RylVector3 TransformDirection(const RylVector3& v) const
    {
        return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                v.x * m[2] + v.y * m[6] + v.z * m[10]};
    }

    // result = first * this; the result may be either operand. Its last column is (0, 0, 0, 1) unless this matrix
    // is projective, and it is never marked projective itself.
    void Multiply(const RylMatrix4& matFirst, RylMatrix4& matResult) const;

    // Like their OpenGL namesakes, these act on points before the old matrix does. Axes are not normalised.
    void RotateAxisAngle(const RylVector3& vecAxis, float fDegrees);
    void Rotate(const RylAxisAngle& rotation) { RotateAxisAngle(rotation.m_vecAxis, rotation.m_fAngle); }
    void Translate(const RylVector3& vecOffset);
    void Scale(const RylVector3& vecFactors);

    // Start from the identity for a plain view matrix. The side vector is not normalised.
    void LookAt(const RylVector3& vecViewpoint, const RylVector3& vecTarget, const RylVector3& vecUp);

    // Gram-Schmidt on the upper 3x3 block.
    void Orthonormalize();

    // The rotation of the upper 3x3 block. The angle lies in [0, 180]; no rotation gives a zero axis.
    RylQuaternion GetQuaternion() const;
    RylAxisAngle GetAxisAngle() const;

    // False, and the matrix unchanged, when it is singular.
    bool Invert();

    // The inverse; the matrix itself when it is singular.
    [[nodiscard]] RylMatrix4 Inverted() const;
    [[nodiscard]] RylMatrix4 Transposed() const;
};

// The full product, projective when either operand is.
RylMatrix4 operator*(const RylMatrix4& first, const RylMatrix4& second);

constexpr RylVector4 operator*(const RylVector4& v, const RylMatrix4& mat)
{
    const auto Column = [&](int c) {
        return v.x * mat.m[c] + v.y * mat.m[4 + c] + v.z * mat.m[8 + c] + v.w * mat.m[12 + c];
    };
    return {Column(0), Column(1), Column(2), Column(3)};
}
