// Settings that change many wind properties at once: the styles and the weather conditions.

#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/wind/Fan.h"

#include <optional>

namespace
{
// One row holds the few choices in which the presets differ. GetSwitches expands a row into the
// full set of switches, and ApplyStyleSwitches writes that set into the properties. Custom and the
// two legacy styles have no row, so applying them through the table changes nothing.
struct SPreset
{
    EWindStyle m_eStyle;
    bool m_bGlobalMotion;
    EBranchWindStyle m_eBranches; // of level 1; no preset moves level 2
    // Also decides whether leaf motion as a whole is on, so a row that asks for tumble has to ask
    // for ripple too.
    bool m_bLeafRipple;
    bool m_bLeafTumble; // and twitch
    EFrondRippleStyle m_eFronds;
};

// Looked up by style, so the order of the rows is free. FindClosestPreset recognises these
// combinations by hand and has to be kept in step when a row changes.
constexpr SPreset c_aPresets[] = {
    {EWindStyle::NoWind, false, BRANCH_WIND_DISABLED, false, false, FROND_RIPPLE_NONE},
    {EWindStyle::Fastest, true, BRANCH_WIND_DISABLED, false, false, FROND_RIPPLE_NONE},
    {EWindStyle::Fast, true, BRANCH_WIND_DISABLED, true, false, FROND_RIPPLE_NONE},
    {EWindStyle::Better, true, BRANCH_WIND_SIMPLE, true, false, FROND_RIPPLE_NONE},
    {EWindStyle::Best, true, BRANCH_WIND_SIMPLE, true, true, FROND_RIPPLE_NONE},
    {EWindStyle::Palm, true, BRANCH_WIND_PALM_FROND, true, true, FROND_RIPPLE_ONE_SIDED},
};

// Takes the place of the 0.3 that a reset gives to the turbulence of level 1.
constexpr float c_fSimpleBranchTurbulence = 0.7f;

// Strength and duration are curve properties, which take a value and a variance; the other three
// are plain numbers.
struct SGusts
{
    float m_fFrequency;
    float m_fStrength;
    float m_fStrengthVariance;
    float m_fDuration;
    float m_fDurationVariance;
    float m_fRise;
    float m_fFall;
};

// Without gusts, the gusting is switched off and its other settings keep their values.
struct SConditions
{
    EWindConditions m_eConditions;
    float m_fStrength;
    std::optional<SGusts> m_sGusts;
};

// The gust values follow the member order of SGusts: Breezy has frequency 1, strength 0.2 with
// variance 0.25, duration 0.25 with variance 0.25, rise 1 and fall 0.5. Frequencies and strengths
// stay within the 0 to 1 to which the property table clamps them.
constexpr SConditions c_aConditions[] = {
    {EWindConditions::Breezy, 0.25f, SGusts{1, 0.2f, 0.25f, 0.25f, 0.25f, 1, 0.5f}},
    {EWindConditions::CalmWithGusts, 0.15f, SGusts{0.35f, 0.4f, 0.15f, 0, 0.25f, 0.75f, 0.5f}},
    {EWindConditions::CalmWithBreezes, 0.15f, SGusts{0.35f, 0.15f, 0.075f, 0, 0.25f, 1, 0.5f}},
    {EWindConditions::Calm, 0.15f, std::nullopt},
    {EWindConditions::Stormy, 0.65f, SGusts{1, 0.25f, 0.25f, 0, 0.25f, 0.75f, 0.5f}},
};

// Both leaf groups get the same switches. Occlusion is not named here, so it keeps the default
// that SLeafGroup gives it.
SWindSwitches GetSwitches(const SPreset& sPreset)
{
    const SWindSwitches::SLeafGroup sGroup = {.m_nRippleStyle =
                                                  sPreset.m_bLeafRipple ? LEAF_RIPPLE_VERTEX_NORMAL : LEAF_RIPPLE_NONE,
                                              .m_bTumble = sPreset.m_bLeafTumble,
                                              .m_bTwitch = sPreset.m_bLeafTumble};
    return {.m_bGlobalMotion = sPreset.m_bGlobalMotion,
            .m_anBranchStyles = {sPreset.m_eBranches, BRANCH_WIND_DISABLED},
            .m_bLeafMotion = sPreset.m_bLeafRipple,
            .m_aLeafGroups = {sGroup, sGroup},
            .m_nFrondRippleStyle = sPreset.m_eFronds};
}

// The counterpart of WriteSwitches. The two must cover the same properties, or a switch would be
// lost when the custom set is stored and brought back.
SWindSwitches ReadSwitches(const SWindProperties& s)
{
    SWindSwitches sSwitches = {.m_bGlobalMotion = s.m_sGlobal.m_pEnabled->GetBool(),
                               .m_bLeafMotion = s.m_pLeafEnabled->GetBool(),
                               .m_nFrondRippleStyle = s.m_sFrond.m_pStyle->GetInt()};
    for (int i = 0; i < c_nWindBranchLevels; ++i)
        sSwitches.m_anBranchStyles[i] = s.m_aBranchLevels[i].m_pStyle->GetInt();
    for (int i = 0; i < c_nWindLeafGroups; ++i)
    {
        const SWindLeafGroupProps& sGroup = s.m_aLeafGroups[i];
        // Filled by position: ripple style, tumble, twitch, occlusion. Three of them are flags, so
        // a swapped pair would still compile.
        sSwitches.m_aLeafGroups[i] = {sGroup.m_pRippleStyle->GetInt(), sGroup.m_pTumbleEnabled->GetBool(),
                                      sGroup.m_pTwitchEnabled->GetBool(), sGroup.m_pOcclusionEnabled->GetBool()};
    }
    return sSwitches;
}

void WriteSwitches(const SWindProperties& s, const SWindSwitches& sSwitches)
{
    s.m_sGlobal.m_pEnabled->SetBool(sSwitches.m_bGlobalMotion);
    for (int i = 0; i < c_nWindBranchLevels; ++i)
        s.m_aBranchLevels[i].m_pStyle->SetInt(sSwitches.m_anBranchStyles[i]);
    s.m_pLeafEnabled->SetBool(sSwitches.m_bLeafMotion);
    for (int i = 0; i < c_nWindLeafGroups; ++i)
    {
        const SWindSwitches::SLeafGroup& sGroup = sSwitches.m_aLeafGroups[i];
        s.m_aLeafGroups[i].m_pRippleStyle->SetInt(sGroup.m_nRippleStyle);
        s.m_aLeafGroups[i].m_pTumbleEnabled->SetBool(sGroup.m_bTumble);
        s.m_aLeafGroups[i].m_pTwitchEnabled->SetBool(sGroup.m_bTwitch);
        s.m_aLeafGroups[i].m_pOcclusionEnabled->SetBool(sGroup.m_bOcclusion);
    }
    s.m_sFrond.m_pStyle->SetInt(sSwitches.m_nFrondRippleStyle);
}

// The tests run from the most specific preset down, because the presets overlap: Palm tumbles as
// Best does, and Best has the simple branches of Better. With simple branches and no tumble, the
// first two tests fail and the third gives Better.
EWindStyle FindClosestPreset(const SWindSwitches& sSwitches)
{
    if (sSwitches.m_anBranchStyles[0] == BRANCH_WIND_PALM_FROND)
        return EWindStyle::Palm;
    if (sSwitches.m_aLeafGroups[0].m_bTumble)
        return EWindStyle::Best;
    if (sSwitches.m_anBranchStyles[0] != BRANCH_WIND_DISABLED)
        return EWindStyle::Better;
    return sSwitches.m_aLeafGroups[0].m_nRippleStyle != LEAF_RIPPLE_NONE ? EWindStyle::Fast : EWindStyle::NoWind;
}

void WriteGusts(const SWindGustingProps& s, const SGusts& sGusts)
{
    s.m_pFrequency->SetFloat(sGusts.m_fFrequency);
    s.m_pStrength->SetCurveValue(sGusts.m_fStrength);
    s.m_pStrength->SetVariance(sGusts.m_fStrengthVariance);
    s.m_pDuration->SetCurveValue(sGusts.m_fDuration);
    s.m_pDuration->SetVariance(sGusts.m_fDurationVariance);
    s.m_pRise->SetFloat(sGusts.m_fRise);
    s.m_pFall->SetFloat(sGusts.m_fFall);
}
} // namespace

