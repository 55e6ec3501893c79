/*
 * Moves a camera around a pivot that it keeps in the middle of the view. Wheel and Drag reduce the
 * input to an orientation, a distance and perhaps a shifted pivot, and PlaceCamera derives the eye
 * from these three. The subclasses decide how a drag turns the camera, when a zoom drag takes the
 * pivot along and which orientation framing starts from. The offset from pivot to eye is noted
 * after each placement, because the traveler kind relies on its length.
 */
#include "display/cameras/OrbitNavigation.h"

#include "framework/app/RylMouseState.h"

namespace
{
// Fractions of the distance to the pivot.
constexpr float c_fZoomPerWheelUnit = 0.001f;
constexpr float c_fZoomPerPixel = 0.01f;

// Fractions of the framed size.
constexpr float c_fNearestDistance = 0.001f;
constexpr float c_fTranslationPerPixel = 0.01f;

constexpr float c_fDegreesPerPixel = 0.5f;

float SignOf(bool bReversed)
{
    return bReversed ? -1.0f : 1.0f;
}
} // namespace

void COrbitNavigation::Wheel(int nDelta)
{
    // The two conditions cancel out when both hold. With a positive sign and a user scale of 1, a
    // delta of 120 at distance 10 moves the camera out to 11.2.
    const float fSign = SignOf(GetReverseNavigation().m_bZooming != SysApp().IsAutodeskControlScheme());
    PlaceCamera(GetOrientation(), ScaleDistance(c_fZoomPerWheelUnit * float(nDelta) * fSign));
}

bool COrbitNavigation::Drag(const RylVector2& vecDelta)
{
    const RylSysApp& app = SysApp();
    const SReverseNavigation reverse = GetReverseNavigation();
    RylMatrix3 matOrientation = GetOrientation();
    float fDistance = GetDistance();
    bool bHandled = true;

    // The first gesture that matches wins, so the order of these tests matters wherever a control
    // scheme lets two of them hold at once.
    if (app.IsRotateGesture())
    {
        const RylVector2 vecDegrees = vecDelta * (SignOf(reverse.m_bRotating) * GetRotationSpeed());
        matOrientation = Turn(matOrientation, -vecDegrees.x, vecDegrees.y);
    }
    else if (app.IsZoomGesture(false))
    {
        const float fPixels = app.GetControlScheme() == EControlScheme::Maya ? vecDelta.y - vecDelta.x : vecDelta.y;
        const float fAway = fPixels * SignOf(reverse.m_bZooming != app.IsZoomDragReversed());
        // Moving the pivot along the back axis with the distance unchanged takes the camera along,
        // so it can travel past the point where a plain zoom would stop.
        if (DolliesPivot())
            m_s.m_vecPivot += matOrientation.Row(2) * (fAway * GetPivotSpeed());
        else
            fDistance = ScaleDistance(c_fZoomPerPixel * fAway);
    }
    else if (app.IsPanGesture(false))
    {
        const RylVector2 vecShift = vecDelta * (SignOf(reverse.m_bPanning) * GetPivotSpeed());
        // The shift is turned from the camera's axes into those of its parent. It is subtracted so
        // that the scene follows the pointer, which means that the camera goes the other way.
        m_s.m_vecPivot -= RylVector3(vecShift.x, vecShift.y, 0.0f) * matOrientation;
    }
    else
    {
        bHandled = false;
    }

    PlaceCamera(matOrientation, fDistance);
    return bHandled;
}

void COrbitNavigation::Frame(const RylBoundingBox& box, const RylMatrix3& matOrientation)
{
    // Must come first, as it notes the longest extent that the translation scale is taken from.
    // The pivot is used as it stands and not moved to the box.
    const float fDistance = MeasureFramedBox(box);
    m_s.m_fRotationScale = c_fDegreesPerPixel;
    m_s.m_fTranslationScale = c_fTranslationPerPixel * m_s.m_fLongestExtent;
    PlaceCamera(matOrientation, fDistance);
}

float COrbitNavigation::ScaleDistance(float fFraction) const
{
    // The lower limit keeps a strong zoom from carrying the camera through the pivot, and lets it
    // get away again from a distance of 0, which no factor could change.
    return std::max(GetDistance() * (1.0f + fFraction * m_s.m_fUserTranslationScale),
                    c_fNearestDistance * m_s.m_fLongestExtent);
}

// Grows with the distance, so that the scene keeps up with the pointer.
float COrbitNavigation::GetPivotSpeed() const
{
    // Framing never leaves a 0 here, but ReadXml can take one from a document.
    if (m_s.m_fLongestExtent == 0.0f)
        return 0.0f;
    // The 0.1 keeps some speed when the camera is at the pivot. Just after framing a size of 4,
    // the distance is 8 and the speed 0.04 * (2 + 0.1) * 0.25 = 0.021 per pixel.
    return GetTranslationSpeed() * (GetDistance() / m_s.m_fLongestExtent + 0.1f) * 0.25f;
}

void COrbitNavigation::PlaceCamera(const RylMatrix3& matOrientation, float fDistance)
{
    SetCamera(matOrientation, m_s.m_vecPivot + Normalized(matOrientation.Row(2)) * fDistance);
    UpdateCameraToPivot();
}

// ---- Standard ----

void CStandardNavigation::FrameBox(const RylBoundingBox& box, const RylVector3&, const RylVector3&)
{
    // A camera that was never turned would look straight down.
    constexpr float c_fSine45 = 0.70710678f;
    constexpr RylMatrix3 c_matDiagonal({c_fSine45, -c_fSine45, 0.0f}, c_vecUnitZ, {-c_fSine45, -c_fSine45, 0.0f});
    const RylMatrix3 matOrientation = GetOrientation();
    // Only an exact identity counts as never turned; any other orientation is kept, and the
    // directions passed in are ignored.
    Frame(box, matOrientation == RylMatrix3() ? c_matDiagonal : matOrientation);
}

void CStandardNavigation::UpdateCamera()
{
    // The eye stays where it is and the camera turns towards the pivot, losing any roll left by
    // the trackball.
    SetCamera(AimFrom(GetEye(), m_s.m_vecPivot).GetBasis(), GetEye());
    UpdateCameraToPivot();
}

RylMatrix3 CStandardNavigation::Turn(const RylMatrix3& matOrientation, float fYaw, float fPitch) const
{
    return YawAndPitch(matOrientation, fYaw, fPitch);
}

bool CStandardNavigation::DolliesPivot() const
{
    return SysApp().IsShiftDown() && !SysApp().IsAltDown();
}

// ---- Trackball ----

void CTrackballNavigation::FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp)
{
    RylMatrix3 matOrientation(vecRight, vecUp, Cross(vecRight, vecUp));
    matOrientation.Orthonormalize();
    Frame(box, matOrientation);
}

RylMatrix3 CTrackballNavigation::Turn(const RylMatrix3& matOrientation, float fYaw, float fPitch) const
{
    // Multiplying from the left turns about the camera's own axes, where YawAndPitch multiplies
    // from the right to use those of the parent.
    return RylMatrix3::Rotation(c_vecUnitX, fPitch) * RylMatrix3::Rotation(c_vecUnitY, fYaw) * matOrientation;
}

bool CTrackballNavigation::DolliesPivot() const
{
    return SysApp().IsShiftDown();
}
