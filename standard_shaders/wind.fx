// The wind that moves everything: the two branch levels and the sway of the whole tree.
//
// What grows on a branch carries that branch's wind values for the spot where it sits, and every motion here is a
// continuous function of those values and of position. That is what keeps twigs and leaves attached.

// An oscillation's time advances by its frequency each second.
const float c_fRadiansPerTime = 2.5;

// A unit vector in three pairs of decimal digits.
vec3 UnpackDirection(float fPacked)
{
    float fDigits = floor(fPacked * 10000.0 + 0.5) + 0.5;
    float x = floor(fDigits / 10000.0);
    float y = floor((fDigits - x * 10000.0) / 100.0);
    float z = floor(fDigits - x * 10000.0 - y * 100.0);
    return Unit(vec3(x, y + 0.5, z + 0.5) / 50.0 - 1.0);
}

// Branches that point different ways move out of step.
float GetPhaseOf(vec3 vDirection)
{
    return dot(vDirection, vec3(17.3, 29.1, 11.7));
}

// A wave from -1 to 1 that never quite repeats.
float Wander(float fPhase)
{
    return 0.62 * sin(fPhase) + 0.25 * sin(1.73 * fPhase + 1.3) + 0.13 * sin(0.41 * fPhase + 4.0);
}

#ifdef ROLLING
#include "rolling.fx"
#else
float GetRollingField(vec3 vPosition)
{
    return 1.0;
}
#endif

// ---- Branches ----

const int c_nStill = 0;
const int c_nSimple = 1;
const int c_nDirectional = 2;
const int c_nDirectionalFrond = 3;

#if defined(BRANCH_1_DIRECTIONAL_FROND)
const int c_nStyle1 = c_nDirectionalFrond;
#elif defined(BRANCH_1_DIRECTIONAL)
const int c_nStyle1 = c_nDirectional;
#elif defined(BRANCH_1_SIMPLE)
const int c_nStyle1 = c_nSimple;
#else
const int c_nStyle1 = c_nStill;
#endif

#if defined(BRANCH_2_DIRECTIONAL_FROND)
const int c_nStyle2 = c_nDirectionalFrond;
#elif defined(BRANCH_2_DIRECTIONAL)
const int c_nStyle2 = c_nDirectional;
#elif defined(BRANCH_2_SIMPLE)
const int c_nStyle2 = c_nSimple;
#else
const int c_nStyle2 = c_nStill;
#endif

// An option that is on is defined as true.
#ifndef BRANCH_1_TURBULENCE
#define BRANCH_1_TURBULENCE false
#endif
#ifndef BRANCH_1_WHIP
#define BRANCH_1_WHIP false
#endif
#ifndef BRANCH_1_OSC_COMPLEX
#define BRANCH_1_OSC_COMPLEX false
#endif
#ifndef BRANCH_2_TURBULENCE
#define BRANCH_2_TURBULENCE false
#endif
#ifndef BRANCH_2_WHIP
#define BRANCH_2_WHIP false
#endif
#ifndef BRANCH_2_OSC_COMPLEX
#define BRANCH_2_OSC_COMPLEX false
#endif

struct SBranchLevel
{
    int nStyle;
    float fTime;
    float fDistance;
    float fAdherence;
    float fTurbulence;
    float fWhip;
    bool bSwaying;
    vec2 vSway; // the share of the slow sway, and its frequency against that of the quick one
};

// Along the branch's own direction of motion, and across it.
vec2 Oscillate(SBranchLevel level, float fPhase)
{
    vec2 vQuick = vec2(sin(fPhase), 0.4 * sin(0.79 * fPhase + 2.0));
    if (!level.bSwaying)
        return vQuick;

    float fSlowPhase = fPhase * level.vSway.y;
    vec2 vSlow = vec2(Wander(fSlowPhase), 0.5 * Wander(0.83 * fSlowPhase + 2.0));
    float fFlurry = 0.6 + 0.4 * sin(0.23 * fPhase);
    return mix(vQuick * fFlurry, vSlow, Saturate(level.vSway.x));
}

