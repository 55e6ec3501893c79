/*
 * Fills in the wind properties for a plant from the wizard's answers and the plant's size.
 * ApplyWindRecipe has the Choose functions build recipes, which are plain numbers and named
 * shapes, and the Apply overloads then write these to the properties. Distances are scaled by the
 * plant's size, while frequencies and angles are not. What a recipe leaves empty is not written,
 * so the property keeps its earlier value. ChooseWindStyle works from the same answers but only
 * returns the style, and storing it is up to the caller.
 */
#include "model/wind/WindRecipes.h"

#include "framework/math/MathUtilities.h"
#include "framework/properties/SplineProperty.h"
#include "model/wind/WindShapes.h"

#include <optional>
#include <span>

namespace
{
using enum EWindShape;

// A curve in short form. The profile made from the shape is a factor on the value, so the value is
// what the curve yields where the factor is 1.
struct SCurve
{
    float m_fValue;
    EWindShape m_eShape;
};

// Replaces value and profile together, so that no profile from an earlier setup goes on scaling
// the new value.
void Set(CSplineProperty* pCurve, const SCurve& sCurve)
{
    pCurve->SetCurveValue(sCurve.m_fValue);
    pCurve->SetProfileSpline(MakeWindShape(sCurve.m_eShape));
}

// ---- Trunk and branches ----

struct SGlobalRecipe
{
    float m_fHeightExponent;
    SCurve m_sDistance;
    float m_fFrequency;
    float m_fAdherence;
};

// The first three members are enough for a level that just sways. An empty whip or turbulence
// makes Apply leave that property and its Enabled box alone.
struct SBranchRecipe
{
    SCurve m_sDistance;
    SCurve m_sFrequency;
    float m_fAdherence;
    std::optional<float> m_fWhip = {};
    std::optional<float> m_fTurbulence = {};
};

struct SFrondRecipe
{
    SCurve m_sDistance;
    SCurve m_sFrequency;
    float m_fTile;
};

// ChoosePlantRecipe fills this by position, so the order of the members must not change without
// its return statements.
struct SPlantRecipe
{
    float m_fStrengthResponse;
    float m_fDirectionResponse;
    SGlobalRecipe m_sGlobal;
    SBranchRecipe m_sLevel1;
    SBranchRecipe m_sLevel2;

