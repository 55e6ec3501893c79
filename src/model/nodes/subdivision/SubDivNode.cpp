// Which properties of a subdivision branch are shown, enabled and whole numbers.
#include "model/nodes/subdivision/SubDivNode.h"

#include "framework/app/RylSysApp.h"
#include "model/nodes/shared/CurveProperty.h"

namespace
{
using enum ESubDiv;

constexpr SStemRecords c_sStemRecords = SStemRecords::Of<ESubDiv>();

// A style record picks one of two records, and hides the other.
struct SStyleRule
{
    ESubDiv m_eStyle;
    // The index is the choice that shows the record: choice 0 shows the first and hides the
    // second, choice 1 the reverse.
    std::array<ESubDiv, 2> m_aeByChoice;
};

// The order within a pair carries meaning. Segments list the relative record first, length and
// radius the absolute one, so sorting the pairs alike would show the wrong record.
constexpr SStyleRule c_aStyleRules[] = {
    {SegmentStyle, {RelativeSegments, AbsoluteSegments}},
    {LengthStyle, {ESubDiv::Length, LengthPercent}},
    {RadiusStyle, {AbsoluteRadius, RelativeRadius}},
};

// The one rule for generators and nodes: find gives the property of a record, and choose its choice.
template <typename TFind, typename TChoose>
bool ApplyStateRules(const RylProperty* pProperty, bool bPerturbed, const TFind& find, const TChoose& choose)
{
    if (!pProperty)
        return true;
    for (const ESubDiv eRecord : {Disturbance, JinkAmount, JinkFrequency})
    {
        // Asking whether one of these three is shown also enables or disables it, so the query has
        // a side effect although its callers are const. With perturbance off they stay visible but
        // disabled.
        if (pProperty == find(eRecord))
            find(eRecord)->SetEnabled(bPerturbed);
    }
    return pProperty != find(PhysicsBreakableChance) &&
           std::ranges::none_of(c_aStyleRules, [&](const SStyleRule& rule) {
               // This picks the record to hide. With LengthStyle at 1, Length is hidden and
               // LengthPercent shown; any value other than 1 counts as choice 0.
               return pProperty == find(rule.m_aeByChoice[choose(rule.m_eStyle) == 1 ? 0 : 1]);
           });
}
} // namespace

CSubDivNode::CSubDivNode() : CStemNode(GetSubDivPropertyTable(), c_sStemRecords) {}

bool CSubDivNode::IsPropertyShown(const RylProperty* pProperty) const
{
    return ApplyStateRules(
        pProperty, Edit(Perturbance).GetBool(), [&](ESubDiv eRecord) { return Edit(eRecord).GetLinkedProperty(); },
        [&](ESubDiv eRecord) { return Edit(eRecord).GetChoiceIndex(); });
}

bool CSubDivNode::IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties, bool) const
{
    // The results for Perturbance and the three style records are dereferenced at once, so the
    // list must hold all four.
    const auto Find = [&](ESubDiv eRecord) { return PropertyOf(vProperties, eRecord); };
    return ApplyStateRules(pProperty, Find(Perturbance)->GetBool(), Find,
                           [&](ESubDiv eRecord) { return Find(eRecord)->GetInt(); });
}

void CSubDivNode::UpdateGeneratorPropertyStates(const PropertyList& vProperties) const
{
    CSplineProperty& bones = CurveOf(vProperties, PhysicsBones);
    // Bones are whole numbers unless their style is relative, where a fraction makes sense.
    // UpdateNodePropertyStates keeps the same rule for a node's own curve, so the two must change
    // together.
    bones.SetFlag(ESplineFlag::Integer,
                  PropertyOf(vProperties, PhysicsBoneStyle)->GetInt() != SubDivChoice::c_nRelativeMeasure);
    bones.SetValueClamp(0.0f, FLT_MAX);
}

void CSubDivNode::UpdateNodePropertyStates()
{
    if (!HasProperties())
        return;
    Edit(PhysicsBones).GetLinkedCurve()->SetFlag(ESplineFlag::Integer, !IsRelative(PhysicsBoneStyle));
    if (IsSelected())
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CSubDivNode::GetPropertyTabs(std::vector<SPropertyTab>& vTabs, const PropertyList*) const
{
    vTabs = {
        {"Gen", "Generation:"},
        {"Spine", "Segments:|Spine:|Forces:|Wind:"},
        {"Branch", "Segments:|Branch:"},
        {"Cap", "Segments:|Cap:|Texture Coordinates:Cap"},
        {"Material", "Texture|Material|Normal|Ambient|Light"},
        {"Animation", "Wind:|Growth:"},
    };
}

float CSubDivNode::GetTwist(ESubDiv eTwist, ESubDiv eFlip) const
{
    // The sense follows from the seed's parity, so a branch keeps it for as long as it keeps its
    // seed. With the switch on and a twist of 0.5, seed 4 gives -0.5 and seed 7 gives 0.5.
    return Edit(eFlip).GetBool() && m_uiSeedId % 2 == 0 ? -Value(eTwist) : Value(eTwist);
}

ESubDiv CSubDivNode::GetRadiusRecord() const
{
    return IsRelative(RadiusStyle) ? RelativeRadius : AbsoluteRadius;
}

float CSubDivNode::GetStartAngle() const
{
    // The record holds a share of a half turn: 0.25 gives 45 degrees, and anything above 1 stays
    // at 180. JoinParent and BeginGrowth rely on 90 meaning no lean.
    return Clamp01(Value(StartAngle)) * 180.0f;
}
