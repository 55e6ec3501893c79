// Which properties of a branch or a branch generator the property bar shows, greys out and groups into tabs.
#include "framework/app/Messages.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/branch/SpineNode.h"

namespace
{
using enum EBranch;

// These are greyed out while welding is off and, through IsOfBranches, can be hidden along with
// the branch geometry.
constexpr std::array c_aeWelding = {WeldNormalBlending, WeldBlendTexture, WeldBlendTexturePull,
                                    SegmentsWeld,       WeldUpperSpread,  WeldLowerSpread,
                                    WeldDistance,       WeldBlendOffset,  WeldBlendStyle};
constexpr std::array c_aePerturbance = {Disturbance, JinkAmount, JinkFrequency};
constexpr std::array c_aeNeverShown = {WindOffset, WindRippleU, WindRippleV,     WindFrondStyleRipple,
                                       BreakSeed,  ForkSeed,    WeldBlendTexture};
constexpr std::array c_aeGeneratorOnly = {MaterialSyncIndex, NewCurveFit, NewControlPointStyle, BreakChance,
                                          ForkChance,        ForkAngle,   ForkRadiusScale};
constexpr std::array c_aeNodeOnly = {DisturbanceSeed,     Broken,        Bifurcated,     FlareSeed,
                                     LodKeepOverride,     ForkLeftAngle, ForkRightAngle, ForkLeftRadiusScale,
                                     ForkRightRadiusScale};
// BreakChance is also in the list for generators, so it shows only on a generator that is not hand
// drawn.
constexpr std::array c_aeProceduralOnly = {LengthStyle, Alignment, UnifyOrientation, BreakChance, BreakSpot};
constexpr std::array c_aeOfCaps = {SegmentsCap, LodCapRings, LodCapThreshold};
constexpr std::array c_aeOfBranches = {
    Radius,         RadiusStyle,       ClampRadius, BranchLightSeamReduction, BranchRoll, TextureLayer,
    SegmentsRadial, LodRadialSegments, WeldEnabled, LodBranchVolumeThreshold};
constexpr std::array c_aeOfFronds = {SegmentsFrondShape,   SegmentsFrondOptimization,
                                     ForkAdjustFrondStart, LodFrondShapeSegments,
                                     LodFrondCount,        LodFrondAreaThreshold};

// One property of a node or of a generator, with that object's switches.
class CQuery
{
public:
    // Exactly one of m_pNode and m_pProperties is set, and a null m_pNode is what marks a
    // generator in all the tests below. The query keeps pointers and a reference to its arguments,
    // so it must not outlive them.
    CQuery(const CSpineNode& node, const RylProperty& property)
        : m_pNode(&node), m_cProperty(property), m_bHandDrawn(node.IsHandDrawn())
    {
    }
    CQuery(const PropertyList& vProperties, const RylProperty& property, bool bHandDrawn)
        : m_pProperties(&vProperties), m_cProperty(property), m_bHandDrawn(bHandDrawn)
    {
    }

    void GreyOutDependents() const;
    bool IsShown() const;

private:
    RylProperty* Get(EBranch eRecord) const
    {
        return m_pNode ? m_pNode->Edit(eRecord).GetLinkedProperty() : PropertyOf(*m_pProperties, eRecord);
    }
    // A node is asked through its edit and a generator through the property itself, so the rules
    // below can be written once for both.
    bool IsOn(EBranch eRecord) const { return m_pNode ? m_pNode->Edit(eRecord).GetBool() : Get(eRecord)->GetBool(); }
    template <typename TChoice>
    bool Chooses(EBranch eRecord, TChoice eChoice) const
    {
        return (m_pNode ? m_pNode->Edit(eRecord).GetChoiceIndex() : Get(eRecord)->GetInt()) ==
               static_cast<int>(eChoice);
    }

    // A node chooses its view itself, whatever its generator shows.
    bool ViewsOnly(ETexCoordLayer eLayer) const { return Get(TextureLayer)->GetInt() == static_cast<int>(eLayer); }

    // Compares addresses, so the property must be the very object of the node or list that the
    // query was built with, not a copy.
    bool Is(EBranch eRecord) const { return &m_cProperty == Get(eRecord); }
    bool IsAny(std::span<const EBranch> records) const
    {
        return std::ranges::any_of(records, [&](EBranch eRecord) { return Is(eRecord); });
    }
    bool IsUnder(std::string_view strGroup) const { return m_cProperty.GetName().starts_with(strGroup); }
    // Finds the text anywhere in the name, whereas IsUnder accepts it only at the start.
    bool Mentions(std::string_view strText) const { return m_cProperty.GetName().find(strText) != std::string::npos; }

