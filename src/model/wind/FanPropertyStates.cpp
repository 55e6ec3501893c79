// Which wind properties the property bar shows, and which of those it greys.

#include "framework/properties/SplineProperty.h"
#include "model/wind/Fan.h"

namespace
{
// Properties that matter only while a condition holds.
struct SDependents
{
    // Evaluated when the rule is built. A rule is a snapshot, and must be built again after a
    // switch changes.
    bool m_bCondition;
    std::vector<RylProperty*> m_vProperties;
};

using Rules = std::initializer_list<SDependents>;

// A property named by several rules needs all of their conditions to hold, while one that no rule
// names is never ruled out.
bool IsRuledOut(const RylProperty* pProperty, Rules rules)
{
    return std::ranges::any_of(rules, [&](const SDependents& sRule) {
        return !sRule.m_bCondition && std::ranges::count(sRule.m_vProperties, pProperty) > 0;
    });
}

// Sets the state in both directions, so a property returns once its condition holds again. If two
// rules named the same property the later one would win, so the callers name each property once.
void Enable(Rules rules)
{
    for (const SDependents& sRule : rules)
    {
        for (RylProperty* pProperty : sRule.m_vProperties)
            pProperty->SetEnabled(sRule.m_bCondition);
    }
}

// Depends on the paths given in DescribeRolling.
bool IsRolling(const RylProperty* pProperty)
{
    return pProperty->GetName().starts_with("Rolling:");
}

// The switch is not among its own dependents. If it were, turning it off would hide the very box
// needed to turn it on again. The rules below keep to this as well.
SDependents GlobalRule(const SWindGlobalProps& s)
{
    return {s.m_pEnabled->GetBool(),
            {s.m_pPreserveShape, s.m_pHeightExponent, s.m_pDistance, s.m_pFrequency, s.m_pDirectionAdherence}};
}

// Serves for hiding, where any moving style shows the whole level. The finer distinctions between
// styles are made by greying, in RefreshBranchLevelStates.
SDependents BranchRule(const SWindBranchLevelProps& s)
{
    return {s.m_pStyle->GetInt() != BRANCH_WIND_DISABLED,
            {s.m_pDistance, s.m_pFrequency, s.m_pWhip, s.m_pDirectionAdherence, s.m_pTurbulence, s.m_pOscillationStyle,
             s.m_pSwayBias, s.m_pSwayFreq}};
}

// The next three also ask whether the group as a whole is in view.
SDependents RippleRule(const SWindLeafGroupProps& s, bool bGroup = true)
{
    // The group is true by default for RefreshLeafGroupStates, which greys by the switches alone,
    // whichever group is in view.
    return {bGroup && s.m_pRippleStyle->GetInt() != LEAF_RIPPLE_NONE, {s.m_pRippleDistance, s.m_pRippleFrequency}};
}

SDependents TumbleRule(const SWindLeafGroupProps& s, bool bGroup = true)
{
    return {
        bGroup && s.m_pTumbleEnabled->GetBool(),
        {s.m_pTumbleFlip, s.m_pTumbleTwist, s.m_pTumbleFrequency, s.m_pTumbleDirectionAdherence, s.m_pTwitchEnabled}};
}

// Twitch needs tumble as well as its own switch, so with tumble off these three go even if twitch
// is still ticked.
SDependents TwitchRule(const SWindLeafGroupProps& s, bool bGroup = true)
{
    return {bGroup && s.m_pTumbleEnabled->GetBool() && s.m_pTwitchEnabled->GetBool(),
            {s.m_pTwitchThrow, s.m_pTwitchFrequency, s.m_pTwitchSharpness}};
}

SDependents FrondRule(const SWindFrondProps& s)
{
    return {s.m_pStyle->GetInt() != FROND_RIPPLE_NONE, {s.m_pDistance, s.m_pFrequency, s.m_pTile, s.m_pAdjustLighting}};
}

SDependents FrondLightingRule(const SWindFrondProps& s)
{
    return {s.m_pStyle->GetInt() != FROND_RIPPLE_NONE && s.m_pAdjustLighting->GetBool(), {s.m_pLightingScalar}};
}

SDependents GustingRule(const SWindGustingProps& s)
{
    return {s.m_pEnabled->GetBool(), {s.m_pFrequency, s.m_pStrength, s.m_pDuration, s.m_pRise, s.m_pFall}};
}

// Applies the group's rules to one property. A property of the other group is in none of the
// lists, so it passes here and is judged in its own turn.
bool IsRuledOutInLeafGroup(const RylProperty* pProperty, const SWindLeafGroupProps& s, bool bGroup)
{
    const bool bRipple = bGroup && s.m_pRippleStyle->GetInt() != LEAF_RIPPLE_NONE;
    const bool bTumble = bGroup && s.m_pTumbleEnabled->GetBool();
    // With the group out of view its switches go too, which the shared rules, listing dependents,
    // would not do for ripple style and tumble.
    return IsRuledOut(pProperty, {{bGroup, {s.m_pRippleStyle, s.m_pTumbleEnabled}},
                                  RippleRule(s, bGroup),
                                  TumbleRule(s, bGroup),
                                  TwitchRule(s, bGroup),
                                  {bRipple || bTumble, {s.m_pOcclusionEnabled}},
                                  {(bRipple && s.m_pOcclusionEnabled->GetBool()) || bTumble, {s.m_pLeewardDampening}}});
}
} // namespace

