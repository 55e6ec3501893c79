#pragma once

#include <array>

// What a scene camera sees at one moment, in the program's axes.
struct SSceneCameraView
{
    std::array<double, 3> m_adViewpoint = {-30.0, -30.0, 30.0};
    std::array<double, 3> m_adCentre = {0.0, 0.0, 0.0};
    std::array<double, 3> m_adUp = {0.0, 0.0, 1.0};
    float m_fFieldOfView = 40.0f; // vertical, in degrees
    float m_fAspectRatio = 1.333333f;
    float m_fNear = 0.1f;
    float m_fFar = 4000.0f;
    bool m_bOrthographic = false;
    float m_fHalfWidth = 0.0f; // of an orthographic view
    float m_fHalfHeight = 0.0f;
};
