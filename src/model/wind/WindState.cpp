/*
 * Advance moves the wind on to a new time and fills the record for the shaders. It first settles
 * the gust, direction and strength, then joins strength and gust into the effective strength, at
 * which the parameter tables are read. The speeds found there are added up into phases, and the
 * phases and the remaining table values go into the record. The setters only note a start, a
 * target and an end time, counted from the last Advance; the easing itself happens in the next
 * calls of Advance.
 */
#include "model/wind/WindState.h"

#include <ctime>

namespace
{
// Minutes at the usual step: enough for every transition and gust to run its course.
constexpr int c_nMaxWarmUpSteps = 1500;

// An S from 0.0025 at 0 to 0.9975 at 1.
float Logistic(float fU)
{
    return 1.0f / (1.0f + std::exp(-(12.0f * fU - 6.0f)));
}

// Halfway between the S and a straight ramp.
float SoftRamp(float fU)
{
    // The ends are 0.00125 and 0.99875, so the ramp alone never quite reaches 0 or 1.
    return Lerp(Logistic(fU), fU, 0.5f);
}

// A change of size 0 takes half of the response time, one of size 1 all of it.
float GetTransitionTime(float fResponse, float fChange)
{
    return Lerp(fResponse * 0.5f, fResponse, fChange);
}

// An interval without length counts as finished, which also avoids a division by zero.
float GetProgress(float fTime, float fStart, float fEnd)
{
    return fEnd > fStart ? Clamp01((fTime - fStart) / (fEnd - fStart)) : 1.0f;
}

SWindShaderValues::SRolling DescribeRolling(const SWindParams::SRolling& sRolling)
{
    // The two offsets are left at 0 here, and FillMotion sets them while the wind is on.
    // NoiseSpeed has no field in the record because Integrate uses it up. Designated initializers
    // must follow the order in which the fields are declared.
    return {.m_fNoiseSize = sRolling.NoiseSize,
            .m_fNoiseTwist = sRolling.NoiseTwist,
            .m_fNoiseTurbulence = sRolling.NoiseTurbulence,
            .m_fNoisePeriod = sRolling.NoisePeriod,
            .m_fLeafRippleMin = sRolling.LeafRippleMin,
            .m_fLeafTumbleMin = sRolling.LeafTumbleMin,
            .m_fBranchFieldMin = sRolling.BranchFieldMin,
            .m_fBranchRipple = sRolling.BranchRipple,
            .m_fBranchLightingAdjust = sRolling.BranchLightingAdjust,
            .m_fBranchVerticalOffset = sRolling.BranchVerticalOffset};
}
} // namespace

// The clock is commonly counted in whole seconds, so states made within the same second start from
// the same seed.
CWindState::CWindState() : CWindState(static_cast<uint32_t>(std::time(nullptr))) {}

void CWindState::SetStrength(float fStrength)
{
    if (fStrength == m_fCurrentStrength && fStrength == m_fTargetStrength)
        return;

    const float fChange = std::abs(fStrength - m_fCurrentStrength);
    m_fStrengthStartValue = m_fCurrentStrength;
    m_fTargetStrength = fStrength;
    m_fStrengthStartTime = m_fLastTime;
    m_fStrengthEndTime = m_fLastTime + GetTransitionTime(m_sParams.Settings.StrengthResponse, fChange);
}

void CWindState::SetDirection(const RylVector3& vecDirection)
{
    if (vecDirection == m_vecCurrentDirection && vecDirection == m_vecTargetDirection)
        return;

    // Expects unit vectors. The change is 0 for the same direction, 0.5 for a right angle and 1
    // for the opposite one, so with a response of 4 seconds a right angle takes 3 seconds.
    const float fChange = 1.0f - (Dot(m_vecCurrentDirection, vecDirection) + 1.0f) * 0.5f;
    m_vecStartDirection = m_vecCurrentDirection;
    m_vecMidDirection = Normalized((m_vecCurrentDirection + vecDirection) * 0.5f);
    m_vecTargetDirection = vecDirection;
    m_fDirectionStartTime = m_fLastTime;
    m_fDirectionEndTime = m_fLastTime + GetTransitionTime(m_sParams.Settings.DirectionResponse, fChange);
}

