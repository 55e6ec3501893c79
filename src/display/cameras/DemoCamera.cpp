/*
 * Flies a camera through shots of four seconds, built from two wobbling points: one carries the
 * eye, the other is what it looks at. Advance drives it: once a shot has run out it has
 * StartSegment draw the next, then it steps both points to the given time and sets the camera's
 * matrices, from which SetupView fills the view. Distances, drifts and radii are drawn in
 * proportion to the box, so that small and large scenes are filmed alike.
 */
#include "display/cameras/DemoCamera.h"

#include "display/cameras/3dCamera.h"
#include "gl/CameraView.h"

#include <ctime>

namespace
{
constexpr float c_fSegmentSeconds = 4.0f;
constexpr float c_fFieldOfView = 45.0f;
} // namespace

CDemoCamera::CDemoCamera() : CDemoCamera(static_cast<uint32_t>(std::time(nullptr))) {}

CDemoCamera::CDemoCamera(uint32_t uiSeed) : m_cRandom(uiSeed)
{
    SetName("Demo camera");
    CreateTransformProperties(true, true, true);
    SetExtents({RylVector3(), RylVector3()});
}

SObjectGuid CDemoCamera::GetClassGuid() const
{
    return c_guidCameraClass;
}

void CDemoCamera::SetupView(SCameraView& view)
{
    view.m_matCamera = GetDisplayMatrix();
    view.m_matModelView = view.m_matCamera.Inverted();
    view.m_fFieldOfView = c_fFieldOfView;
}

void CDemoCamera::Advance(float fTime, RylBoundingBox box)
{
    if (!box.IsValid())
        return;
    // Cuts off what lies below z = 0, so that it affects neither the eye's height nor the middle
    // of the box. The box is a copy, and the caller's stays as it was.
    box.m_vecMin.z = std::max(box.m_vecMin.z, 0.0f);
    if (fTime > m_fSegmentEnd)
        StartSegment(fTime, box);

    // After a cut StartSegment has just set the last time to now, so the elapsed time is 0 and the
    // new centres have not drifted yet.
    const float fElapsed = fTime - std::exchange(m_fLastTime, fTime);
    const RylVector3 vecEye = m_sEye.Step(fTime, fElapsed);
    const RylMatrix4 matCamera = AimFrom(vecEye, m_sTarget.Step(fTime, fElapsed));
    SetMatrix(matCamera);
    SetDisplayMatrix(matCamera);
}

void CDemoCamera::StartSegment(float fTime, const RylBoundingBox& box)
{
    const RylVector3 vecCentre = box.GetCenter();
    const RylVector3 vecSize = box.GetSize();
    const float fLongest = std::max({std::abs(vecSize.x), std::abs(vecSize.y), std::abs(vecSize.z)});

    const float fBearing = m_cRandom.Draw() * c_fTwoPi;
    // Even at 0.85 of the longest side this centre lies outside the box's footprint, whose corners
    // are at most 0.71 of that side from the middle.
    const float fDistance = m_cRandom.DrawRange(0.85f, 1.85f) * fLongest;
    m_sEye.m_vecCentre = {vecCentre.x + std::cos(fBearing) * fDistance, vecCentre.y + std::sin(fBearing) * fDistance,
                          m_cRandom.DrawRange(box.m_vecMin.z, box.m_vecMax.z)};
    m_sEye.m_vecDrift = DrawWithin({0.05f, 0.05f, 0.05f}) * fLongest;
    const RylVector3 vecRoot = DrawWithin({0.2f, 0.2f, 0.05f});
    // Cubing keeps the sign but favours slow wobbles: a root of 0.2 gives 0.008 radians per
    // second, one of 0.1 only 0.001.
    m_sEye.m_vecFrequency = ComponentProduct(vecRoot, ComponentProduct(vecRoot, vecRoot));
    m_sEye.m_fRadius = m_cRandom.DrawRange(0.1f, 0.25f) * fLongest;

    // A little below the middle, where the crown begins.
    const RylVector3 vecOffset = DrawWithin({0.05f, 0.05f, 0.0375f}) - c_vecUnitZ * 0.1125f;
    m_sTarget.m_vecCentre = vecCentre + ComponentProduct(vecOffset, vecSize);
    m_sTarget.m_vecDrift = DrawWithin({0.01f, 0.01f, 0.0025f}) * fLongest;
    m_sTarget.m_vecFrequency = DrawWithin({0.05f, 0.05f, 0.05f});
    m_sTarget.m_fRadius = m_cRandom.DrawRange(0.0f, 0.05f) * fLongest;
    // A shot takes 21 values of the table, the last of them unused, so that every cut starts where it always has.
    m_cRandom.Draw();

    m_fLastTime = fTime;
    m_fSegmentEnd = fTime + c_fSegmentSeconds;
}

RylVector3 CDemoCamera::DrawWithin(const RylVector3& vecLimit)
{
    RylVector3 vec;
    for (int i = 0; i < 3; ++i)
        vec[i] = m_cRandom.DrawSigned() * vecLimit[i];
    return vec;
}

RylVector3 CDemoCamera::SWanderer::Step(float fTime, float fElapsed)
{
    // The drift adds up from step to step, while the wobble below depends on the absolute time
    // alone.
    m_vecCentre += m_vecDrift * fElapsed;
    const RylVector3 vecPhase = m_vecFrequency * fTime;
    return m_vecCentre +
           RylVector3(std::cos(vecPhase.x), std::sin(vecPhase.y), 0.5f * std::sin(vecPhase.z)) * m_fRadius;
}