// The property stores the enumerator's own value, not its position in the list, so the result can
// be tested directly against the masks in m_mapHiddenForStyles.
EWindStyle CFan::GetStyle() const
{
    return static_cast<EWindStyle>(m_sProperties.m_pStyle->GetInt());
}

// Stores the choice; ApplyPresetStyle is the step that carries it over to the switches.
void CFan::SetStyle(EWindStyle eStyle)
{
    m_sProperties.m_pStyle->SetInt(static_cast<int>(eStyle));
}

// Keeps one set of custom switches aside, so that a user can try a preset and return to Custom
// without losing them.
void CFan::ApplyPresetStyle()
{
    const EWindStyle eStyle = GetStyle();
    if (eStyle == EWindStyle::Custom)
    {
        m_bCustomStyleActive = true;
        WriteSwitches(m_sProperties, m_sCustomSwitches);
        return;
    }

    // Reads and clears the flag in one go, and must come before the preset overwrites the
    // switches. Going from Custom to Best to Fast stores the switches at the first step only; at
    // the second the flag is already false, so those of Best do not replace the custom ones.
    if (std::exchange(m_bCustomStyleActive, false))
        m_sCustomSwitches = ReadSwitches(m_sProperties);
    ApplyStyleSwitches(eStyle);
}

void CFan::ApplyStyleSwitches(EWindStyle eStyle)
{
    const SPreset* pPreset = std::ranges::find(c_aPresets, eStyle, &SPreset::m_eStyle);
    if (pPreset == std::end(c_aPresets))
        return;

    WriteSwitches(m_sProperties, GetSwitches(*pPreset));
    // In Better and Best the style hides the whip and turbulence of level 1, so values left over
    // from Palm or Custom would work on unseen. They are therefore set along with the switches.
    if (pPreset->m_eBranches == BRANCH_WIND_SIMPLE)
    {
        const SWindBranchLevelProps& sLevel = m_sProperties.m_aBranchLevels[0];
        sLevel.m_pWhip->SetEnabledValue(false);
        sLevel.m_pTurbulence->SetEnabledValue(true);
        sLevel.m_pTurbulence->SetCurveValue(c_fSimpleBranchTurbulence);
    }
}