    // Plants with fronds
    std::optional<float> m_fAnchorOffset = {};
    std::optional<SFrondRecipe> m_sFronds = {};
};

// How far a branch reaches in the wind grows more slowly than its length, the more so the stiffer it is.
float GetReach(const SPlantSize& sSize, float fStiffness)
{
    // Length 16 gives 16 + (4 - 16) * 0.9 = 5.2 at stiffness 0.9, and 7.6 at 0.7. Below length 1
    // the root is the larger of the two, so the reach then exceeds the length.
    return Lerp(sSize.m_fBranchLength, std::sqrt(sSize.m_fBranchLength), fStiffness);
}

// A level with the usual sway shapes, and with whip and turbulence left empty.
SBranchRecipe Sway(float fDistance, float fFrequency, float fAdherence)
{
    return {{fDistance, SwayDistance}, {fFrequency, SwayFrequency}, fAdherence};
}

// Called for palms and ferns alone, and the first match wins: a palm with individual leaves gets
// the single frond values, not those for palms. The last two cases are therefore reached by ferns
// only.
SFrondRecipe ChooseFrondRecipe(const SWindWizardAnswers& sAnswers, float fReach)
{
    if (sAnswers.m_bIndividualLeaves)
        return {{0.005f * fReach, SingleFrond}, {3, SingleFrond}, 1};
    // SwayFrequency shapes the distance here, whatever its name says. A reach of 2.4 gives 0.025 *
    // 2.4 = 0.06.
    if (sAnswers.m_ePlant == EPlantKind::Palm)
        return {{0.025f * fReach, SwayFrequency}, {2, FrondFrequency}, 3};
    if (sAnswers.m_eLeafDescription == ELeafDescription::LongNarrow)
        return {{0.05f * fReach, SwayFrequency}, {2, FrondFrequency}, 3};
    return {{0.0125f * fReach, SwayFrequency}, {3, FrondFrequency}, 1};
}

// Derives a few measures from the size and multiplies the distances of each plant by them. With
// height 16 and branch length 4, fTrunk is 4, fSpread 0.25 and fHalfSpread 0.625, and fSoft, fFirm
// and fStiff are 2.6, 2.4 and 2.2.
SPlantRecipe ChoosePlantRecipe(const SWindWizardAnswers& sAnswers, const SPlantSize& sSize)
{
    const float fTrunk = std::sqrt(sSize.m_fHeight);
    // Without a height there is nothing to divide by, and a spread of 1 leaves the reach as it is.
    const float fSpread = sSize.m_fHeight != 0.0f ? sSize.m_fBranchLength / sSize.m_fHeight : 1.0f;
    const float fHalfSpread = (fSpread + 1.0f) / 2.0f;
    const float fSoft = GetReach(sSize, 0.7f);
    const float fFirm = GetReach(sSize, 0.8f);
    const float fStiff = GetReach(sSize, 0.9f);

    // The second level of palms and ferns. The last two numbers are whip and then turbulence, here
    // and in the cases below.
    const SBranchRecipe sLeaflets = {{0.125f * fFirm, LeafletDistance}, {5, LeafletFrequency}, 0.2f, 0.4f, 0.3f};
    const float fFernAdherence = sAnswers.m_eLeafDescription == ELeafDescription::LongNarrow ? 0.3f : 0.15f;

    // clang-format off
    switch (sAnswers.m_ePlant)
    {
    // Leads to the return after the switch, which also serves a value that no case names.
    case EPlantKind::ShadeTree:
        break;
    case EPlantKind::TallPine:
        return {6, 6, {1.75f, {0.45f * fTrunk, SwayDistance}, 0.6f, 0.075f},
                Sway(0.55f * fStiff, 1.75f, 0.1f),
                Sway(0.25f * fStiff, 2.25f, 0)};
    // In the example above, the first level gets 1.25 * 2.4 * 0.625 = 1.875.
    case EPlantKind::Ornamental:
        return {8, 6, {1.25f, {0.25f * fTrunk, SwayDistance}, 0.75f, 0.1f},
                Sway(1.25f * fFirm * fHalfSpread, 1.75f, 0.1f),
                Sway(0.75f * fFirm * fHalfSpread, 2.35f, 0)};
    // Only this case and the fern go on after the second level, with the anchor offset and the
    // fronds. The offset is negative here and positive for the fern.
    case EPlantKind::Palm:
        return {10, 6, {1.5f, {0.1f * fTrunk, Rise}, 1.25f, 0.1f},
                {{0.75f * fFirm, PalmDistance}, {2.5f, PalmFrequency}, 0.3f, 0.3f, 0.7f},
                sLeaflets, -0.25f, ChooseFrondRecipe(sAnswers, fFirm)};
    case EPlantKind::Bush:
        return {6, 6, {2, {0.25f * fTrunk, SwayDistance}, 0.75f, 0.2f},
                Sway(0.265f * fSoft, 1.5f, 0.1f),
                Sway(0.25f * fSoft, 2, 0)};
    // The global distance and frequency are 0, so the motion is left to the two levels.
    case EPlantKind::Grass:
        return {4, 4, {1.65f, {0, SwayDistance}, 0, 0.15f},
                {{0.1f * fFirm, GrassDistance}, {7, Linear}, 0.45f, 0.3f, 0.7f},
                Sway(0.25f * fFirm, 2.35f, 0)};
    case EPlantKind::Fern:
        return {10, 6, {1.5f, {0.06f * fTrunk, Rise}, 1.25f, 0.1f},
                {{0.75f * fFirm, PalmDistance}, {3, PalmFrequency}, fFernAdherence, 0.3f, 0.7f},
                sLeaflets, 0.5f, ChooseFrondRecipe(sAnswers, fFirm)};
    }
    // The full spread counts here, not its mean with 1: the example gives 0.55 * 0.25 * 2.6 =
    // 0.3575 for the first level.
    return {14, 14, {1.5f, {0.25f * fTrunk, SwayDistance}, 0.75f, 0.2f},
            Sway(0.55f * fSpread * fSoft, 1.5f, 0.1f),
            Sway(0.25f * fSpread * fSoft, 2, 0)};
    // clang-format on
}

void Apply(const SWindSettingProps& s, const SPlantRecipe& sRecipe)
{
    s.m_pStrengthResponse->SetFloat(sRecipe.m_fStrengthResponse);
    s.m_pDirectionResponse->SetFloat(sRecipe.m_fDirectionResponse);
    // The two anchor properties are written together or not at all.
    if (sRecipe.m_fAnchorOffset)
    {
        s.m_pAnchorOffset->SetFloat(*sRecipe.m_fAnchorOffset);
        s.m_pAnchorDistanceScale->SetFloat(1.15);
    }
    // Back to 1, so that scaling set by hand before does not carry over to the new plant.
    for (RylProperty* pScalar : {s.m_pDistanceScalar, s.m_pFrequencyScalar, s.m_pAdherenceScalar})
        pScalar->SetFloat(1.0);
}

// The shapes for frequency and adherence are the same for all plants, which is why the recipe
// holds bare numbers for these two.
void Apply(const SWindGlobalProps& s, const SGlobalRecipe& sRecipe)
{
    s.m_pPreserveShape->SetBool(true);
    s.m_pHeightExponent->SetFloat(sRecipe.m_fHeightExponent);
    Set(s.m_pDistance, sRecipe.m_sDistance);
    Set(s.m_pFrequency, {sRecipe.m_fFrequency, SwayFrequency});
    Set(s.m_pDirectionAdherence, {sRecipe.m_fAdherence, Adherence});
}

void Apply(const SWindBranchLevelProps& s, const SBranchRecipe& sRecipe)
{
    Set(s.m_pDistance, sRecipe.m_sDistance);
    Set(s.m_pFrequency, sRecipe.m_sFrequency);
    Set(s.m_pDirectionAdherence, {sRecipe.m_fAdherence, Adherence});
    if (sRecipe.m_fWhip)
    {
        s.m_pWhip->SetEnabledValue(true);
        Set(s.m_pWhip, {*sRecipe.m_fWhip, Whip});
    }
    // Turbulence takes a value but no profile, unlike whip.
    if (sRecipe.m_fTurbulence)
    {
        s.m_pTurbulence->SetEnabledValue(true);
        s.m_pTurbulence->SetCurveValue(*sRecipe.m_fTurbulence);
    }
    // Both levels sway for every plant, with the same bias and frequency that SWindParams has as
    // defaults.
    s.m_pOscillationStyle->SetInt(c_nOscillationSwaying);
    s.m_pSwayBias->SetFloat(0.75);
    s.m_pSwayFreq->SetFloat(0.3);
}

void Apply(const SWindFrondProps& s, const SFrondRecipe& sRecipe)
{
    Set(s.m_pDistance, sRecipe.m_sDistance);
    Set(s.m_pFrequency, sRecipe.m_sFrequency);
    s.m_pTile->SetFloat(sRecipe.m_fTile);
    s.m_pAdjustLighting->SetBool(true);
    s.m_pLightingScalar->SetFloat(2.0);
}

// ---- Leaves (group 1), and fruit and flowers (group 2) ----

struct SLeafRecipe
{
    SCurve m_sRippleDistance;
    SCurve m_sRippleFrequency;
    SCurve m_sFlip;
    SCurve m_sTwist;
    SCurve m_sTumbleFrequency;
    SCurve m_sAdherence;
    SCurve m_sTwitchThrow;
    SCurve m_sTwitchFrequency;
    float m_fTwitchSharpness;
};

// How leaves of one description differ from the usual.
struct SLeafFactors
{
    // These multiply the numbers in SharedLeaves and IndividualLeaves, so 1 changes nothing. The
    // tumble angle acts on flip and twist alike.
    float m_fRippleDistance = 1.0f;
    float m_fRippleFrequency = 1.0f;
    float m_fTumbleAngle = 1.0f;
    float m_fTumbleFrequency = 1.0f;
};

// By ELeafDescription.
constexpr SLeafFactors c_aSharedLeafFactors[] = {{0.5f, 0.75f, 1, 1},
                                                 {1, 0.55f, 1.5f, 0.75f},
                                                 {0.25f, 0.75f, 0.65f, 0.75f},
                                                 {1, 0.55f, 1.5f, 0.75f},
                                                 {1, 0.55f, 1.5f, 0.75f}};
// Also by ELeafDescription, but with three rows only. GetLeafFactors covers the descriptions
// beyond them.
constexpr SLeafFactors c_aIndividualLeafFactors[] = {
    {0.33f, 1, 1, 1}, {0.5f, 0.5f, 1, 0.5f}, {0.25f, 0.75f, 0.65f, 0.75f}};

// Without the best quality the leaves do not tumble, and a wider, slower ripple makes up for it.
SLeafFactors GetLeafFactors(const SWindWizardAnswers& sAnswers)
{
    const bool bIndividual = sAnswers.m_bIndividualLeaves;
    const std::span<const SLeafFactors> table =
        bIndividual ? std::span<const SLeafFactors>(c_aIndividualLeafFactors) : c_aSharedLeafFactors;
    const size_t uiRow = static_cast<size_t>(sAnswers.m_eLeafDescription);

    // A description past the end of the table gets factors of 1 instead of reading outside it.
    SLeafFactors sFactors = uiRow < table.size() ? table[uiRow] : SLeafFactors();
    // For the first row of individual leaves, 0.33 * 20 makes the distance factor 6.6, and the
    // frequency factor drops from 1 to 0.25.
    if (sAnswers.m_nFavor != SWindWizardAnswers::c_nFavorQuality)
    {
        sFactors.m_fRippleDistance *= bIndividual ? 20.0f : 1.5f;
        sFactors.m_fRippleFrequency *= bIndividual ? 0.25f : 0.85f;
    }
    return sFactors;
}

// Takes no factors, so neither the leaf description nor the favored quality changes the leaves of
// grass.
SLeafRecipe GrassLeaves(float fSize)
{
    return {.m_sRippleDistance = {0.015f * fSize, Hump},
            .m_sRippleFrequency = {12, GrassRipple},
            .m_sFlip = {2.5f, GrassTumble},
            .m_sTwist = {5, GrassTumble},
            .m_sTumbleFrequency = {10, Rise},
            .m_sAdherence = {0.35f, Rise},
            .m_sTwitchThrow = {20, Hump},
            .m_sTwitchFrequency = {6, Rise},
            .m_fTwitchSharpness = 0.1f};
}

// Only the ripple distance depends on the leaf size. Size 2 with the first row at best quality
// gives 0.15 * 2 * 0.5 = 0.15.
SLeafRecipe SharedLeaves(float fSize, const SLeafFactors& sFactors)
{
    return {.m_sRippleDistance = {0.15f * fSize * sFactors.m_fRippleDistance, LeafDistance},
            .m_sRippleFrequency = {5 * sFactors.m_fRippleFrequency, LeafFrequency},
            .m_sFlip = {12 * sFactors.m_fTumbleAngle, LeafDistance},
            .m_sTwist = {6 * sFactors.m_fTumbleAngle, LeafDistance},
            .m_sTumbleFrequency = {3 * sFactors.m_fTumbleFrequency, LeafFrequency},
            .m_sAdherence = {0.25f, Adherence},
            .m_sTwitchThrow = {20, LeafDistance},
            .m_sTwitchFrequency = {2, LeafFrequency},
            .m_fTwitchSharpness = 0.05f};
}

// Starts from a much smaller and faster ripple than SharedLeaves: 0.02 against 0.15 of the leaf
// size, at 20 against 5.
SLeafRecipe IndividualLeaves(float fSize, const SLeafFactors& sFactors)
{
    return {.m_sRippleDistance = {0.02f * fSize * sFactors.m_fRippleDistance, LeafDistance},
            .m_sRippleFrequency = {20 * sFactors.m_fRippleFrequency, LeafFrequency},
            .m_sFlip = {20 * sFactors.m_fTumbleAngle, LeafDistance},
            .m_sTwist = {20 * sFactors.m_fTumbleAngle, LeafDistance},
            .m_sTumbleFrequency = {4 * sFactors.m_fTumbleFrequency, LeafFrequency},
            .m_sAdherence = {0.75f, Adherence},
            .m_sTwitchThrow = {10, LeafDistance},
            .m_sTwitchFrequency = {0.3f, LeafFrequency},
            .m_fTwitchSharpness = 1};
}

// Grass is decided first, so its answer about individual leaves has no effect here.
SLeafRecipe ChooseLeafRecipe(const SWindWizardAnswers& sAnswers, float fSize)
{
    if (sAnswers.m_ePlant == EPlantKind::Grass)
        return GrassLeaves(fSize);
    const SLeafFactors sFactors = GetLeafFactors(sAnswers);
    return sAnswers.m_bIndividualLeaves ? IndividualLeaves(fSize, sFactors) : SharedLeaves(fSize, sFactors);
}

// An empty group counts as one with fruit: bFlowersOnly is false, and the ripple distance becomes
// 0.
SLeafRecipe ChooseFruitRecipe(const SWindWizardAnswers& sAnswers, float fSize)
{
    const auto Has = [&](ELeafKind eKind) {
        return std::ranges::count(sAnswers.m_vLeafGenerators, eKind, &SWindWizardAnswers::SLeafGenerator::m_eKind) > 0;
    };
    // Fruit is rigid, so the group may ripple only when it holds none.
    const bool bFlowersOnly = Has(ELeafKind::Flowers) && !Has(ELeafKind::Fruit);

    float fAngle = 10.0f;
    float fFrequency = bFlowersOnly ? 2.0f : 1.0f;
    // Replaces the frequency chosen above, so on palms and ferns flowers tumble as slowly as
    // fruit.
    if (sAnswers.m_ePlant == EPlantKind::Palm || sAnswers.m_ePlant == EPlantKind::Fern)
    {
        fAngle = sAnswers.m_ePlant == EPlantKind::Palm ? 1.5f : 0.5f;
        fFrequency = 0.5f;
    }
    // Without ripple only the distance is 0; the ripple frequency is written all the same. Flip
    // and twist share one angle.
    return {.m_sRippleDistance = {bFlowersOnly ? 0.2f * fSize : 0.0f, LeafDistance},
            .m_sRippleFrequency = {6, LeafFrequency},
            .m_sFlip = {fAngle, Hump},
            .m_sTwist = {fAngle, Hump},
            .m_sTumbleFrequency = {fFrequency, FruitTumble},
            .m_sAdherence = {0.5f, FruitAdherence},
            .m_sTwitchThrow = {5, Hump},
            .m_sTwitchFrequency = {0.3f, FruitTwitch},
            .m_fTwitchSharpness = 1};
}

// Writes the numbers and shapes only. The ripple style and the boxes for tumble, twitch and
// occlusion are not touched.
void Apply(const SWindLeafGroupProps& s, const SLeafRecipe& sRecipe)
{
    Set(s.m_pRippleDistance, sRecipe.m_sRippleDistance);
    Set(s.m_pRippleFrequency, sRecipe.m_sRippleFrequency);
    Set(s.m_pTumbleFlip, sRecipe.m_sFlip);
    Set(s.m_pTumbleTwist, sRecipe.m_sTwist);
    Set(s.m_pTumbleFrequency, sRecipe.m_sTumbleFrequency);
    Set(s.m_pTumbleDirectionAdherence, sRecipe.m_sAdherence);
    Set(s.m_pTwitchThrow, sRecipe.m_sTwitchThrow);
    Set(s.m_pTwitchFrequency, sRecipe.m_sTwitchFrequency);
    s.m_pTwitchSharpness->SetFloat(sRecipe.m_fTwitchSharpness);
}
} // namespace