    bool IsHiddenByRole() const;
    std::optional<bool> DecideByChoice() const;
    bool IsOfCaps() const;
    bool IsOfBranches() const;
    bool IsOfFronds() const;

    const CSpineNode* m_pNode = nullptr;
    const PropertyList* m_pProperties = nullptr;
    const RylProperty& m_cProperty;
    bool m_bHandDrawn;
};

// Sets the state of all dependents, whichever property the query is about. It depends on the
// switches alone, so repeating it for each property of the bar does no harm.
void CQuery::GreyOutDependents() const
{
    Get(HasCap)->SetEnabled(IsOn(HasBranch));
    Get(LeafStyleFronds)->SetEnabled(IsOn(HasFrond));
    // Inverting needs fronds that are not two-sided.
    Get(FrondNormalsInvert)->SetEnabled(IsOn(HasFrond) && !IsOn(FrondNormalsTwoSided));
    for (const EBranch eRecord : c_aePerturbance)
        Get(eRecord)->SetEnabled(IsOn(Perturbance));
    for (const EBranch eRecord : c_aeWelding)
        Get(eRecord)->SetEnabled(IsOn(WeldEnabled));
    if (!m_pNode)
        Get(WeldRatio)->SetEnabled(IsOn(WeldEnabled));
}

bool CQuery::IsHiddenByRole() const
{
    // These names are matched anywhere, so a group is hidden even where it is nested under another
    // one.
    if (Mentions("APEX") || Mentions("Physics:") || Mentions("Season:") || Mentions("Growth:") || IsAny(c_aeNeverShown))
        return true;
    if (m_bHandDrawn && (IsUnder("Bifurcation:") || IsAny(c_aeProceduralOnly)))
        return true;
    // From here on the two roles part: a generator drops what exists for single nodes, and a node
    // drops what exists for generators and, unless it is hand drawn, the resampling group.
    if (!m_pNode)
        return IsAny(c_aeNodeOnly);
    return IsAny(c_aeGeneratorOnly) || (!m_bHandDrawn && IsUnder("Hand Drawn:Resample:"));
}

// The properties that one setting alone shows or hides.
std::optional<bool> CQuery::DecideByChoice() const
{
    // Returns no value when none of these settings decides, which is different from false: IsShown
    // then goes on to the geometry switches, while true or false ends the search.
    const bool bLeafFronds = IsOn(HasFrond) && IsOn(LeafStyleFronds);
    if (Is(LengthPercent) || Is(LimitLength))
        return Chooses(LengthStyle, EMeasureStyle::Relative);
    // Length serves two purposes, as the length itself in the absolute style and as the upper
    // limit of a relative one, so either setting brings it up.
    if (Is(Length))
        return Chooses(LengthStyle, EMeasureStyle::Absolute) || IsOn(LimitLength);
    if (Is(WindRippleScale))
        return IsOn(HasFrond) && !bLeafFronds;
    // With leaf-style fronds the group setting replaces these two and the ripple scale. Without
    // fronds these two stay and the ripple scale goes.
    if (Is(WindApply) || Is(WindRotation))
        return !bLeafFronds;
    if (Is(WindGroup))
        return bLeafFronds;
    if (IsUnder("Texture Coordinates:Base:"))
        return IsOn(HasBranch) && !ViewsOnly(ETexCoordLayer::Detail);
    if (IsUnder("Texture Coordinates:Detail:"))
        return IsOn(HasBranch) && !ViewsOnly(ETexCoordLayer::Base);
    if (Is(LodLengthSegments))
        return IsOn(HasBranch) || IsOn(HasFrond);

    // These cases can only hide. A property that passes them is not yet shown, because the
    // geometry switches still have their say.
    if ((Is(WeldDistance) && Chooses(WeldStyle, EWeldStyle::GrowthFriendly)) ||
        (Is(WeldRatio) && Chooses(WeldStyle, EWeldStyle::Classic)) || (Is(SegmentsWeld) && !IsOn(WeldEnabled)) ||
        (!m_pNode && Is(ForkCapVariance) && IsOn(HasBranch) && !IsOn(HasCap)))
        return false;
    return std::nullopt;
}

bool CQuery::IsOfCaps() const
{
    return IsAny(c_aeOfCaps) || IsUnder("Branch:Cap:") || IsUnder("Displacement:Cap:") || IsUnder("Materials:Cap");
}

bool CQuery::IsOfBranches() const
{
    // Of the two measures of a weld, a node hides the distance and a generator the ratio.
    if (Is(WeldDistance) || Is(WeldRatio))
        return Is(m_pNode ? WeldDistance : WeldRatio);
    // Caps are included because they sit on a branch: without branch geometry their properties go
    // too, even if the cap switch is still on.
    return IsOfCaps() || IsAny(c_aeOfBranches) || IsAny(c_aeWelding) || IsUnder("Branch:Flares:") ||
           IsUnder("Displacement:Branch:") || IsUnder("Materials:Branch");
}

bool CQuery::IsOfFronds() const
{
    // One record of the frond normals is kept out of the group, so it stays visible when fronds
    // are off.
    return IsAny(c_aeOfFronds) || (IsUnder("Frond:") && !Is(FrondNormalsLightSeamReduction)) ||
           IsUnder("Displacement:Frond:") || IsUnder("Materials:Frond");
}

// The tests run from the strictest to the most general: role, then a single deciding setting, then
// geometry. Moving the geometry tests up would hide properties that DecideByChoice shows on
// purpose, such as WindApply without fronds.
bool CQuery::IsShown() const
{
    if (IsHiddenByRole())
        return false;
    // The condition asks whether there is a decision, not whether it is true, so a decided false
    // also returns here.
    if (const std::optional<bool> bShown = DecideByChoice())
        return *bShown;
    // With branches on, only the cap properties can be hidden here, and only if the cap is off.
    // With branches off, all that belongs to branches goes, caps included.
    if (IsOn(HasBranch) ? !IsOn(HasCap) && IsOfCaps() : IsOfBranches())
        return false;
    return IsOn(HasFrond) || !IsOfFronds();
}
} // namespace

