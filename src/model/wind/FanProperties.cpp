// The wind properties: one table, from which they are created and reset.

#include "framework/properties/SplineProperty.h"
#include "framework/text/Format.h"
#include "model/wind/Fan.h"
#include "model/wind/WindShapes.h"

#include <optional>

namespace
{
using enum EWindShape;

// Lets a mask be built up from styles. IsPropertyShown tests a mask with a bitwise and, which
// needs each style to have a bit of its own.
constexpr int operator|(int nMask, EWindStyle eStyle)
{
    return nMask | static_cast<int>(eStyle);
}

// Masks of the styles that hide a property, named after those that show it.
constexpr int c_nAlways = 0;
// Custom is in none of these masks, so no property is hidden by its mask while Custom is chosen.
constexpr int c_nAnyWind = c_nAlways | EWindStyle::NoWind;
// Each mask extends the one before it. This one hides a property for NoWind and Fastest, so Fast
// is the first preset to show it.
constexpr int c_nFromFast = c_nAnyWind | EWindStyle::Fastest;
// Covers NoWind, Fastest, Fast and Better, which leaves Best, Palm and Custom to show the
// property.
constexpr int c_nFromBest = c_nFromFast | EWindStyle::Fast | EWindStyle::Better;
constexpr int c_nFromPalm = c_nFromBest | EWindStyle::Best;
// Covers all six presets. It suits the switches that the presets write themselves, which the user
// should not change behind the back of a preset.
constexpr int c_nCustomOnly = c_nFromPalm | EWindStyle::Palm;

// Describes one property, both for creating it and for resetting it. A row has a target for either
// a plain or a curve property, never both, and m_ppCurve being set is what tells them apart.
struct SRow
{
    std::string m_strPath;
    int m_nHiddenFor = c_nAlways;
    std::optional<float> m_fDefault = {}; // a reset leaves a property without one alone
    bool m_bNotListed = false;
    // The range applies to real properties and to the values of curves; flags and choices ignore
    // it. The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal number, not
    // the most negative one.
    float m_fMin = -FLT_MAX;
    float m_fMax = FLT_MAX;

    // A plain property
    RylProperty** m_ppPlain = nullptr;
    RylPropertyType m_eType = RylPropertyType::Real;
    // Used for integer properties. The values may stay empty; the style list is the one that
    // spells them out.
    RylPropertyEnumeration m_sChoices = {};

    // A curve property
    CSplineProperty** m_ppCurve = nullptr;
    // Without a shape the curve property gets no profile curve, and a reset leaves the profile
    // alone.
    std::optional<EWindShape> m_eShape = {};
    // Being set also gives the property its variance field, even when the value is 0, as for the
    // gust duration.
    std::optional<float> m_fVariance = {};
    bool m_bEnabledBox = false;

