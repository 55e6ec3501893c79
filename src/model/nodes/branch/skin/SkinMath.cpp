#include "model/nodes/branch/skin/SkinMath.h"

#include "model/nodes/shared/SpineMath.h"

RylMatrix3 RotationToward(const RylVector3& vecFrom, const RylVector3& vecTo, float fShare)
{
    const RylVector3 vecAxis = NormalizedOr(Cross(vecFrom, vecTo), {});
    if (vecAxis.IsZero())
        return {};
    return RylMatrix3::Rotation(vecAxis, AngleBetweenVectors(vecFrom, vecTo) * fShare);
}

RylMatrix3 BlendFrames(const RylMatrix3& matFrom, const RylMatrix3& matTo, float t)
{
    constexpr float c_fLeastVolume = 0.999f;
    RylMatrix3 matFrame = LerpFrame(matFrom, matTo, t);
    matFrame.Orthonormalize();
    if (matFrame.Determinant() > c_fLeastVolume)
        return matFrame;
    return t < 0.5f ? matFrom : matTo;
}
