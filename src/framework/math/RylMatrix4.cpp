/*
 * Composes, orients and inverts 4x4 transforms for row vectors, where the first factor acts first.
 * Rotating, moving, scaling and LookAt put their step before the existing transform, so it works
 * in local coordinates. m_bProjective marks a fourth column that may differ from the identity's;
 * where it is clear, Multiply skips that column. Rotations are read back as a quaternion, from
 * which GetAxisAngle takes its axis and angle.
 */
#include "framework/math/RylMatrix4.h"

#include "framework/math/LuDecomposition.h"

namespace
{
// The columns that are not computed are those of the identity.
RylMatrix4 Product(const RylMatrix4& a, const RylMatrix4& b, int nColumns)
{
    RylMatrix4 matResult;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < nColumns; ++c)
            matResult(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
    }
    return matResult;
}

// About a coordinate axis the general formula would leave rounding error on that axis.
RylMatrix3 ExactRotation(const RylVector3& vecAxis, float fDegrees)
{
    RylMatrix3 mat;
    if (vecAxis == c_vecUnitX)
        mat.RotateX(fDegrees);
    else if (vecAxis == c_vecUnitY)
        mat.RotateY(fDegrees);
    else if (vecAxis == c_vecUnitZ)
        mat.RotateZ(fDegrees);
    else
        mat = RylMatrix3::Rotation(vecAxis, fDegrees);
    return mat;
}

// Each case divides by a component that is large in it, which keeps half turns accurate.
RylVector4 UnnormalizedQuaternion(const float* m)
{
    // For a rotation this sum is 4 * w * w. The identity gives 4, so s is 0.25 and w is 1. A half
    // turn about x gives 0 and falls to the next case, where s is 4 and x is 1.
    const float fTrace = m[0] + m[5] + m[10] + 1.0f;
    if (fTrace >= 1.0f)
    {
        const float s = 0.5f / std::sqrt(fTrace);
        return {(m[6] - m[9]) * s, (m[8] - m[2]) * s, (m[1] - m[4]) * s, 0.25f / s};
    }
    if (m[0] > m[5] && m[0] > m[10])
    {
        const float s = 2.0f * std::sqrt(1.0f + m[0] - m[5] - m[10]);
        return {0.25f * s, (m[4] + m[1]) / s, (m[8] + m[2]) / s, (m[6] - m[9]) / s};
    }
    if (m[5] > m[10])
    {
        const float s = 2.0f * std::sqrt(1.0f + m[5] - m[0] - m[10]);
        return {(m[4] + m[1]) / s, 0.25f * s, (m[9] + m[6]) / s, (m[8] - m[2]) / s};
    }
    const float s = 2.0f * std::sqrt(1.0f + m[10] - m[0] - m[5]);
    return {(m[8] + m[2]) / s, (m[9] + m[6]) / s, 0.25f * s, (m[1] - m[4]) / s};
}
} // namespace

RylMatrix4 operator*(const RylMatrix4& first, const RylMatrix4& second)
{
    RylMatrix4 matResult = Product(first, second, 4);
    matResult.m_bProjective = first.m_bProjective || second.m_bProjective;
    return matResult;
}

RylMatrix4 RylMatrix4::FromArray(const float* pfElements)
{
    RylMatrix4 mat;
    std::copy_n(pfElements, 16, mat.m);
    // The elements are not examined, so the fourth column has to be assumed in use.
    mat.m_bProjective = true;
    return mat;
}

void RylMatrix4::Multiply(const RylMatrix4& matFirst, RylMatrix4& matResult) const
{
    // Product builds its result apart from its inputs, so matResult may be this very matrix, as it
    // is in RotateAxisAngle and LookAt.
    matResult = Product(matFirst, *this, m_bProjective ? 4 : 3);
}

void RylMatrix4::RotateAxisAngle(const RylVector3& vecAxis, float fDegrees)
{
    Multiply(RylMatrix4(ExactRotation(vecAxis, fDegrees)), *this);
}

void RylMatrix4::Translate(const RylVector3& vecOffset)
{
    *this = Translation(vecOffset) * *this;
}

void RylMatrix4::Scale(const RylVector3& vecFactors)
{
    // Each of the first three rows takes one factor; the last row, the translation, stays.
    for (int i = 0; i < 12; ++i)
        m[i] *= vecFactors[i / 4];
}

void RylMatrix4::LookAt(const RylVector3& vecViewpoint, const RylVector3& vecTarget, const RylVector3& vecUp)
{
    const RylVector3 vecForward = Normalized(vecTarget - vecViewpoint);
    const RylVector3 vecSide = Cross(vecForward, Normalized(vecUp));
    // The rows are the camera's side, up and backward axes, as it looks along its negative z.
    // Transposing makes them columns, so a vector's product with the matrix gives its coordinates
    // along those axes.
    const RylMatrix3 matCamera(vecSide, Cross(vecSide, vecForward), -vecForward);
    Multiply(RylMatrix4(matCamera.Transposed()), *this);
    Translate(-vecViewpoint);
}

void RylMatrix4::Orthonormalize()
{
    RylMatrix3 matBasis = GetBasis();
    matBasis.Orthonormalize();
    SetBasis(matBasis);
}

RylQuaternion RylMatrix4::GetQuaternion() const
{
    RylVector4 q = UnnormalizedQuaternion(m);
    // Of the two quaternions of a rotation, the one with w >= 0 turns by half a circle at most.
    if (const float fLength = std::sqrt(Dot(q, q)); fLength != 0.0f)
        q /= q.w < 0.0f ? -fLength : fLength;
    return {q.x, q.y, q.z, q.w};
}

RylAxisAngle RylMatrix4::GetAxisAngle() const
{
    const RylQuaternion q = GetQuaternion();
    RylVector3 vecAxis(q.x, q.y, q.z);
    // With a unit quaternion this length is the sine of half the angle. A quarter turn gives 0.707
    // for both it and w, so the arc tangent is 45 degrees and the angle 90.
    const float fSine = vecAxis.Normalize();
    if (fSine < 1e-6f)
        return {RylVector3(), 0.0f};
    // The arc cosine of w alone cannot tell small angles from none.
    return {vecAxis, std::min(RadToDeg(2.0f * std::atan2(fSine, q.w)), 180.0f)};
}

bool RylMatrix4::Invert()
{
    return InvertElements<4>(m);
}

RylMatrix4 RylMatrix4::Inverted() const
{
    RylMatrix4 matInverse = *this;
    matInverse.Invert();
    return matInverse;
}

RylMatrix4 RylMatrix4::Transposed() const
{
    RylMatrix4 matResult;
    for (int i = 0; i < 16; ++i)
        matResult[i] = (*this)(i % 4, i / 4);
    // Transposing moves the translation into the fourth column, which then no longer matches the
    // identity's.
    matResult.m_bProjective = m_bProjective || !GetTranslation().IsZero();
    return matResult;
}
