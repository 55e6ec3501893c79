/*
 * Turns and builds frames and finds places along a spine's samples. The rows of a frame are its
 * axes, with row 2 along the spine. FindSpineSegment brackets a percent by two samples, and the
 * segment then blends their values and frames by its weight. Such a blended frame is skewed until
 * GetTurnedFrame makes it orthonormal again.
 */
#include "model/nodes/shared/SpineMath.h"

#include "geometry/CurveFitting.h"

float AngleBetweenVectors(const RylVector3& a, const RylVector3& b)
{
    const float fLengths = a.Length() * b.Length();
    return fLengths != 0.0f ? RadToDeg(SafeAcos(Dot(a, b) / fLengths)) : 0.0f;
}

void TurnFrame(RylMatrix3& matFrame, const RylVector3& vecFrom, const RylVector3& vecTo)
{
    constexpr float c_fSmallestTurn = 0.0001f;
    const float fAngle = AngleBetweenVectors(vecFrom, vecTo);
    const RylVector3 vecAxis = Normalized(Cross(vecFrom, vecTo));
    // Parallel directions have no axis, and a rotation without one would mirror the frame.
    if (!(fAngle > c_fSmallestTurn) || vecAxis.IsZero())
        return;
    // With the axes as rows, a rotation on the right turns the frame in model space, not about its
    // own axes.
    matFrame = matFrame * RylMatrix3::Rotation(vecAxis, fAngle);
    // Keeps rounding from building up when a frame is turned step after step.
    matFrame.Orthonormalize();
}

void AlignFrame(RylMatrix3& matFrame, const RylVector3& vecTarget, float fShare)
{
    const RylVector3 vecDirection = matFrame.Row(2);
    // The target less its part along the direction. A target parallel to the direction gives zero
    // here, and so no roll.
    const RylVector3 vecNearest = Normalized(Cross(Normalized(Cross(vecDirection, vecTarget)), vecDirection));
    const float fAngle = AngleBetweenVectors(matFrame.Row(0), vecNearest) * fShare;

    // The angle has no sign, so both ways are tried. With a target square to the direction and 40
    // degrees off, a share of 0.5 ends 20 or 60 degrees away, and the 20 is kept.
    RylMatrix3 matBackward = matFrame;
    matBackward.RotateZ(-fAngle);
    matFrame.RotateZ(fAngle);
    if (AngleBetweenVectors(matBackward.Row(0), vecTarget) < AngleBetweenVectors(matFrame.Row(0), vecTarget))
        matFrame = matBackward;
}

RylMatrix3 MakeFrameAlong(const RylVector3& vecDirection, const RylVector3& vecHint)
{
    RylVector3 vecUp = Normalized(Cross(vecDirection, vecHint));
    if (vecUp.IsZero()) // the hint says nothing, so any side will do
        vecUp = Normalized(Cross(vecDirection, std::abs(vecDirection.x) < 0.5f ? c_vecUnitX : c_vecUnitY));
    return {Normalized(Cross(vecUp, vecDirection)), vecUp, vecDirection};
}

RylMatrix3 LerpFrame(const RylMatrix3& matFrom, const RylMatrix3& matTo, float t)
{
    return {Lerp(matFrom.Row(0), matTo.Row(0), t), Lerp(matFrom.Row(1), matTo.Row(1), t),
            Lerp(matFrom.Row(2), matTo.Row(2), t)};
}

RylMatrix3 SSpineSegment::GetTurnedFrame(float fTurn) const
{
    RylMatrix3 matFrame = GetFrame();
    matFrame.Orthonormalize();
    matFrame.RotateAxisAngle(c_vecUnitZ, fTurn * 360.0f);
    return matFrame;
}

std::optional<SSpineSegment> FindSpineSegment(std::span<const SSpinePoint> samples, float fPercent, float fTolerance)
{
    // Relies on samples in rising order of percent.
    const auto itAfter = std::ranges::lower_bound(samples, fPercent - fTolerance, {}, &SSpinePoint::m_fPercent);
    if (itAfter == samples.end())
        return std::nullopt;

    const int nBefore = std::max(static_cast<int>(itAfter - samples.begin()) - 1, 0);
    const SSpinePoint& before = samples[nBefore];
    const float fSpan = itAfter->m_fPercent - before.m_fPercent;
    // With samples at 0, 0.5 and 1, a percent of 0.75 gives the last two and a weight of 0.5. At 0
    // both ends are the first sample and the weight is 1. The pointers lead into the samples,
    // which must outlive the segment.
    return SSpineSegment{&before, &*itAfter, nBefore, fSpan != 0.0f ? (fPercent - before.m_fPercent) / fSpan : 1.0f};
}

SClosestSpinePoint FindClosestPointOnSpine(std::span<const SSpinePoint> samples, const RylVector3& vecPoint)
{
    SClosestSpinePoint closest;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        const SSpinePoint& from = samples[i - 1];
        const SSpinePoint& to = samples[i];
        RylVector3 vecFoot;
        const float fDistance = ClosestPointOnSegment(vecPoint, from.m_vecPosition, to.m_vecPosition, vecFoot);
        if (!(fDistance < closest.m_fDistance))
            continue;

        const float fSpan = to.m_fDistance - from.m_fDistance;
        // A foot 1 along a span of 4, between percents 0.2 and 0.4, has a weight of 0.25 and a
        // percent of 0.25.
        const float fWeight = fSpan != 0.0f ? Clamp01(Distance(vecFoot, from.m_vecPosition) / fSpan) : 0.0f;
        closest = {vecFoot, Lerp(from.m_fPercent, to.m_fPercent, fWeight), fDistance};
    }
    return closest;
}

std::optional<float> PickTurnAboutSpine(const SSpinePickRequest& request, const RylVector3& vecCentre,
                                        const RylMatrix3& matFrame)
{
    constexpr float c_fRayBackOff = 100.0f;
    const RylVector3& vecDirection = request.m_vecViewDirection;
    const RylVector3 vecNormal = Normalized(Cross(request.m_vecViewRight, request.m_vecViewUp));
    const float fApproach = Dot(vecDirection, vecNormal);
    if (!(fApproach < 0.0f))
        return std::nullopt;

    // Starts the ray well behind the point, so that a plane somewhat nearer to the viewer still
    // lies ahead of it.
    const RylVector3 vecOrigin = request.m_vecPoint - c_fRayBackOff * vecDirection;
    const float t = -Dot(vecOrigin - vecCentre, vecNormal) / fApproach;
    if (t < 0.0f)
        return std::nullopt;

    const RylVector3 vecLocal = (vecOrigin + t * vecDirection - vecCentre) * matFrame.Inverted();
    // A hit along the frame's y axis gives 0, one along its x axis -0.25.
    return std::atan2(vecLocal.x, vecLocal.y) / -c_fTwoPi;
}