void CWindState::GetStrength(float& fTarget, float& fCurrent) const
{
    fTarget = m_fTargetStrength;
    fCurrent = m_fCurrentStrength;
}

void CWindState::GetGust(float& fLevel, float& fCurrent) const
{
    fLevel = m_fLastTime > m_fGustFallStart ? m_fGust : m_fGustTarget;
    fCurrent = m_fGust;
}

RylVector3 CWindState::GetAnchorPosition() const
{
    // The offset tilts the direction before it is normalized: 1 raises a level wind by 45 degrees.
    // It changes the angle only, as the distance is the branch length times the scale. With a
    // direction of (1, 0, 0), offset 0, length 3 and scale 2, the point lies 6 units along x from
    // the anchor.
    const RylVector3 vecTowards = Normalized(m_vecCurrentDirection + c_vecUnitZ * m_sParams.Settings.AnchorOffset);
    return vecTowards * m_fMaxLevel1Length * m_sParams.Settings.AnchorDistanceScale + m_vecAnchor;
}

void CWindState::Advance(bool bWindOn, float fTime, SWindShaderValues& sValues)
{
    fTime = std::max(fTime, 0.0f);
    // A negative last time marks the first call, which gets a step of 0. The clamp above keeps
    // later calls from being taken for the first.
    const float fTimeStep = m_fLastTime < 0.0f ? 0.0f : fTime - m_fLastTime;
    m_fLastTime = fTime;

    sValues = {};
    sValues.m_sRolling = DescribeRolling(m_sParams.Rolling);
    // The time has been noted by now, so the pause does not count as one huge step when the wind
    // comes back. A requested gust stays pending until then.
    if (!bWindOn)
        return;

    UpdateGust(fTime, fTimeStep);
    UpdateDirection(fTime);
    UpdateStrength(fTime);
    // Read looks up the tables at this strength, so it has to be set before Integrate and
    // FillMotion. The gust's target was limited by the previous frame's strength, and the clamp
    // covers a strength that has risen since.
    m_fEffectiveStrength = Clamp01(m_fCurrentStrength + m_fGust);
    Integrate(fTimeStep);
    FillMotion(sValues);
}

void CWindState::WarmUp(float fStart, float fDuration, float fStep)
{
    // A negative duration changes nothing, while a duration of 0 still advances once, to the start
    // time.
    if (fDuration < 0.0f)
        return;

    SWindShaderValues sUnused;
    Advance(true, fStart, sUnused);

    // The early part of a long time leaves no trace but the phases, and is taken in a single stride.
    const int nSteps = fStep > 0.0f ? TruncateToInt(fDuration / fStep) : 0;
    // For 100 seconds in steps of 0.05 there are 2000 steps. The loop begins at i = 500, strides
    // to 25.05 seconds after the start, and takes the other 1499 steps at the usual size. Times
    // are computed from the start rather than summed, so rounding errors do not pile up.
    for (int i = std::max(nSteps - c_nMaxWarmUpSteps, 0); i < nSteps; ++i)
        Advance(true, fStart + static_cast<float>(i + 1) * fStep, sUnused);
}

// ---- Gusts ----

void CWindState::UpdateGust(float fTime, float fTimeStep)
{
    // A request starts a gust even while another is running, and skips the random draw of
    // IsGustDue.
    if (m_bGustRequested || IsGustDue(fTime, fTimeStep))
        StartGust(fTime);
    m_bGustRequested = false;

    if (fTime < m_fGustRiseEnd)
    {
        const float fRisen = Logistic(GetProgress(fTime, m_fGustStartTime, m_fGustRiseEnd));
        m_fGust = Lerp(m_fGustStartValue, m_fGustTarget, fRisen);
    }
    else if (fTime > m_fGustFallStart)
    {
        // Past the end the gust is set to exactly 0, since SoftRamp would leave a small remainder.
        const float fFallen = fTime < m_fGustEnd ? SoftRamp(GetProgress(fTime, m_fGustFallStart, m_fGustEnd)) : 1.0f;
        m_fGust = m_fGustTarget * (1.0f - fFallen);
    }
    m_fGust = Clamp01(m_fGust);
}

