// Turns the wind properties into the plain numbers and switches of the wind state.

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"

namespace
{
constexpr float c_fNoiseSizePerDensity = 0.001f;
constexpr float c_fNoiseFramesPerSecond = 60.0f; // the speed of the noise is entered per frame

// The factors that apply to every kind of motion.
struct SScalars
{
    float m_fDistance;
    float m_fFrequency;
    float m_fAdherence;
};

float Value(const RylProperty* pProperty)
{
    return static_cast<float>(pProperty->GetFloat());
}

// Samples the curve over wind strengths from 0 to 1, both ends included, so the table needs at
// least two entries. Each entry is factor * curve value * profile: with 1.5, 2 and a profile of
// 0.25 at that strength, it holds 0.75.
WindTable Table(const CSplineProperty* pCurve, float fFactor)
{
    WindTable afTable;
    for (size_t i = 0; i < afTable.size(); ++i)
    {
        const float fStrength = static_cast<float>(i) / static_cast<float>(afTable.size() - 1);
        afTable[i] = fFactor * pCurve->GetCurveValue() * pCurve->Evaluate(fStrength, nullptr, /*bProfile=*/true);
    }
    return afTable;
}

// The strength is absent because UpdateWind sends it on its own. The distance, frequency and
// adherence scalars are absent too, since they are multiplied into the other groups' values.
SWindParams::SSettings ConvertSettings(const SWindSettingProps& s)
{
    return {.StrengthResponse = Value(s.m_pStrengthResponse),
            .DirectionResponse = Value(s.m_pDirectionResponse),
            .AnchorOffset = Value(s.m_pAnchorOffset),
            .AnchorDistanceScale = Value(s.m_pAnchorDistanceScale)};
}

// Nothing fills an entry that no line here names, so a new kind of oscillation needs its own line.
std::array<WindTable, OSC_COUNT> ConvertOscillation(const SWindProperties& s, float fScalar)
{
    std::array<WindTable, OSC_COUNT> aTables;
    aTables[OSC_GLOBAL] = Table(s.m_sGlobal.m_pFrequency, fScalar);
    for (int i = 0; i < c_nWindBranchLevels; ++i)
        aTables[OSC_BRANCH_1 + i] = Table(s.m_aBranchLevels[i].m_pFrequency, fScalar);
    for (int i = 0; i < c_nWindLeafGroups; ++i)
    {
        // Relies on the leaf entries of the second group lying exactly one stride behind those of
        // the first, in the same order.
        const int nShift = i * c_nLeafOscillationStride;
        aTables[OSC_LEAF_RIPPLE_1 + nShift] = Table(s.m_aLeafGroups[i].m_pRippleFrequency, fScalar);
        aTables[OSC_LEAF_TUMBLE_1 + nShift] = Table(s.m_aLeafGroups[i].m_pTumbleFrequency, fScalar);
        aTables[OSC_LEAF_TWITCH_1 + nShift] = Table(s.m_aLeafGroups[i].m_pTwitchFrequency, fScalar);
    }
    aTables[OSC_FROND_RIPPLE] = Table(s.m_sFrond.m_pFrequency, fScalar);
    return aTables;
}

// The height is measured from the model by UpdateWind; it is not a property of the fan.
SWindParams::SGlobal ConvertGlobal(const SWindGlobalProps& s, const SScalars& sScalars, float fHeight)
{
    return {.Height = fHeight,
            .HeightExponent = Value(s.m_pHeightExponent),
            .Distance = Table(s.m_pDistance, sScalars.m_fDistance),
            .DirectionAdherence = Table(s.m_pDirectionAdherence, sScalars.m_fAdherence)};
}

// Whip and turbulence ignore the common scalars. Turbulence is passed as the bare curve value, so
// its profile over the wind strength plays no part, whereas whip gets a full table.
SWindParams::SBranchLevel ConvertBranchLevel(const SWindBranchLevelProps& s, const SScalars& sScalars)
{
    return {.Distance = Table(s.m_pDistance, sScalars.m_fDistance),
            .DirectionAdherence = Table(s.m_pDirectionAdherence, sScalars.m_fAdherence),
            .Whip = Table(s.m_pWhip, 1.0f),
            .Turbulence = s.m_pTurbulence->GetCurveValue(),
            .Twitch = Value(s.m_pSwayBias) * sScalars.m_fDistance,
            .TwitchFrequencyScale = Value(s.m_pSwayFreq) * sScalars.m_fFrequency};
}

SWindParams::SLeafGroup ConvertLeafGroup(const SWindLeafGroupProps& s, const SScalars& sScalars)
{
    // Joins the distance scalar and the change from degrees to radians in one factor. With a
    // scalar of 2, a flip of 90 degrees becomes 180 degrees, or about 3.14. The ripple is a length
    // and takes the plain scalar.
    const float fAngleScalar = DegToRad(sScalars.m_fDistance);
    return {.RippleDistance = Table(s.m_pRippleDistance, sScalars.m_fDistance),
            .TumbleFlip = Table(s.m_pTumbleFlip, fAngleScalar),
            .TumbleTwist = Table(s.m_pTumbleTwist, fAngleScalar),
            .TumbleDirectionAdherence = Table(s.m_pTumbleDirectionAdherence, sScalars.m_fAdherence),
            .TwitchThrow = Table(s.m_pTwitchThrow, fAngleScalar),
            .TwitchSharpness = Value(s.m_pTwitchSharpness),
            .LeewardScalar = 1.0f - Value(s.m_pLeewardDampening)};
}

// Only the ripple distance follows the common scalar; tiling and lighting pass unchanged.
SWindParams::SFrond ConvertFrond(const SWindFrondProps& s, const SScalars& sScalars)
{
    return {.RippleDistance = Table(s.m_pDistance, sScalars.m_fDistance),
            .RippleTile = Value(s.m_pTile),
            .RippleLightingScalar = Value(s.m_pLightingScalar)};
}

// Rolling wind takes none of the common scalars, only changes of unit: a density of 5 becomes a
// size of 0.005, and a speed of 0.5 per frame becomes 30 per second.
SWindParams::SRolling ConvertRolling(const SWindRollingProps& s)
{
    return {.NoiseSize = Value(s.m_pNoiseDensity) * c_fNoiseSizePerDensity,
            .NoiseTwist = Value(s.m_pNoiseTwist),
            .NoiseTurbulence = Value(s.m_pNoiseTurbulence),
            .NoisePeriod = Value(s.m_pNoisePeriod),
            .NoiseSpeed = Value(s.m_pNoiseSpeed) * c_fNoiseFramesPerSecond,
            .BranchFieldMin = Value(s.m_pBranchFieldMin),
            .BranchLightingAdjust = Value(s.m_pBranchLightingAdjust),
            .BranchVerticalOffset = Value(s.m_pBranchVerticalOffset),
            .BranchRipple = Value(s.m_pBranchRipple),
            .LeafRippleMin = Value(s.m_pLeafRippleMin),
            .LeafTumbleMin = Value(s.m_pLeafTumbleMin)};
}

// Switching gusts off sends a frequency of 0 and leaves the other values in place. Variance is the
// half-width of a range: a strength of 0.5 with a variance of 0.2 runs from 0.3 to 0.7.
SWindParams::SGusting ConvertGusting(const SWindGustingProps& s)
{
    return {.Frequency = s.m_pEnabled->GetBool() ? Value(s.m_pFrequency) : 0.0f,
            .StrengthMin = s.m_pStrength->GetCurveValue() - s.m_pStrength->GetVariance(),
            .StrengthMax = s.m_pStrength->GetCurveValue() + s.m_pStrength->GetVariance(),
            .DurationMin = s.m_pDuration->GetCurveValue() - s.m_pDuration->GetVariance(),
            .DurationMax = s.m_pDuration->GetCurveValue() + s.m_pDuration->GetVariance(),
            .RiseScalar = Value(s.m_pRise),
            .FallScalar = Value(s.m_pFall)};
}

SWindParams Convert(const SWindProperties& s, float fHeight)
{
    // Read once here, so that every group is scaled by the same factors. The branch levels and
    // leaf groups are written out by index below, so a higher count needs more entries there as
    // well as in the loops.
    const SScalars sScalars = {Value(s.m_sSettings.m_pDistanceScalar), Value(s.m_sSettings.m_pFrequencyScalar),
                               Value(s.m_sSettings.m_pAdherenceScalar)};
    return {.Settings = ConvertSettings(s.m_sSettings),
            .Oscillation = ConvertOscillation(s, sScalars.m_fFrequency),
            .Global = ConvertGlobal(s.m_sGlobal, sScalars, fHeight),
            .Branch = {ConvertBranchLevel(s.m_aBranchLevels[0], sScalars),
                       ConvertBranchLevel(s.m_aBranchLevels[1], sScalars)},
            .Leaf = {ConvertLeafGroup(s.m_aLeafGroups[0], sScalars), ConvertLeafGroup(s.m_aLeafGroups[1], sScalars)},
            .Frond = ConvertFrond(s.m_sFrond, sScalars),
            .Rolling = ConvertRolling(s.m_sRolling),
            .Gusting = ConvertGusting(s.m_sGusting)};
}

// The three style options exclude each other: at most one is true, and a style that matches none
// leaves them all false. The shift is the level's index times the stride, so level 0 writes the
// WIND_BRANCH_1 entries themselves.
void CollectBranchOptions(const SWindBranchLevelProps& s, int nShift, WindOptions& ab)
{
    const int nStyle = s.m_pStyle->GetInt();
    ab[WIND_BRANCH_1_SIMPLE + nShift] = nStyle == BRANCH_WIND_SIMPLE;
    ab[WIND_BRANCH_1_DIRECTIONAL + nShift] = nStyle == BRANCH_WIND_DIRECTIONAL;
    ab[WIND_BRANCH_1_DIRECTIONAL_FROND + nShift] = nStyle == BRANCH_WIND_PALM_FROND;
    ab[WIND_BRANCH_1_TURBULENCE + nShift] = s.m_pTurbulence->GetEnabledValue();
    ab[WIND_BRANCH_1_WHIP + nShift] = s.m_pWhip->GetEnabledValue();
    ab[WIND_BRANCH_1_OSC_COMPLEX + nShift] = s.m_pOscillationStyle->GetInt() == c_nOscillationSwaying;
}

void CollectLeafOptions(const SWindLeafGroupProps& s, int nShift, WindOptions& ab)
{
    // As with branches, one ripple style at most is on; tumble, twitch and occlusion are
    // independent of it.
    const int nStyle = s.m_pRippleStyle->GetInt();
    ab[WIND_LEAF_RIPPLE_VERTEX_NORMAL_1 + nShift] = nStyle == LEAF_RIPPLE_VERTEX_NORMAL;
    ab[WIND_LEAF_RIPPLE_COMPUTED_1 + nShift] = nStyle == LEAF_RIPPLE_COMPUTED;
    ab[WIND_LEAF_TUMBLE_1 + nShift] = s.m_pTumbleEnabled->GetBool();
    ab[WIND_LEAF_TWITCH_1 + nShift] = s.m_pTwitchEnabled->GetBool();
    ab[WIND_LEAF_OCCLUSION_1 + nShift] = s.m_pOcclusionEnabled->GetBool();
}

WindOptions CollectOptions(const SWindProperties& s)
{
    // Starts with every option false. The leaf options depend on this, because their loop is
    // skipped when leaf motion is off, whatever the groups' own switches say.
    WindOptions ab{};
    ab[WIND_GLOBAL_WIND] = s.m_sGlobal.m_pEnabled->GetBool();
    ab[WIND_GLOBAL_PRESERVE_SHAPE] = s.m_sGlobal.m_pPreserveShape->GetBool();
    for (int i = 0; i < c_nWindBranchLevels; ++i)
        CollectBranchOptions(s.m_aBranchLevels[i], i * c_nBranchOptionStride, ab);
    if (s.m_pLeafEnabled->GetBool())
    {
        for (int i = 0; i < c_nWindLeafGroups; ++i)
            CollectLeafOptions(s.m_aLeafGroups[i], i * c_nLeafOptionStride, ab);
    }
    ab[WIND_FROND_RIPPLE_ONE_SIDED] = s.m_sFrond.m_pStyle->GetInt() == FROND_RIPPLE_ONE_SIDED;
    ab[WIND_FROND_RIPPLE_TWO_SIDED] = s.m_sFrond.m_pStyle->GetInt() == FROND_RIPPLE_TWO_SIDED;
    ab[WIND_FROND_RIPPLE_ADJUST_LIGHTING] = s.m_sFrond.m_pAdjustLighting->GetBool();
    ab[WIND_ROLLING] = s.m_sRolling.m_pEnabled->GetBool();
    return ab;
}
} // namespace

