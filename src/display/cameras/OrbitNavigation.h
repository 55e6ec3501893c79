// The two kinds of navigation that keep the camera looking at the pivot. Which drag turns, pans or zooms is decided by
// the application's control scheme.
#pragma once

#include "display/cameras/Navigation.h"

class COrbitNavigation : public CNavigation
{
public:
    using CNavigation::CNavigation;

    void Wheel(int nDelta) override;
    bool Drag(const RylVector2& vecDelta) override;

protected:
    // In degrees; positive angles follow a drag to the left and upwards.
    virtual RylMatrix3 Turn(const RylMatrix3& matOrientation, float fYaw, float fPitch) const = 0;
    // True when a zoom drag moves the pivot along with the camera.
    virtual bool DolliesPivot() const = 0;

    void Frame(const RylBoundingBox& box, const RylMatrix3& matOrientation);
    void UpdateCameraToPivot() { m_s.m_vecCameraToPivot = GetEye() - m_s.m_vecPivot; }

private:
    float GetDistance() const { return Distance(GetEye(), m_s.m_vecPivot); }
    float ScaleDistance(float fFraction) const;
    float GetPivotSpeed() const;
    void PlaceCamera(const RylMatrix3& matOrientation, float fDistance);
};

// Turns like a turntable, so that the horizon stays level.
class CStandardNavigation : public COrbitNavigation
{
public:
    using COrbitNavigation::COrbitNavigation;

    ENavigationType GetType() const override { return ENavigationType::Standard; }
    void FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp) override;
    void UpdateCamera() override;

private:
    RylMatrix3 Turn(const RylMatrix3& matOrientation, float fYaw, float fPitch) const override;
    bool DolliesPivot() const override;
};

// Turns about the camera's own axes, so that the view can roll.
class CTrackballNavigation : public COrbitNavigation
{
public:
    using COrbitNavigation::COrbitNavigation;

    ENavigationType GetType() const override { return ENavigationType::Trackball; }
    void FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp) override;

private:
    RylMatrix3 Turn(const RylMatrix3& matOrientation, float fYaw, float fPitch) const override;
    bool DolliesPivot() const override;
};