bool CWindState::IsGustDue(float fTime, float fTimeStep)
{
    // A new gust may come while the present one holds its level or after it has ended, but not
    // during its rise or fall.
    const bool bHolding = fTime > m_fGustRiseEnd && fTime < m_fGustFallStart;
    if (fTime <= m_fGustEnd && !bHolding)
        return false;

    // The chance is one per frame, however long the frame took.
    const float fDraw = m_cRandom.NextUnit();
    // A frequency of 0.5 gives a chance of 0.025 per frame. The draw above is made even when the
    // step is 0, so such a frame also moves the random sequence on.
    return fTimeStep > 0.0f && fDraw < 0.1f * Square(m_sParams.Gusting.Frequency);
}

void CWindState::StartGust(float fTime)
{
    const SWindParams::SGusting& sGusting = m_sParams.Gusting;
    m_fGustStartTime = fTime;
    m_fGustStartValue = m_fGust;
    // Leaves room for the steady wind: at a strength of 0.7, a draw of 0.5 is cut to 0.3.
    m_fGustTarget =
        std::min(m_cRandom.NextRange(sGusting.StrengthMin, sGusting.StrengthMax), 1.0f - m_fCurrentStrength);

    const float fPace =
        GetTransitionTime(m_sParams.Settings.StrengthResponse, std::abs(m_fGustTarget - m_fCurrentStrength));
    // A gust that begins during a stronger one first sinks to its target, and then takes the pace
    // of falling.
    const float fRiseScalar = m_fGustTarget > m_fGust ? sGusting.RiseScalar : sGusting.FallScalar;
    m_fGustRiseEnd = fTime + m_cRandom.NextRange(fPace, 2.0f * fPace) * fRiseScalar;
    m_fGustFallStart = m_fGustRiseEnd + m_cRandom.NextRange(sGusting.DurationMin, sGusting.DurationMax);
    m_fGustEnd = m_fGustFallStart + m_cRandom.NextRange(2.0f * fPace, 3.0f * fPace) * sGusting.FallScalar;
}

// ---- Transitions ----

void CWindState::UpdateDirection(float fTime)
{
    // The turn goes by way of the middle direction: a blend of 0.25 is halfway from the start to
    // the middle. Interpolating shortens the vector, so it is normalized again.
    const float fBlend = SoftRamp(GetProgress(fTime, m_fDirectionStartTime, m_fDirectionEndTime));
    m_vecCurrentDirection =
        Normalized(fBlend < 0.5f ? Lerp(m_vecStartDirection, m_vecMidDirection, 2.0f * fBlend)
                                 : Lerp(m_vecMidDirection, m_vecTargetDirection, 2.0f * (fBlend - 0.5f)));
}

void CWindState::UpdateStrength(float fTime)
{
    const float fBlend = Logistic(GetProgress(fTime, m_fStrengthStartTime, m_fStrengthEndTime));
    // The S ends at 0.9975, so a transition without length takes the target itself to be exact.
    const bool bAtOnce = m_fStrengthEndTime <= m_fStrengthStartTime;
    m_fCurrentStrength = bAtOnce ? m_fTargetStrength : Lerp(m_fStrengthStartValue, m_fTargetStrength, fBlend);
}

void CWindState::Integrate(float fTimeStep)
{
    // The noise field is moved by small steps along the wind, so a turn bends its path instead of
    // shifting the whole field. Strength 0.5, speed 2 and a step of 0.1 seconds move it by 0.1.
    const float fDrift = m_fEffectiveStrength * m_sParams.Rolling.NoiseSpeed * fTimeStep;
    m_adRollingOffset[0] += fDrift * m_vecCurrentDirection.x;
    m_adRollingOffset[1] += fDrift * m_vecCurrentDirection.y;

    for (int i = 0; i < OSC_COUNT; ++i)
        m_adOscillationTime[i] += Read(m_sParams.Oscillation[i]) * fTimeStep;
}

// ---- The values for the shaders ----