// Filters in order of reach: the rolling properties, then the style's mask, then the switches.
// Calling it also changes the property, as it sets the greying on the way.
bool CFan::IsPropertyShown(const RylProperty* pProperty) const
{
    if (IsRolling(pProperty))
        return false;

    // A property without a mask is not hidden by any style. With Fast chosen, c_nFromBest contains
    // that bit, so the and is not 0 and the leaf tumble values are hidden.
    const auto itMask = m_mapHiddenForStyles.find(pProperty);
    if (itMask != m_mapHiddenForStyles.end() && (itMask->second & static_cast<int>(GetStyle())) != 0)
        return false;

    // Nothing tells the fan when the model's shaders come and go, so the greying is decided as the bar asks.
    const bool bCanShowWind = CanShowWind();
    const_cast<RylProperty*>(pProperty)->SetEnabled(bCanShowWind);
    // While wind cannot be shown, the switches are not consulted: whatever the style admits stays
    // in the bar, greyed, instead of vanishing.
    return !bCanShowWind || !IsSwitchedOff(pProperty);
}

bool CFan::IsSwitchedOff(const RylProperty* pProperty) const
{
    const SWindProperties& s = m_sProperties;
    const bool bLeaves = s.m_pLeafEnabled->GetBool();
    const int nShownGroup = s.m_pLeafGroup->GetInt();
    for (int i = 0; i < c_nWindLeafGroups; ++i)
    {
        // The choice is compared with the index. A value of 1 puts group 0 out of view, so its
        // properties are ruled out, and leaves group 1 to its own switches; with leaf motion off,
        // both are out of view.
        const bool bGroup = bLeaves && (nShownGroup == i || nShownGroup == c_nBothLeafGroups);
        if (IsRuledOutInLeafGroup(pProperty, s.m_aLeafGroups[i], bGroup))
            return true;
    }
    return IsRuledOut(pProperty, {GlobalRule(s.m_sGlobal),
                                  BranchRule(s.m_aBranchLevels[0]),
                                  BranchRule(s.m_aBranchLevels[1]),
                                  {bLeaves, {s.m_pLeafGroup}},
                                  FrondRule(s.m_sFrond),
                                  FrondLightingRule(s.m_sFrond),
                                  GustingRule(s.m_sGusting)});
}

// The comparisons rely on the order of the branch styles, from disabled through simple to the
// directional ones. With Simple, distance, frequency and whip are enabled while direction
// adherence and turbulence are greyed. The sway values also need an oscillation style of at least
// Swaying.
void CFan::RefreshBranchLevelStates(int nLevel)
{
    const SWindBranchLevelProps& s = m_sProperties.m_aBranchLevels[nLevel];
    const bool bMoves = s.m_pStyle->GetInt() > BRANCH_WIND_DISABLED;
    Enable({{bMoves, {s.m_pDistance, s.m_pFrequency, s.m_pWhip, s.m_pOscillationStyle}},
            {s.m_pStyle->GetInt() >= BRANCH_WIND_DIRECTIONAL, {s.m_pDirectionAdherence, s.m_pTurbulence}},
            {bMoves && s.m_pOscillationStyle->GetInt() >= c_nOscillationSwaying, {s.m_pSwayBias, s.m_pSwayFreq}}});
}

void CFan::RefreshLeafGroupStates(int nGroup)
{
    const SWindLeafGroupProps& s = m_sProperties.m_aLeafGroups[nGroup];
    Enable({RippleRule(s), TumbleRule(s), TwitchRule(s), {s.m_pOcclusionEnabled->GetBool(), {s.m_pLeewardDampening}}});
}

void CFan::RefreshFrondStates()
{
    Enable({FrondRule(m_sProperties.m_sFrond), FrondLightingRule(m_sProperties.m_sFrond)});
}

void CFan::RefreshGustingStates()
{
    Enable({GustingRule(m_sProperties.m_sGusting)});
}

// Rolling properties are disabled whatever their own switch says; the other groups have refresh
// methods of their own.
void CFan::RefreshPropertyStates()
{
    for (RylProperty* pProperty : GetProperties())
    {
        if (IsRolling(pProperty))
            pProperty->SetEnabled(false);
    }
}
