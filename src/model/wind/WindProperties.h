// The settings of the wind object. The pointers borrow from its property container and are never null.
#pragma once

#include "model/wind/WindParams.h"

class CSplineProperty;
class RylProperty;

// Documents store the numbers of these four.

// Each is one bit, so that a mask can name several.
enum class EWindStyle
{
    NoWind = 1,
    LegacyBetter = 2,
    LegacyBest = 4,
    Palm = 8,
    Custom = 16, // not offered any more
    Fastest = 32,
    Fast = 64,
    Better = 128,
    Best = 256
};

enum EBranchWindStyle
{
    BRANCH_WIND_DISABLED,
    BRANCH_WIND_SIMPLE,
    BRANCH_WIND_DIRECTIONAL,
    BRANCH_WIND_PALM_FROND
};

enum ELeafRippleStyle
{
    LEAF_RIPPLE_NONE,
    LEAF_RIPPLE_VERTEX_NORMAL,
    LEAF_RIPPLE_COMPUTED
};

enum EFrondRippleStyle
{
    FROND_RIPPLE_NONE,
    FROND_RIPPLE_ONE_SIDED,
    FROND_RIPPLE_TWO_SIDED
};

inline constexpr int c_nOscillationSwaying = 1; // of "Oscillation style"
inline constexpr int c_nBothLeafGroups = 2;     // of "Leaf Motion:Group"

struct SWindCommandProps
{
    RylProperty* m_pImport;
    RylProperty* m_pExport;
    RylProperty* m_pCopy;
    RylProperty* m_pPaste;
    RylProperty* m_pResetToDefaults;
    RylProperty* m_pResetWindWeights;
    RylProperty* m_pWizard;
};

struct SWindSettingProps
{
    RylProperty* m_pEnabled;
    RylProperty* m_pStrength;
    RylProperty* m_pStrengthResponse;
    RylProperty* m_pDirectionResponse;
    RylProperty* m_pAnchorOffset;
    RylProperty* m_pAnchorDistanceScale;
    RylProperty* m_pDistanceScalar;
    RylProperty* m_pFrequencyScalar;
    RylProperty* m_pAdherenceScalar;
};

// A curve's profile maps the wind strength to a factor for its Value.
struct SWindGlobalProps
{
    RylProperty* m_pEnabled;
    RylProperty* m_pPreserveShape;
    RylProperty* m_pHeightExponent;
    CSplineProperty* m_pDistance;
    CSplineProperty* m_pFrequency;
    CSplineProperty* m_pDirectionAdherence;
};

struct SWindBranchLevelProps
{
    RylProperty* m_pStyle;
    CSplineProperty* m_pDistance;
    CSplineProperty* m_pFrequency;
    CSplineProperty* m_pDirectionAdherence;
    CSplineProperty* m_pTurbulence; // a Value with an Enabled box
    CSplineProperty* m_pWhip;       // a curve with an Enabled box
    RylProperty* m_pOscillationStyle;
    RylProperty* m_pSwayBias;
    RylProperty* m_pSwayFreq;
};

// Flip, twist and throw are in degrees.
struct SWindLeafGroupProps
{
    RylProperty* m_pRippleStyle;
    CSplineProperty* m_pRippleDistance;
    CSplineProperty* m_pRippleFrequency;
    RylProperty* m_pTumbleEnabled;
    CSplineProperty* m_pTumbleFlip;
    CSplineProperty* m_pTumbleTwist;
    CSplineProperty* m_pTumbleFrequency;
    CSplineProperty* m_pTumbleDirectionAdherence;
    RylProperty* m_pTwitchEnabled;
    CSplineProperty* m_pTwitchThrow;
    CSplineProperty* m_pTwitchFrequency;
    RylProperty* m_pTwitchSharpness;
    RylProperty* m_pOcclusionEnabled;
    RylProperty* m_pLeewardDampening;
};

struct SWindFrondProps
{
    RylProperty* m_pStyle;
    CSplineProperty* m_pDistance;
    CSplineProperty* m_pFrequency;
    RylProperty* m_pTile;
    RylProperty* m_pAdjustLighting;
    RylProperty* m_pLightingScalar;
};

struct SWindGustingProps
{
    RylProperty* m_pEnabled;
    RylProperty* m_pFrequency;
    CSplineProperty* m_pStrength; // Value ± Variance
    CSplineProperty* m_pDuration; // likewise
    RylProperty* m_pRise;
    RylProperty* m_pFall;
};

// Rolling wind is stored and handed on, but never offered for editing.
struct SWindRollingProps
{
    RylProperty* m_pEnabled;
    RylProperty* m_pBranchFieldMin;
    RylProperty* m_pBranchLightingAdjust;
    RylProperty* m_pBranchVerticalOffset;
    RylProperty* m_pBranchRipple;
    RylProperty* m_pLeafRippleMin;
    RylProperty* m_pLeafTumbleMin;
    RylProperty* m_pNoiseDensity;
    RylProperty* m_pNoiseTwist;
    RylProperty* m_pNoiseTurbulence;
    RylProperty* m_pNoisePeriod;
    RylProperty* m_pNoiseSpeed;
    RylProperty* m_pNoiseRendering;
    RylProperty* m_pNoiseRenderHeight;
};

struct SWindProperties
{
    SWindCommandProps m_sCommands;
    RylProperty* m_pStyle;
    SWindSettingProps m_sSettings;
    SWindGlobalProps m_sGlobal;
    std::array<SWindBranchLevelProps, c_nWindBranchLevels> m_aBranchLevels;
    RylProperty* m_pLeafEnabled;
    RylProperty* m_pLeafGroup; // which of the groups the property bar shows
    std::array<SWindLeafGroupProps, c_nWindLeafGroups> m_aLeafGroups;
    SWindFrondProps m_sFrond;
    SWindGustingProps m_sGusting;
    SWindRollingProps m_sRolling;
};