    // This and the next two setters return the row itself, so that they can be chained onto the
    // call that added it. The reference must not be kept: adding the next row can move the
    // vector's contents.
    SRow& Advanced()
    {
        m_bNotListed = true;
        return *this;
    }
    SRow& Between(float fMin, float fMax)
    {
        m_fMin = fMin;
        m_fMax = fMax;
        return *this;
    }
    SRow& EnabledBox()
    {
        m_bEnabledBox = true;
        return *this;
    }
};

// Each row names the pointer that is to receive its property.
struct SRows : std::vector<SRow>
{
    // Stores the address of the caller's pointer, not its value, because the property may not
    // exist yet. The SWindProperties that holds the pointer must therefore stay in place for as
    // long as the rows are used.
    SRow& Plain(RylProperty*& pTarget, std::string strPath, RylPropertyType eType, std::optional<float> fDefault,
                int nHiddenFor)
    {
        return emplace_back(SRow{.m_strPath = std::move(strPath),
                                 .m_nHiddenFor = nHiddenFor,
                                 .m_fDefault = fDefault,
                                 .m_ppPlain = &pTarget,
                                 .m_eType = eType});
    }
    // Has no default, so that a reset does not write to a button.
    SRow& Command(RylProperty*& pTarget, const std::string& strPath)
    {
        return Plain(pTarget, strPath, RylPropertyType::Boolean, {}, c_nAlways);
    }
    // The flag travels as a float, true as 1 and false as 0, and ResetValue turns it back by
    // comparing with 0.
    SRow& Flag(RylProperty*& pTarget, const std::string& strPath, bool bDefault, int nHiddenFor)
    {
        return Plain(pTarget, strPath, RylPropertyType::Boolean, bDefault, nHiddenFor);
    }
    SRow& Real(RylProperty*& pTarget, const std::string& strPath, float fDefault, int nHiddenFor)
    {
        return Plain(pTarget, strPath, RylPropertyType::Real, fDefault, nHiddenFor);
    }
    // The default passes through a float, which holds the small whole numbers used here exactly.
    // An empty default stays empty, so the choice survives a reset.
    SRow& Choice(RylProperty*& pTarget, const std::string& strPath, std::optional<int> nDefault, int nHiddenFor,
                 std::vector<std::string> vNames, std::vector<int> vValues = {})
    {
        SRow& sRow = Plain(pTarget, strPath, RylPropertyType::Integer, nDefault, nHiddenFor);
        sRow.m_sChoices = {std::move(vNames), std::move(vValues)};
        return sRow;
    }
    SRow& Curve(CSplineProperty*& pTarget, std::string strPath, float fDefault, std::optional<EWindShape> eShape,
                int nHiddenFor)
    {
        return emplace_back(SRow{.m_strPath = std::move(strPath),
                                 .m_nHiddenFor = nHiddenFor,
                                 .m_fDefault = fDefault,
                                 .m_ppCurve = &pTarget,
                                 .m_eShape = eShape});
    }
    // A number with a variance around it but no profile curve, as the gusts need.
    SRow& Range(CSplineProperty*& pTarget, const std::string& strPath, float fDefault, float fVariance, int nHiddenFor)
    {
        SRow& sRow = Curve(pTarget, strPath, fDefault, {}, nHiddenFor);
        sRow.m_fVariance = fVariance;
        return sRow;
    }
};

void DescribeCommandsAndPresets(SRows& v, SWindProperties& s)
{
    v.Command(s.m_sCommands.m_pImport, "Wind Commands:Import...");
    v.Command(s.m_sCommands.m_pExport, "Wind Commands:Export...");
    v.Command(s.m_sCommands.m_pCopy, "Wind Commands:Copy");
    v.Command(s.m_sCommands.m_pPaste, "Wind Commands:Paste");
    v.Command(s.m_sCommands.m_pResetToDefaults, "Wind Commands:Reset to defaults");
    v.Command(s.m_sCommands.m_pResetWindWeights, "Wind Commands:Reset wind weights");

    using enum EWindStyle;
    // The styles are mask bits rather than 0, 1, 2, so the list has to give the value behind every
    // name. Names and values are matched by position: a new style goes at the same place in both.
    std::vector<int> vStyles;
    for (const EWindStyle eStyle : {NoWind, Fastest, Fast, Better, Best, Palm})
        vStyles.push_back(static_cast<int>(eStyle));
    v.Choice(s.m_pStyle, "Presets:Style", vStyles.front(), c_nAlways,
             {"No wind", "Fastest", "Fast", "Better", "Best", "Palm"}, vStyles);
    v.Command(s.m_sCommands.m_pWizard, "Presets:Wind wizard...");
}

void DescribeSettings(SRows& v, SWindSettingProps& s)
{
    // Starts off, and CreateProperties also keeps it out of the saved file. The strength below is
    // what the wind conditions set.
    v.Flag(s.m_pEnabled, "Settings:Enabled", false, c_nAnyWind);
    v.Real(s.m_pStrength, "Settings:Strength", 0.25f, c_nAnyWind).Between(0, 1);
    v.Real(s.m_pStrengthResponse, "Settings:Strength response time", 6, c_nAnyWind).Advanced();
    v.Real(s.m_pDirectionResponse, "Settings:Direction response time", 6, c_nAnyWind).Advanced();
    v.Real(s.m_pAnchorOffset, "Settings:Wind Anchor:Vertical offset", 0, c_nAnyWind).Advanced();
    v.Real(s.m_pAnchorDistanceScale, "Settings:Wind Anchor:Distance scale", 1, c_nAnyWind).Advanced();
    v.Real(s.m_pDistanceScalar, "Settings:Scalars:Distance", 1, c_nAnyWind);
    v.Real(s.m_pFrequencyScalar, "Settings:Scalars:Frequency", 1, c_nAnyWind);
    v.Real(s.m_pAdherenceScalar, "Settings:Scalars:Direction adherence", 1, c_nAnyWind).Advanced();
}

void DescribeGlobalMotion(SRows& v, SWindGlobalProps& s)
{
    v.Flag(s.m_pEnabled, "Global Motion:Enabled", true, c_nAnyWind);
    v.Flag(s.m_pPreserveShape, "Global Motion:Preserve shape", true, c_nAnyWind).Advanced();
    v.Real(s.m_pHeightExponent, "Global Motion:Height exponent", 1.75f, c_nAnyWind).Advanced();
    // The starting profile follows the kind of quantity throughout the table: distances begin with
    // Hump, frequencies and direction adherences with Rise.
    v.Curve(s.m_pDistance, "Global Motion:Distance", 0.5f, Hump, c_nAnyWind);
    v.Curve(s.m_pFrequency, "Global Motion:Frequency", 0.5f, Rise, c_nAnyWind);
    v.Curve(s.m_pDirectionAdherence, "Global Motion:Direction adherence", 0.05f, Rise, c_nAnyWind).Advanced();
}

// Describes either level with the same rows. The number counts from 1, as the paths show it, while
// m_aBranchLevels counts from 0. The first level differs in its default style and in which presets
// show it, since the presets leave the second level disabled.
void DescribeBranchLevel(SRows& v, SWindBranchLevelProps& s, int nNumber)
{
    const std::string strLevel = FormatString("Branch Motion:Level %d:", nNumber);
    const bool bFirst = nNumber == 1;
    // The mask is only the first filter. In Fast it lets the distance of level 1 through, but
    // IsSwitchedOff still hides it while that preset keeps the branches disabled; in Better both
    // let it pass.
    const int nSway = bFirst ? c_nAnyWind : c_nCustomOnly;
    // Palm is the one preset with directional branches, the kind for which
    // RefreshBranchLevelStates enables direction adherence and turbulence.
    const int nPalm = bFirst ? c_nFromPalm : c_nCustomOnly;

    v.Choice(s.m_pStyle, strLevel + "Style", bFirst ? BRANCH_WIND_SIMPLE : BRANCH_WIND_DISABLED, c_nCustomOnly,
             {"Disabled", "Simple", "Directional", "Directional (palm frond style)"})
        .Advanced();
    v.Curve(s.m_pDistance, strLevel + "Distance", 4, Hump, nSway);
    v.Curve(s.m_pFrequency, strLevel + "Frequency", 5, Rise, nSway);
    // The box comes with the property, but its state is not part of the row; ResetToDefaults
    // clears it separately.
    v.Curve(s.m_pWhip, strLevel + "Whip", 0.5f, Falling, nPalm).EnabledBox().Advanced();
    v.Curve(s.m_pDirectionAdherence, strLevel + "Direction adherence", 0.1f, Rise, nPalm).Advanced();
    // Passes no shape, so the turbulence is a value with a box and has no profile curve.
    v.Curve(s.m_pTurbulence, strLevel + "Turbulence", 0.3f, std::nullopt, nPalm).EnabledBox().Advanced();
    v.Choice(s.m_pOscillationStyle, strLevel + "Oscillation style", c_nOscillationSwaying, c_nCustomOnly,
             {"Basic", "Swaying"})
        .Advanced();
    v.Real(s.m_pSwayBias, strLevel + "Sway bias", 0.75f, nSway).Between(0, 1).Advanced();
    v.Real(s.m_pSwayFreq, strLevel + "Sway freq", 0.3f, nSway).Between(0, 1).Advanced();
}

// Creates the rows of one leaf group, numbered from 1 in the paths. The switches are shown for
// Custom alone, because the presets set them; the values they govern appear from the first preset
// that turns the motion on.
void DescribeLeafGroup(SRows& v, SWindLeafGroupProps& s, int nNumber)
{
    const std::string strRipple = FormatString("Leaf Motion:Ripple %d:", nNumber);
    v.Choice(s.m_pRippleStyle, strRipple + "Style", LEAF_RIPPLE_VERTEX_NORMAL, c_nCustomOnly,
             {"None", "Vertex normal", "Computed"})
        .Advanced();
    // Fast is the first preset with leaf ripple, hence the mask.
    v.Curve(s.m_pRippleDistance, strRipple + "Distance", 0.25f, Hump, c_nFromFast);
    v.Curve(s.m_pRippleFrequency, strRipple + "Frequency", 5, Rise, c_nFromFast);

    const std::string strTumble = FormatString("Leaf Motion:Tumble %d:", nNumber);
    v.Flag(s.m_pTumbleEnabled, strTumble + "Enabled", true, c_nCustomOnly);
    // Tumble and twitch come on together in Best, so their values share a mask.
    v.Curve(s.m_pTumbleFlip, strTumble + "Flip", 5, Hump, c_nFromBest);
    v.Curve(s.m_pTumbleTwist, strTumble + "Twist", 10, Hump, c_nFromBest);
    v.Curve(s.m_pTumbleFrequency, strTumble + "Frequency", 10, Rise, c_nFromBest);
    v.Curve(s.m_pTumbleDirectionAdherence, strTumble + "Direction Adherence", 0.5f, Rise, c_nFromBest).Advanced();
    v.Flag(s.m_pTwitchEnabled, strTumble + "Twitch:Enabled", true, c_nCustomOnly).Advanced();
    v.Curve(s.m_pTwitchThrow, strTumble + "Twitch:Throw", 10, Hump, c_nFromBest).Advanced();
    v.Curve(s.m_pTwitchFrequency, strTumble + "Twitch:Frequency", 0.3f, Rise, c_nFromBest).Advanced();
    v.Real(s.m_pTwitchSharpness, strTumble + "Twitch:Sharpness", 1, c_nFromBest).Advanced();

    const std::string strOcclusion = FormatString("Leaf Motion:Occlusion %d:", nNumber);
    // No preset offers occlusion, so its strength is hidden along with its switch.
    v.Flag(s.m_pOcclusionEnabled, strOcclusion + "Enabled", false, c_nCustomOnly).Advanced();
    v.Real(s.m_pLeewardDampening, strOcclusion + "Leeward dampening", 0.5f, c_nCustomOnly).Between(0, 1).Advanced();
}

// Palm is the only preset with a frond ripple, so apart from the style, which is for Custom, the
// rows appear from Palm on.
void DescribeFrondMotion(SRows& v, SWindFrondProps& s)
{
    v.Choice(s.m_pStyle, "Frond Motion:Ripple:Style", FROND_RIPPLE_ONE_SIDED, c_nCustomOnly,
             {"None", "One sided", "Two sided"})
        .Advanced();
    v.Curve(s.m_pDistance, "Frond Motion:Ripple:Distance", 0.2f, Hump, c_nFromPalm);
    v.Curve(s.m_pFrequency, "Frond Motion:Ripple:Frequency", 0.3f, Rise, c_nFromPalm);
    v.Real(s.m_pTile, "Frond Motion:Ripple:Tile", 30, c_nFromPalm).Between(0, FLT_MAX).Advanced();
    v.Flag(s.m_pAdjustLighting, "Frond Motion:Ripple:Adjust lighting", true, c_nFromPalm).Advanced();
    v.Real(s.m_pLightingScalar, "Frond Motion:Ripple:Lighting scalar", 1, c_nFromPalm).Advanced();
}

// The wind conditions write to all of these properties, so a narrower range here would also limit
// the values in their table.
void DescribeGusting(SRows& v, SWindGustingProps& s)
{
    v.Flag(s.m_pEnabled, "Gusting:Enabled", true, c_nAnyWind);
    v.Real(s.m_pFrequency, "Gusting:Frequency", 0.5f, c_nAnyWind).Between(0, 1);
    v.Range(s.m_pStrength, "Gusting:Strength", 0.5f, 0.25f, c_nAnyWind).Between(0, 1);
    v.Range(s.m_pDuration, "Gusting:Duration", 0, 0, c_nAnyWind).Between(0, FLT_MAX);
    v.Real(s.m_pRise, "Gusting:Response Scalars:Rise", 1, c_nAnyWind).Between(0, FLT_MAX).Advanced();
    v.Real(s.m_pFall, "Gusting:Response Scalars:Fall", 1, c_nAnyWind).Between(0, FLT_MAX).Advanced();
}

// The "Rolling:" at the start of these paths has a function: IsRolling recognises the properties
// by it, and IsPropertyShown then hides them in every style, whatever the mask says. They are
// still created, so their pointers are valid and a reset gives them values.
void DescribeRolling(SRows& v, SWindRollingProps& s)
{
    v.Flag(s.m_pEnabled, "Rolling:Enabled", false, c_nCustomOnly);
    v.Real(s.m_pBranchFieldMin, "Rolling:Branches:Field min", 0.5f, c_nCustomOnly).Between(-1, 1);
    v.Real(s.m_pBranchLightingAdjust, "Rolling:Branches:Lighting adjust", 0.5f, c_nCustomOnly);
    v.Real(s.m_pBranchVerticalOffset, "Rolling:Branches:Vertical offset", -0.5f, c_nCustomOnly);
    v.Real(s.m_pBranchRipple, "Rolling:Branches:Ripple", 0.2f, c_nCustomOnly);
    v.Real(s.m_pLeafRippleMin, "Rolling:Leaves:Ripple min", 0.5f, c_nCustomOnly).Between(0, 1);
    v.Real(s.m_pLeafTumbleMin, "Rolling:Leaves:Tumble min", 0.5f, c_nCustomOnly).Between(0, 1);
    v.Real(s.m_pNoiseDensity, "Rolling:Noise:Density", 1, c_nCustomOnly);
    v.Real(s.m_pNoiseTwist, "Rolling:Noise:Twist", 9, c_nCustomOnly);
    v.Real(s.m_pNoiseTurbulence, "Rolling:Noise:Turbulence", 32, c_nCustomOnly);
    v.Real(s.m_pNoisePeriod, "Rolling:Noise:Period", 0.4f, c_nCustomOnly);
    v.Real(s.m_pNoiseSpeed, "Rolling:Noise:Speed", 0.05f, c_nCustomOnly);
    v.Choice(s.m_pNoiseRendering, "Rolling:Noise:Rendering", 1, c_nCustomOnly, {"Off", "Standard", "Large"});
    v.Real(s.m_pNoiseRenderHeight, "Rolling:Noise:Render height", 0, c_nCustomOnly);
}

// In the order in which the property bar shows them.
SRows Describe(SWindProperties& s)
{
    // The rows are built afresh on each call and hold no property values, just defaults and the
    // addresses of the pointers in s. Creating and resetting thus work from the same description.
    SRows v;
    DescribeCommandsAndPresets(v, s);
    DescribeSettings(v, s.m_sSettings);
    DescribeGlobalMotion(v, s.m_sGlobal);
    for (int i = 0; i < c_nWindBranchLevels; ++i)
        DescribeBranchLevel(v, s.m_aBranchLevels[i], i + 1);
    v.Flag(s.m_pLeafEnabled, "Leaf Motion:Enabled", true, c_nCustomOnly);
    // Chooses which group the property bar shows and moves nothing itself. Having no default, it
    // keeps its value through a reset.
    v.Choice(s.m_pLeafGroup, "Leaf Motion:Group", std::nullopt, c_nAnyWind, {"1", "2", "Both"});
    for (int i = 0; i < c_nWindLeafGroups; ++i)
        DescribeLeafGroup(v, s.m_aLeafGroups[i], i + 1);
    DescribeFrondMotion(v, s.m_sFrond);
    DescribeGusting(v, s.m_sGusting);
    DescribeRolling(v, s.m_sRolling);
    return v;
}

// Creates a plain property and stores it in the member that the row names. A range is set for real
// numbers and a list of names for integers; a flag needs neither.
RylProperty* AddValueProperty(RylPropertyContainer& cContainer, const SRow& sRow)
{
    RylProperty* pProperty = cContainer.AddProperty(sRow.m_strPath, sRow.m_eType);
    if (sRow.m_eType == RylPropertyType::Real)
        pProperty->SetClamp(sRow.m_fMin, sRow.m_fMax);
    else if (sRow.m_eType == RylPropertyType::Integer)
        pProperty->SetEnumeration(sRow.m_sChoices.m_vNames, sRow.m_sChoices.m_vValues);
    return *sRow.m_ppPlain = pProperty;
}

RylProperty* AddCurveProperty(RylPropertyContainer& cContainer, const SRow& sRow)
{
    CSplineProperty* pCurve = cContainer.AddSplineProperty(sRow.m_strPath);
    // The flags follow from what the row holds, so a value that ResetCurve writes has a matching
    // part in the property.
    pCurve->SetFlag(ESplineFlag::HasVariance, sRow.m_fVariance.has_value());
    pCurve->SetFlag(ESplineFlag::HasProfileCurve, sRow.m_eShape.has_value());
    pCurve->SetFlag(ESplineFlag::HasEnabled, sRow.m_bEnabledBox);
    pCurve->SetValueClamp(sRow.m_fMin, sRow.m_fMax);
    // The assignment fills the member as a CSplineProperty, and the result is returned as its base
    // class, so that CreateProperties can treat both kinds alike.
    return *sRow.m_ppCurve = pCurve;
}

// The table keeps every default as a float, and the type of the property decides how it is
// written. A style of 1, for instance, is kept as 1.0 and set as the integer 1.
void ResetValue(RylProperty& cProperty, float fDefault)
{
    if (cProperty.GetType() == RylPropertyType::Boolean)
        cProperty.SetBool(fDefault != 0.0f);
    else if (cProperty.GetType() == RylPropertyType::Integer)
        cProperty.SetInt(static_cast<int>(fDefault));
    else
        cProperty.SetFloat(fDefault);
}

// Reads the default without a test, which holds because Curve, the one way to add such a row,
// demands one.
void ResetCurve(CSplineProperty& cCurve, const SRow& sRow)
{
    cCurve.SetCurveValue(*sRow.m_fDefault);
    if (sRow.m_fVariance)
        cCurve.SetVariance(*sRow.m_fVariance);
    if (sRow.m_eShape)
        cCurve.SetProfileSpline(MakeWindShape(*sRow.m_eShape));
}
} // namespace