bool CSpineNode::IsPropertyShown(const RylProperty* pProperty) const
{
    // Without properties there are no switches to read, so nothing is hidden.
    if (!pProperty || !HasProperties())
        return true;
    const CQuery query(*this, *pProperty);
    // Asking for visibility also refreshes the greyed state, so the bar gets both from one call.
    query.GreyOutDependents();
    return query.IsShown();
}

bool CSpineNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                          bool bHandDrawn) const
{
    // Answered before the query is built, because it depends on the rows of the material lists and
    // not on a switch.
    if (pProperty == PropertyOf(vProperties, MaterialSyncIndex))
        return CanSyncMaterials(vProperties);
    const CQuery query(vProperties, *pProperty, bHandDrawn);
    query.GreyOutDependents();
    return query.IsShown();
}

bool CSpineNode::IsSeedShown(int nSeed, const PropertyList& vProperties) const
{
    switch (static_cast<EBranchSeed>(nSeed))
    {
    // These two seeds matter whatever geometry is on; the other two follow their switch.
    case EBranchSeed::Spine:
    case EBranchSeed::Lod:
        return true;
    case EBranchSeed::Branch:
        return PropertyOf(vProperties, HasBranch)->GetBool();
    case EBranchSeed::Frond:
        return PropertyOf(vProperties, HasFrond)->GetBool();
    }
    // A number outside the enum is reported and then shown, so a seed missing from the switch
    // stays reachable.
    Printf("<error>[INTERNAL ERROR - '%s'] Generator queried visibility status of an invalid seed (%d)\n", GetName(),
           nSeed);
    return true;
}

void CSpineNode::GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList* pGeneratorProperties) const
{
    const auto WithGeometry = [&](EBranch eSwitch, const char* pszFilter) -> std::string {
        // A node passes no generator list and gets the full filters. A generator with the geometry
        // switched off loses the segment entries of that tab but keeps the tab, so the switch can
        // still be reached.
        return !pGeneratorProperties || PropertyOf(*pGeneratorProperties, eSwitch)->GetBool() ? pszFilter : "";
    };
    // The bars separate alternatives within a filter, and (?!Cap) keeps the cap group out of the
    // branch tab. A property may match several filters and then appears in several tabs, as the
    // segments do in LOD and Branch.
    vTabs = {
        {"Gen", "Generation:"},
        {"Spine", "Spine:|Bifurcation:|Segments:Accuracy|Forces:"},
        {"Branch", "Geometry Types:Branch|(Branch:)(?!Cap)|Segments:Radial|Segments:Optimization|Segments:Weld|"
                   "Materials:Branch|Texture Coordinates:" +
                       WithGeometry(HasBranch, "|Segments:Radial|Segments:Length|Segments:Optimization")},
        {"Frond", "Geometry Types:Frond|Geometry Types:Leaf|Frond:|Materials:Frond" +
                      WithGeometry(HasFrond, "|Segments:Frond|Segments:Length|Segments:Optimization")},
        {"Cap", "Cap"},
        {"Material", "Texture|Material|Normal|Ambient|Light"},
        {"Animation", "Wind:|Growth:"},
        {"LOD", "Segments:|Level of Detail:"},
    };
}
