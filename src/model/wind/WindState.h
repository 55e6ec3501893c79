// The animated wind of one model. Each frame it eases strength and direction towards what the wind object asked for,
// adds gusts, and works out the values that the shaders need. Times are in seconds, strengths run from 0 to 1.
#pragma once

#include "framework/math/SmallRandom.h"
#include "model/wind/WindShaderValues.h"

class RylXMLInterface;

class CWindState
{
public:
    // The gusts differ from run to run unless a seed is given.
    CWindState();
    explicit CWindState(uint32_t uiGustSeed) : m_cRandom(uiGustSeed) {}

    // Set the parameters first: the transitions that the other two start take their length from them.
    void SetParams(const SWindParams& sParams) { m_sParams = sParams; }
    void SetDirection(const RylVector3& vecDirection);
    void SetStrength(float fStrength);
    void SetAnchor(const RylVector3& vecAnchor) { m_vecAnchor = vecAnchor; }
    void RequestGust() { m_bGustRequested = true; }

    // While the wind is off, only the time is noted.
    void Advance(bool bWindOn, float fTime, SWindShaderValues& sValues);
    // Leaves the wind as if it had been blowing for that long. The cost has an upper bound.
    void WarmUp(float fStart, float fDuration, float fStep);

    const SWindParams& GetParams() const { return m_sParams; }
    float GetLastTime() const { return m_fLastTime; } // negative before the first Advance
    void GetStrength(float& fTarget, float& fCurrent) const;
    // The level is the one that the gust aims at, until it starts to fall.
    void GetGust(float& fLevel, float& fCurrent) const;
    float GetEffectiveStrength() const { return m_fEffectiveStrength; } // gust included
    const RylVector3& GetTargetDirection() const { return m_vecTargetDirection; }
    // The point, downwind of the anchor, towards which palm fronds are blown.
    RylVector3 GetAnchorPosition() const;

    // The name under which the shaders test an EWindOption.
    static const char* GetOptionName(int nOption) { return GetWindOptionNames(nOption).m_pszShader; }

    // Appends the element "Wind", which is there for the model compiler; nothing reads it back.
    void WriteXml(RylXMLInterface& cXml) const;

    WindOptions m_abEffectOptions{};
    float m_fMaxLevel1Length = 0.0f; // of the longest first-level branch

private:
    void UpdateGust(float fTime, float fTimeStep);
    bool IsGustDue(float fTime, float fTimeStep);
    void StartGust(float fTime);
    void UpdateDirection(float fTime);
    void UpdateStrength(float fTime);
    void Integrate(float fTimeStep);
    void FillMotion(SWindShaderValues& sValues) const;
    void FillBranchLevel(int nLevel, SWindShaderValues& sValues) const;
    void FillLeafGroup(int nGroup, SWindShaderValues::SLeafGroup& sValues) const;
    float Read(const WindTable& afTable) const { return ReadWindTable(afTable, m_fEffectiveStrength); }
    float GetOscillationTime(int nOscillation) const { return static_cast<float>(m_adOscillationTime[nOscillation]); }

    SWindParams m_sParams;
    RylVector3 m_vecAnchor;
    float m_fLastTime = -1.0f;
    float m_fEffectiveStrength = 0.0f;

    float m_fCurrentStrength = 0.0f;
    float m_fTargetStrength = 0.0f;
    float m_fStrengthStartValue = 0.0f;
    float m_fStrengthStartTime = 0.0f;
    float m_fStrengthEndTime = 0.0f;

    RylVector3 m_vecCurrentDirection = c_vecUnitX;
    RylVector3 m_vecStartDirection = c_vecUnitX;
    RylVector3 m_vecMidDirection = c_vecUnitX;
    RylVector3 m_vecTargetDirection = c_vecUnitX;
    float m_fDirectionStartTime = 0.0f;
    float m_fDirectionEndTime = 0.0f;

    // A gust rises from its start value to its target, holds that level, and falls to 0.
    CSmallRandom m_cRandom;
    bool m_bGustRequested = false;
    float m_fGust = 0.0f;
    float m_fGustStartValue = 1.0f;
    float m_fGustTarget = 0.0f;
    float m_fGustStartTime = 0.0f;
    float m_fGustRiseEnd = 0.0f;
    float m_fGustFallStart = 0.0f;
    float m_fGustEnd = 0.0f;

    // Doubles, because after some hours a float is too coarse to take up the step of one frame.
    std::array<double, OSC_COUNT> m_adOscillationTime{};
    std::array<double, 2> m_adRollingOffset{};
};
