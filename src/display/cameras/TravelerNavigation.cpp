/*
 * Moves a camera like a walker who looks around, rather than about a fixed point. Drags and the
 * wheel change the orientation and the eye, and MoveTo then sets the camera and carries the pivot
 * along in front of it. An orbiting kind that takes over the state therefore finds its pivot
 * straight ahead.
 */
#include "display/cameras/TravelerNavigation.h"

#include "framework/app/RylSysApp.h"

namespace
{
constexpr float c_fDegreesPerPixel = 0.25f;
constexpr float c_fTranslationPerPixel = 0.0075f; // of the framed size
constexpr float c_fPixelsPerWheelUnit = 0.1f;
constexpr float c_fSlideSpeed = 0.5f; // of the walking speed

// Shift lets the traveler leave the ground.
RylVector3 GetHeading(const RylVector3& vecAxis)
{
    return Normalized(SysApp().IsShiftDown() ? vecAxis : RylVector3(vecAxis.x, vecAxis.y, 0.0f));
}
} // namespace

void CTravelerNavigation::Wheel(int nDelta)
{
    // The wheel pitches the view instead of zooming: a delta of 120 counts as 12 pixels, or 3
    // degrees at a user scale of 1.
    MoveTo(YawAndPitch(GetOrientation(), 0.0f, float(nDelta) * c_fPixelsPerWheelUnit * GetRotationSpeed()), GetEye());
}

bool CTravelerNavigation::Drag(const RylVector2& vecDelta)
{
    const bool bSelect = SysApp().IsMouseButtonDown(EMouseAction::Select);
    const bool bNavigate = SysApp().IsMouseButtonDown(EMouseAction::Navigate);
    const RylVector2 vecDegrees = vecDelta * GetRotationSpeed();
    const RylVector2 vecSteps = vecDelta * GetTranslationSpeed();
    RylMatrix3 matOrientation = GetOrientation();
    RylVector3 vecEye = GetEye();

    // Select alone turns sideways and walks, both buttons together look around on the spot, and
    // Navigate alone slides. The turn comes first so that the step below follows the new heading.
    if (bSelect)
        matOrientation = YawAndPitch(matOrientation, -vecDegrees.x, bNavigate ? vecDegrees.y : 0.0f);
    if (bSelect && !bNavigate)
        vecEye += GetHeading(-matOrientation.Row(2)) * vecSteps.y;
    if (bNavigate && !bSelect)
    {
        const RylVector3 vecUp = SysApp().IsShiftDown() ? matOrientation.Row(1) : c_vecUnitZ;
        vecEye += (GetHeading(matOrientation.Row(0)) * vecSteps.x + vecUp * vecSteps.y) * c_fSlideSpeed;
    }

    MoveTo(matOrientation, vecEye);
    return bSelect || bNavigate;
}

void CTravelerNavigation::FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp)
{
    const float fDistance = MeasureFramedBox(box);
    RylVector3 vecBack = Cross(Normalized(vecRight), Normalized(vecUp));
    // Looking straight up or down would leave the heading undefined.
    if (std::abs(vecBack.z) == 1.0f)
        vecBack = Normalized(Cross(vecRight, Normalized(vecUp) + c_vecUnitZ * 0.1f));

    // For a view from straight above with +x to the right and +y up, the back axis has become (0,
    // -0.1, 1) before normalizing, which gives AimFrom a level distance to find the yaw from.
    const RylVector3 vecEye = m_s.m_vecPivot + vecBack * fDistance;
    SetCamera(AimFrom(vecEye, m_s.m_vecPivot).GetBasis(), vecEye);
    UpdateCamera();
}

void CTravelerNavigation::UpdateCamera()
{
    m_s.m_fRotationScale = c_fDegreesPerPixel;
    m_s.m_fTranslationScale = c_fTranslationPerPixel * m_s.m_fLongestExtent;
    // Aiming from the origin along the present viewing direction rebuilds the same view without
    // roll, for instance after the trackball.
    MoveTo(AimFrom({}, -GetOrientation().Row(2)).GetBasis(), GetEye());
}

void CTravelerNavigation::MoveTo(const RylMatrix3& matOrientation, const RylVector3& vecEye)
{
    SetCamera(matOrientation, vecEye);
    // Has to follow SetCamera, since it reads the new eye and orientation back from the camera.
    CarryPivot();
}

void CTravelerNavigation::CarryPivot()
{
    // The length is the one last noted by an orbiting kind or read from a document. With the eye
    // at (0, 0, 2), looking along +y, and a length of 5, the pivot lands at (0, 5, 2).
    m_s.m_vecPivot = GetEye() - GetOrientation().Row(2) * m_s.m_vecCameraToPivot.Length();
}
