// The wind of one frame, as the shaders read it. The defaults stand for a wind that is switched off.
#pragma once

#include "framework/math/RylVector3.h"
#include "model/wind/WindParams.h"

#include <bit>

// A "time" is the integral of an oscillation's speed, so that a change of speed never makes the motion jump.
struct SWindShaderValues
{
    // The fields below add up to 3 + 1 + 3 + 5 + 4 + 4 + 4 + 2 + 20 + 4 + 12 = 62 floats.
    // operator[] casts the whole record to an array of this many floats, and std::bit_cast
    // compiles only between types of equal size, so a field added or removed without a new count
    // stops the build.
    static constexpr size_t c_uiCount = 62;

    struct SGlobal
    {
        float m_fTime = 0.0f;
        float m_fDistance = 0.0f;
        // The reciprocal of the height parameter, or 1 where that height is 0;
        // CWindState::FillMotion works it out.
        float m_fInverseHeight = 1.0f;
        float m_fHeightExponent = 1.0f;
        float m_fDirectionAdherence = 0.0f;
    };

    // CWindState::FillBranchLevel fills this type and the next two by position, not by name.
    // Swapping two fields here would still compile and would exchange their values.
    struct SBranchMotion
    {
        float m_fTime = 0.0f;
        float m_fDistance = 0.0f;
    };

    struct SBranchDirection
    {
        float m_fTurbulence = 0.0f;
        float m_fAdherence = 0.0f;
    };

    struct SBranchTwitch
    {
        float m_fAmount = 0.0f;
        float m_fFrequencyScale = 0.0f;
    };

    struct SLeafGroup
    {
        float m_fRippleTime = 0.0f;
        float m_fRippleDistance = 0.0f;
        float m_fTumbleTime = 0.0f;
        float m_fTumbleFlip = 0.0f;
        float m_fTumbleTwist = 0.0f;
        float m_fTumbleDirectionAdherence = 0.0f;
        float m_fTwitchThrow = 0.0f;
        // Grows as the twitches slow down, and is 0 while their speed is 0.
        float m_fTwitchSharpness = 0.0f;
        float m_fTwitchTime = 0.0f;
        float m_fLeewardScalar = 1.0f;
    };

    struct SFrond
    {
        float m_fTime = 0.0f;
        float m_fDistance = 0.0f;
        float m_fTile = 0.0f;
        float m_fLightingScalar = 1.0f;
    };

    struct SRolling
    {
        float m_fNoiseSize = 0.0f;
        float m_fNoiseTwist = 0.0f;
        float m_fNoiseTurbulence = 0.0f;
        float m_fNoisePeriod = 0.0f;
        float m_fLeafRippleMin = 0.0f;
        float m_fLeafTumbleMin = 0.0f;
        float m_fBranchFieldMin = 0.0f;
        float m_fBranchRipple = 0.0f;
        // The two offsets build up from frame to frame, while the other fields of this type are
        // copied unchanged from the parameters.
        float m_fOffsetX = 0.0f;
        float m_fOffsetY = 0.0f;
        float m_fBranchLightingAdjust = 0.0f;
        float m_fBranchVerticalOffset = 0.0f;
    };

    RylVector3 m_vecDirection = c_vecUnitX;                               // float 0
    float m_fStrength = 0.0f;                                             // 3
    RylVector3 m_vecAnchor;                                               // 4
    SGlobal m_sGlobal;                                                    // 7
    std::array<SBranchMotion, c_nWindBranchLevels> m_aBranchMotion;       // 12
    std::array<SBranchDirection, c_nWindBranchLevels> m_aBranchDirection; // 16
    std::array<SBranchTwitch, c_nWindBranchLevels> m_aBranchTwitch;       // 20
    // Plain floats have no initializers of their own, so without the braces a new record could
    // hold indeterminate numbers here.
    std::array<float, c_nWindBranchLevels> m_afBranchWhip{};              // 24
    std::array<SLeafGroup, c_nWindLeafGroups> m_aLeafGroups;              // 26
    SFrond m_sFrond;                                                      // 46
    SRolling m_sRolling;                                                  // 50

    // The record as a flat run of floats.
    float operator[](size_t i) const { return std::bit_cast<std::array<float, c_uiCount>>(*this)[i]; }
};
