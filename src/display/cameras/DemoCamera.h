// A camera that flies about the scene by itself and cuts to a new shot every few seconds, or at a click.
#pragma once

#include "framework/math/RandomTable.h"
#include "gl/Ryl3dCamera.h"

class CDemoCamera : public Ryl3dCamera
{
public:
    // Takes another path on every run.
    CDemoCamera();
    explicit CDemoCamera(uint32_t uiSeed);

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Demo camera"; }
    bool Animate() override { return true; }
    void SetupView(SCameraView& view) override;
    void OnPress(const RylMouseState& /*mouse*/) override { m_fSegmentEnd = 0.0f; }

    // Flies on to that time, in seconds. An empty box leaves the camera where it is.
    void Advance(float fTime, RylBoundingBox box);

private:
    // A point that wobbles about a drifting centre.
    struct SWanderer
    {
        RylVector3 m_vecCentre;
        RylVector3 m_vecDrift;     // per second
        RylVector3 m_vecFrequency; // radians per second
        float m_fRadius = 0.0f;

        RylVector3 Step(float fTime, float fElapsed);
    };

    void StartSegment(float fTime, const RylBoundingBox& box);
    // Each component is drawn between the opposite of the limit's and the limit's own.
    RylVector3 DrawWithin(const RylVector3& vecLimit);

    SWanderer m_sEye;
    SWanderer m_sTarget;
    float m_fLastTime = 0.0f;
    float m_fSegmentEnd = 0.0f;
    CRandomStream m_cRandom;
};