void CFan::UpdateWind(CWindState& cState)
{
    const RylBoundingBox& boxModel = m_pTreeModel->GetExtents();
    // Height is the top of the box above Z = 0: a box from -2 to 14 gives 14, and one wholly below
    // zero gives 0. While the model has no valid box, the height already in the state is kept.
    const float fHeight = boxModel.IsValid() ? std::max(boxModel.m_vecMax.z, 0.0f) : cState.GetParams().Global.Height;

    // Not GetMatrix, which reports a changed transform and so leads back here.
    RylMatrix4 matRotation;
    matRotation.Rotate(GetRotation());

    cState.SetParams(Convert(m_sProperties, fHeight));
    // Row 0 is the fan's X axis after rotation, the axis along which the wind blows.
    cState.SetDirection(Normalized(matRotation.Row(0)));
    cState.SetStrength(Value(m_sProperties.m_sSettings.m_pStrength));
}

void CFan::CollectWindEffectOptions(CWindState& cState, bool bNotify)
{
    const WindOptions abOptions = CollectOptions(m_sProperties);
    // The exchange stands first in the condition, so the new options are stored even when bNotify
    // is false; the constructor uses that to record its options without marking the shaders. Equal
    // options trigger nothing.
    if (std::exchange(cState.m_abEffectOptions, abOptions) != abOptions && bNotify)
    {
        // This also makes CanShowWind false, so the wind cannot be switched on from the menu while
        // the flag is up.
        m_pTreeModel->m_bShadersOutOfDate = true;
        SysApp().RequestRedraw();
    }
}
