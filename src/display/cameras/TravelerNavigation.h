// A camera that walks or flies and turns on the spot, carrying the pivot at a fixed distance in front of it.
// It reads the buttons themselves: neither the control scheme's gestures nor the reverse switches apply.
#pragma once

#include "display/cameras/Navigation.h"

class CTravelerNavigation : public CNavigation
{
public:
    using CNavigation::CNavigation;

    ENavigationType GetType() const override { return ENavigationType::Traveler; }
    void Wheel(int nDelta) override;
    bool Drag(const RylVector2& vecDelta) override;
    void FrameBox(const RylBoundingBox& box, const RylVector3& vecRight, const RylVector3& vecUp) override;
    void UpdateCamera() override;

private:
    void MoveTo(const RylMatrix3& matOrientation, const RylVector3& vecEye);
    void CarryPivot();
};