// Chooses the whole plant recipe before the first property is written, then handles trunk,
// branches, fronds and both leaf groups. The fruit and flowers of group 2 are scaled by the same
// leaf size as the leaves.
void ApplyWindRecipe(const SWindProperties& sProperties, const SWindWizardAnswers& sAnswers, const SPlantSize& sSize)
{
    const SPlantRecipe sPlant = ChoosePlantRecipe(sAnswers, sSize);
    Apply(sProperties.m_sSettings, sPlant);
    Apply(sProperties.m_sGlobal, sPlant.m_sGlobal);
    Apply(sProperties.m_aBranchLevels[0], sPlant.m_sLevel1);
    Apply(sProperties.m_aBranchLevels[1], sPlant.m_sLevel2);
    // Without a frond recipe the frond properties stay as they are.
    if (sPlant.m_sFronds)
        Apply(sProperties.m_sFrond, *sPlant.m_sFronds);
    Apply(sProperties.m_aLeafGroups[0], ChooseLeafRecipe(sAnswers, sSize.m_fLeafSize));
    Apply(sProperties.m_aLeafGroups[1], ChooseFruitRecipe(sAnswers, sSize.m_fLeafSize));
}

// Looks the style up by what the user favors, from the fastest to the best. The plant matters only
// in the last two entries: a palm gets Palm in both, other plants get Better and then either Best
// or Palm.
EWindStyle ChooseWindStyle(const SWindWizardAnswers& sAnswers)
{
    const EPlantKind ePlant = sAnswers.m_ePlant;
    // Bushes, grass and ferns do not count, so at the highest quality they get the Palm style.
    const bool bWoodyTree =
        ePlant == EPlantKind::ShadeTree || ePlant == EPlantKind::TallPine || ePlant == EPlantKind::Ornamental;
    const EWindStyle aeByFavor[] = {EWindStyle::Fastest, EWindStyle::Fast,
                                    ePlant == EPlantKind::Palm ? EWindStyle::Palm : EWindStyle::Better,
                                    bWoodyTree ? EWindStyle::Best : EWindStyle::Palm};
    // The clamp brings an answer out of range to the nearer end. c_nFavorQuality must not exceed
    // 3, the last index of the array.
    return aeByFavor[Clamp(sAnswers.m_nFavor, 0, SWindWizardAnswers::c_nFavorQuality)];
}
