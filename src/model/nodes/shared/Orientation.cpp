/*
 * Computes the turns that bring a frame nearer to the sky or to a given direction, and the
 * direction that results from the pull of forces. TiltTowardsSky leaves the angle work to
 * RotationTowards, while RollTowardsSky turns only about the frame's z axis. Nothing is kept
 * between calls.
 */
#include "model/nodes/shared/Orientation.h"

#include "model/forces/ForceObject.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
constexpr float c_fSmallestTilt = 0.001f; // degrees
} // namespace

RylVector3 GetPerpendicular(const RylVector3& vec)
{
    // Crossing with whichever of x and y the vector leans on less avoids a parallel pair: (0, 5,
    // 0) is crossed with x, and (0, 0, 1) with y.
    return Normalized(Cross(vec, std::abs(vec.y) <= std::abs(vec.x) ? c_vecUnitY : c_vecUnitX));
}

RylMatrix3 RotationTowards(const RylVector3& vecFrom, const RylVector3& vecTo, float fShare, float fMinDegrees)
{
    RylVector3 vecAxis = Cross(vecFrom, vecTo);
    const float fSine = vecAxis.Normalize();
    const float fCosine = Dot(vecFrom, vecTo);
    if (fSine == 0.0f && !(fCosine < 0.0f))
        return {};

    // Sine and cosine both carry the product of the two lengths, which atan2 cancels: for 2x and
    // 3y, atan2(6, 0) is still 90 degrees.
    const float fAngle = RadToDeg(std::atan2(fSine, fCosine));
    if (fShare == 0.0f || !(fAngle > fMinDegrees))
        return {};
    // Between opposite vectors the cross product is zero, or only rounding.
    constexpr float c_fOpposite = 179.999f;
    return RylMatrix3::Rotation(fAngle > c_fOpposite ? GetPerpendicular(vecFrom) : vecAxis, fAngle * fShare);
}

void RollTowardsSky(RylMatrix3& matFrame, float fShare)
{
    const auto AngleFromSky = [](const RylMatrix3& mat) { return AngleBetweenVectors(mat.Row(1), c_vecUnitZ); };
    if (fShare == 0.0f || !(AngleFromSky(matFrame) > c_fSmallestTilt))
        return;

    const RylVector3 vecOut = matFrame.Row(2);
    // The highest direction at right angles to the z axis; for a frame that points along x, it is
    // straight up.
    const RylVector3 vecHighest = Normalized(Cross(Normalized(Cross(vecOut, c_vecUnitZ)), vecOut));
    const float fAngle = AngleBetweenVectors(vecHighest, matFrame.Row(1)) * fShare;

    // The angle has no sign, so both ways are tried and the one that ends nearer the sky is kept.
    RylMatrix3 matBackward = matFrame;
    matBackward.RotateZ(-fAngle);
    matFrame.RotateZ(fAngle);
    if (AngleFromSky(matBackward) < AngleFromSky(matFrame))
        matFrame = matBackward;
}

void TiltTowardsSky(RylMatrix3& matFrame, float fShare)
{
    matFrame = matFrame * RotationTowards(matFrame.Row(2), c_vecUnitZ, fShare, c_fSmallestTilt);
}

RylVector3 BendByForces(const CNode& node, const RylVector3& vecDirection, const RylMatrix3& matBefore,
                        const RylMatrix3& matNow)
{
    const RylVector3& vecStart = node.GetStartPosition();
    const SGrowthState sGrowth{vecStart, matBefore, vecStart, matNow, matNow.Row(2)};

    RylVector3 vecBent = vecDirection;
    for (const SForceProperty& entry : node.GetForceProperties())
    {
        // Every force sees the same growth state, not the pull of those before it.
        if (entry.IsEnabled() && entry.m_pForce->GetForceType() != EForceType::SeasonLight)
            vecBent += entry.m_pForce->ComputeOffset(entry.GetStrength(1.0f), sGrowth);
    }
    return Normalized(vecBent);
}