// vData holds the weight in thousandths and the packed direction.
vec3 GetBranchOffset(SBranchLevel level, vec2 vData, vec3 vPosition)
{
    if (level.nStyle == c_nStill)
        return vec3(0.0);

    float fWeight = floor(vData.x) / 1000.0;
    vec3 vDirection = UnpackDirection(vData.y);
    float fPhase = level.fTime * c_fRadiansPerTime + GetPhaseOf(vDirection);

    // The tip of a whipping branch lags behind and overshoots.
    float fWhip = level.fWhip * fWeight;
    vec2 vSwing = Oscillate(level, fPhase - c_fPi * fWhip) * (1.0 + 0.5 * fWhip) * level.fDistance;
    vec3 vOffset = vDirection * vSwing.x + u_vWindDirection * vSwing.y;

    float fAdherence = level.fAdherence * (1.0 - level.fTurbulence * (0.5 + 0.5 * Wander(0.37 * fPhase)));
    if (level.nStyle == c_nDirectional)
        vOffset += u_vWindDirection * fAdherence;
    else if (level.nStyle == c_nDirectionalFrond)
        vOffset += (u_vWindAnchor - vPosition) * fAdherence;
    return vOffset * fWeight;
}

vec3 GetBranchesOffset(vec3 vPosition, float fField)
{
    SBranchLevel level1 = SBranchLevel(c_nStyle1, u_vBranchMotion.x, u_vBranchMotion.y, u_vBranchAdherence.x,
                                       BRANCH_1_TURBULENCE ? u_vBranchTurbulence.x : 0.0,
                                       BRANCH_1_WHIP ? u_vBranchWhip.x : 0.0, BRANCH_1_OSC_COMPLEX, u_vBranchSway.xy);
    SBranchLevel level2 = SBranchLevel(c_nStyle2, u_vBranchMotion.z, u_vBranchMotion.w, u_vBranchAdherence.y,
                                       BRANCH_2_TURBULENCE ? u_vBranchTurbulence.y : 0.0,
                                       BRANCH_2_WHIP ? u_vBranchWhip.y : 0.0, BRANCH_2_OSC_COMPLEX, u_vBranchSway.zw);
    vec3 vOffset = GetBranchOffset(level1, in_vBranchWind.xy, vPosition) +
                   GetBranchOffset(level2, in_vBranchWind.zw, vPosition);

#ifdef ROLLING
    // A band presses the branches down, and shakes them as its edge passes.
    float fShake = 1.0 + u_fRollingBranchRipple * sin(4.0 * c_fPi * fField);
    vOffset *= mix(u_fRollingBranchMin, 1.0, fField) * fShake;
    vOffset.z += u_fRollingVerticalOffset * fField * length(vOffset);
#endif
    return vOffset;
}

// ---- The whole tree ----

vec3 GetGlobalOffset(vec3 vPosition)
{
#ifdef GLOBAL_WIND
    float fHeight = max(vPosition.z, 0.0);
    float fBend = pow(clamp(fHeight * u_vGlobalMotion.z, 1e-6, 1.25), max(u_vGlobalMotion.w, 0.0));
    float fPhase = u_vGlobalMotion.x * c_fRadiansPerTime;

    vec2 vAlong = u_vWindDirection.xy;
    vec2 vAcross = vec2(-vAlong.y, vAlong.x);
    vec2 vSway = (vAlong * Wander(fPhase) + vAcross * 0.45 * Wander(0.77 * fPhase + 2.5)) * u_vGlobalMotion.y;
    vec2 vLean = vAlong * u_fGlobalAdherence / u_vGlobalMotion.z;
    vec3 vOffset = vec3((vSway + vLean) * fBend, 0.0);

#ifdef GLOBAL_PRESERVE_SHAPE
    // The trunk bends without stretching.
    vOffset.z = sqrt(max(fHeight * fHeight - dot(vOffset, vOffset), 0.25 * fHeight * fHeight)) - fHeight;
#endif
    return vOffset;
#else
    return vec3(0.0);
#endif
}

// Moves the vertex as the tree moves at vPlace.
void ApplyTreeWind(inout SVertex vertex, vec3 vPlace, float fField)
{
    vertex.vPosition += GetBranchesOffset(vPlace, fField) + GetGlobalOffset(vPlace);
#ifdef ROLLING
    vertex.fWindShading = 1.0 + u_fRollingLighting * u_fWindStrength * (fField - 0.5);
#endif
}
