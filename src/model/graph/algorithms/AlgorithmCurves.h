// The defaults of the curves that several algorithms have.
#pragma once

#include "model/graph/CurveSetup.h"

// A number of children or of steps, whose profile says where along the parent they go.
constexpr SCurveSetup DistributedCount(float fValue)
{
    return {.m_fValue = fValue,
            .m_fMin = 0.0f,
            .m_fCascade = 1.0f,
            .m_eProfile = ECurvePreset::Max,
            .m_bClampProfile = true,
            .m_bDistribution = true,
            .m_bInteger = true};
}

// The profile of a roll adds to the angle; the other profiles multiply.
constexpr SCurveSetup c_sRollCurve{.m_eProfile = ECurvePreset::Min};
constexpr SCurveSetup c_sSweepCurve{.m_fValue = 1.0f, .m_eProfile = ECurvePreset::Max};
constexpr SCurveSetup c_sJumbleCurve{.m_bHasVariance = false};
constexpr SCurveSetup c_sStepSpreadCurve{.m_fMin = 0.0f, .m_eProfile = ECurvePreset::Max, .m_bClampProfile = true};
constexpr SCurveSetup c_sStepRollCurve{.m_eProfile = ECurvePreset::Max, .m_bClampProfile = true};