// Maps styles that the "Presets:Style" list does not offer to ones that it does. The switches
// themselves are not written here.
void CFan::ReplaceLegacyStyle()
{
    switch (GetStyle())
    {
    case EWindStyle::LegacyBetter:
        SetStyle(EWindStyle::Better);
        break;
    case EWindStyle::LegacyBest:
        SetStyle(EWindStyle::Best);
        break;
    case EWindStyle::Custom:
        SetStyle(FindClosestPreset(ReadSwitches(m_sProperties)));
        Printf("<warning>This model was saved with custom wind settings.  The closest available preset has been "
               "selected.\n");
        break;
    default:
        break;
    }
}

// Conditions without a row leave strength and gusting as they are, but the wind is still turned
// on.
void CFan::ApplyWindConditions(EWindConditions eConditions)
{
    const SConditions* pConditions = std::ranges::find(c_aConditions, eConditions, &SConditions::m_eConditions);
    if (pConditions != std::end(c_aConditions))
    {
        m_sProperties.m_sGusting.m_pEnabled->SetBool(pConditions->m_sGusts.has_value());
        if (pConditions->m_sGusts)
            WriteGusts(m_sProperties.m_sGusting, *pConditions->m_sGusts);
        m_sProperties.m_sSettings.m_pStrength->SetFloat(pConditions->m_fStrength);
    }
    // ToggleEnabled flips the state, so without this test a wind that already blows would be
    // stopped.
    if (!IsEnabled())
        ToggleEnabled();
}
