// The starting state of a generator's own curve properties, each of which has a constant parent curve.
#pragma once

#include "framework/properties/RylBezierSpline.h"

#include <cfloat>
#include <optional>

class CSplineProperty;

struct SCurveSetup
{
    float m_fValue = 0.0f;
    float m_fMin = -FLT_MAX;
    float m_fMax = FLT_MAX;
    float m_fCascade = 0.0f;
    std::optional<ECurvePreset> m_eProfile = std::nullopt;
    bool m_bClampProfile = false;
    bool m_bDistribution = false;
    bool m_bInteger = false;
    bool m_bHasVariance = true;

    void ApplyTo(CSplineProperty& property) const;
};