// Fills the pointers in m_sProperties, and must run before any method that reads or writes the
// properties through them.
void CFan::CreateProperties()
{
    for (const SRow& sRow : Describe(m_sProperties))
    {
        RylProperty* pProperty = sRow.m_ppCurve ? AddCurveProperty(*this, sRow) : AddValueProperty(*this, sRow);
        pProperty->SetListed(!sRow.m_bNotListed);
        // Recorded by pointer, so IsPropertyShown can find the mask without comparing paths.
        m_mapHiddenForStyles[pProperty] = sRow.m_nHiddenFor;
    }

    // Whether the wind is blowing belongs to the view, not to the model.
    m_sProperties.m_sSettings.m_pEnabled->SetSaved(false);
}

// Needs CreateProperties to have run: the rows are new, but the pointers they lead to are the ones
// filled in there, hence the double dereference.
void CFan::ResetToDefaults()
{
    for (const SRow& sRow : Describe(m_sProperties))
    {
        if (sRow.m_ppCurve)
            ResetCurve(**sRow.m_ppCurve, sRow);
        else if (sRow.m_fDefault)
            ResetValue(**sRow.m_ppPlain, *sRow.m_fDefault);
    }
    // The rows have no place for the state of an enabled box, so the whip is switched off here for
    // both levels.
    for (const SWindBranchLevelProps& sLevel : m_sProperties.m_aBranchLevels)
        sLevel.m_pWhip->SetEnabledValue(false);
}

void CFan::GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const std::vector<RylProperty*>*) const
{
    // The second string of a tab lists the starts of property paths, separated by a bar. They
    // repeat the paths of the table above, so renaming a group there means changing it here. The
    // scalars are listed with every kind of motion they sit beside, which is why they recur in
    // four tabs.
    vTabs = {{"Settings", "Settings:"},
             {"Global", "Global Motion:|Settings:Scalars"},
             {"Branches", "Branch Motion|Settings:Scalars:"},
             {"Leaves", "Leaf Motion:|Settings:Scalars"},
             {"Fronds", "Frond Motion:|Settings:Scalars"},
             {"Gusts", "Gusting:"}};
}
