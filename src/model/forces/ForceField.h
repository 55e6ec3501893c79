// How the forces that need no mesh turn a direction of growth.
#pragma once

#include "model/forces/ForceTypes.h"

struct SAttenuation
{
    // 1 up to the start distance, 0 beyond the end distance.
    float GetFactor(float fDistance) const;

    EAttenuationType m_eType = EAttenuationType::None;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
};

struct SForceField
{
    // Zero for the type Mesh and for a type that does not exist.
    RylVector3 GetOffset(float fWeight, const SGrowthState& sGrowth) const;

    EForceType m_eType = EForceType::Direction;
    float m_fStrength = 0.0f;
    SAttenuation m_sAttenuation;

    // In model space.
    RylVector3 m_vecPosition;
    RylVector3 m_vecAxis; // the force's own -Z
    RylVector3 m_vecSide; // the force's own -X
};
