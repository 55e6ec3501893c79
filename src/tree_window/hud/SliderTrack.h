// The upright stretch of window pixels along which the handles of a slider move.
#pragma once

#include "framework/math/MathUtilities.h"

#include <cmath>

struct SSliderTrack
{
    static constexpr float c_fShortest = 40.0f;

    float m_fBottom = 0.0f;
    float m_fTop = 0.0f;

    float GetLength() const { return m_fTop - m_fBottom; }
    // A track that is too short is neither drawn nor hit.
    bool IsShown() const { return GetLength() > c_fShortest; }
    float GetY(float fFraction) const { return m_fBottom + GetLength() * fFraction; }
    float GetFraction(float y) const { return Clamp01((y - m_fBottom) / GetLength()); }

    static bool IsNear(float y, float fHandleY) { return std::abs(y - fHandleY) < 10.0f; }
};
