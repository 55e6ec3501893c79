/*
 * Turns, straightens and inverts 3x3 frames. Angles pass through CosSin, which reduces them while
 * still in degrees. Turns about a coordinate axis mix just two rows in TurnRows, while
 * RotateAxisAngle multiplies by a full rotation matrix. Inversion is left to the LU code.
 */
#include "framework/math/RylMatrix3.h"

#include "framework/math/LuDecomposition.h"

namespace
{
struct SCosSin
{
    float c;
    float s;
};

SCosSin CosSin(float fDegrees)
{
    const float fRadians = DegToRad(ReduceAngle(fDegrees, 360.0f));
    return {std::cos(fRadians), std::sin(fRadians)};
}

// Turns one row toward another within their plane.
void TurnRows(RylMatrix3& mat, int nFrom, int nToward, float fDegrees)
{
    const auto [c, s] = CosSin(fDegrees);
    // Both rows are copied first, because each new row needs both old ones. At 90 degrees the
    // first becomes the second, and the second becomes minus the first.
    const RylVector3 vecFrom = mat.Row(nFrom);
    const RylVector3 vecToward = mat.Row(nToward);
    mat.SetRow(nFrom, c * vecFrom + s * vecToward);
    mat.SetRow(nToward, c * vecToward - s * vecFrom);
}
} // namespace

RylMatrix3 RylMatrix3::Rotation(const RylVector3& vecAxis, float fDegrees)
{
    const auto [c, s] = CosSin(fDegrees);
    const float t = 1.0f - c;
    const auto [x, y, z] = vecAxis;
    return {{t * x * x + c, t * x * y + z * s, t * x * z - y * s},
            {t * x * y - z * s, t * y * y + c, t * y * z + x * s},
            {t * x * z + y * s, t * y * z - x * s, t * z * z + c}};
}

void RylMatrix3::RotateAxisAngle(const RylVector3& vecAxis, float fDegrees)
{
    *this = Rotation(vecAxis, fDegrees) * *this;
}

void RylMatrix3::RotateX(float fDegrees)
{
    TurnRows(*this, 1, 2, fDegrees);
}

void RylMatrix3::RotateY(float fDegrees)
{
    // Z turns toward x, not x toward z, which keeps the rotation right-handed.
    TurnRows(*this, 2, 0, fDegrees);
}

void RylMatrix3::RotateZ(float fDegrees)
{
    TurnRows(*this, 0, 1, fDegrees);
}

void RylMatrix3::Orthonormalize()
{
    for (int i = 0; i < 3; ++i)
    {
        RylVector3 vecRow = Row(i);
        // The earlier rows already have length 1 or 0, so the projection needs no division.
        for (int k = 0; k < i; ++k)
            vecRow -= Dot(vecRow, Row(k)) * Row(k);
        SetRow(i, vecRow.Normalize() != 0.0f ? vecRow : RylVector3());
    }
}

bool RylMatrix3::Invert()
{
    return InvertElements<3>(m);
}

RylMatrix3 RylMatrix3::Inverted() const
{
    RylMatrix3 matInverse = *this;
    matInverse.Invert();
    return matInverse;
}