void CWindState::FillMotion(SWindShaderValues& sValues) const
{
    sValues.m_vecDirection = m_vecCurrentDirection;
    sValues.m_fStrength = m_fEffectiveStrength;
    sValues.m_vecAnchor = GetAnchorPosition();

    const SWindParams::SGlobal& sGlobal = m_sParams.Global;
    sValues.m_sGlobal = {.m_fTime = GetOscillationTime(OSC_GLOBAL),
                         .m_fDistance = Read(sGlobal.Distance),
                         .m_fInverseHeight = sGlobal.Height != 0.0f ? 1.0f / sGlobal.Height : 1.0f,
                         .m_fHeightExponent = sGlobal.HeightExponent,
                         .m_fDirectionAdherence = Read(sGlobal.DirectionAdherence)};

    for (int i = 0; i < c_nWindBranchLevels; ++i)
        FillBranchLevel(i, sValues);
    for (int i = 0; i < c_nWindLeafGroups; ++i)
        FillLeafGroup(i, sValues.m_aLeafGroups[i]);

    sValues.m_sFrond = {.m_fTime = GetOscillationTime(OSC_FROND_RIPPLE),
                        .m_fDistance = Read(m_sParams.Frond.RippleDistance),
                        .m_fTile = m_sParams.Frond.RippleTile,
                        .m_fLightingScalar = m_sParams.Frond.RippleLightingScalar};

    // Only the offsets are assigned, because Advance has already filled the rest of this part.
    sValues.m_sRolling.m_fOffsetX = static_cast<float>(m_adRollingOffset[0]);
    sValues.m_sRolling.m_fOffsetY = static_cast<float>(m_adRollingOffset[1]);
}

void CWindState::FillBranchLevel(int nLevel, SWindShaderValues& sValues) const
{
    const SWindParams::SBranchLevel& sLevel = m_sParams.Branch[nLevel];
    // Finds the option of a level by its distance from that of the first level, so the enumerators
    // must keep the same spacing for each level.
    const bool bDirectional = m_abEffectOptions[WIND_BRANCH_1_DIRECTIONAL + nLevel * c_nBranchOptionStride];
    const float fAdherence = Read(sLevel.DirectionAdherence) * (bDirectional ? m_fMaxLevel1Length : 1.0f);

    sValues.m_aBranchMotion[nLevel] = {GetOscillationTime(OSC_BRANCH_1 + nLevel), Read(sLevel.Distance)};
    sValues.m_aBranchDirection[nLevel] = {sLevel.Turbulence, fAdherence};
    sValues.m_aBranchTwitch[nLevel] = {sLevel.Twitch, sLevel.TwitchFrequencyScale};
    sValues.m_afBranchWhip[nLevel] = Read(sLevel.Whip);
}

void CWindState::FillLeafGroup(int nGroup, SWindShaderValues::SLeafGroup& sValues) const
{
    const SWindParams::SLeafGroup& sGroup = m_sParams.Leaf[nGroup];
    const int nShift = nGroup * c_nLeafOscillationStride;

    // The slower the twitches come, the sharper they are made, so that each takes the same time. At a standstill
    // there is nothing to sharpen.
    const float fSharpness = 10.0f * sGroup.TwitchSharpness / Read(m_sParams.Oscillation[OSC_LEAF_TWITCH_1 + nShift]);

    // With a sharpness of 0.5, a twitch speed of 2 gives 2.5 and a speed of 0.5 gives 10. A speed
    // of 0 makes the quotient infinite, or not a number if the sharpness is 0 too, and both become
    // 0.
    sValues = {.m_fRippleTime = GetOscillationTime(OSC_LEAF_RIPPLE_1 + nShift),
               .m_fRippleDistance = Read(sGroup.RippleDistance),
               .m_fTumbleTime = GetOscillationTime(OSC_LEAF_TUMBLE_1 + nShift),
               .m_fTumbleFlip = Read(sGroup.TumbleFlip),
               .m_fTumbleTwist = Read(sGroup.TumbleTwist),
               .m_fTumbleDirectionAdherence = Read(sGroup.TumbleDirectionAdherence),
               .m_fTwitchThrow = Read(sGroup.TwitchThrow),
               .m_fTwitchSharpness = std::isfinite(fSharpness) ? fSharpness : 0.0f,
               .m_fTwitchTime = GetOscillationTime(OSC_LEAF_TWITCH_1 + nShift),
               .m_fLeewardScalar = sGroup.LeewardScalar};
}
