// The identity of the branch kind, and what generators ask about it.
#include "model/nodes/branch/SpineNode.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/shared/CurveProperty.h"

namespace
{
constexpr SStemRecords c_sStemRecords = SStemRecords::Of<EBranch>();
constexpr int c_nWindGroupCount = 2;

bool IsOn(const PropertyList& vProperties, EBranch eRecord)
{
    return PropertyOf(vProperties, eRecord)->GetBool();
}

// An upper estimate: the value at the highest point of the parent's curve plus the whole variance.
// A value of 2, a peak of 0.8 and a variance of 0.5 give 2.1; without a parent curve the peak
// counts as 1.
float GetLargestValue(const CSplineProperty& curve)
{
    const RylBezierSpline* pParent = curve.GetParentSpline();
    return std::abs(curve.GetVariance()) + curve.GetCurveValue() * (pParent ? pParent->GetMaxY() : 1.0f);
}
} // namespace

CSpineNode::CSpineNode() : CStemNode(GetBranchPropertyTable(), c_sStemRecords) {}

CSpineNode::~CSpineNode() = default;

SObjectGuid CSpineNode::GetClassGuid() const
{
    return {{0xF9E5F5B6, 0x4D2F3756, 0x5983468A, 0x4B10A70B}};
}

SObjectGuid CSpineNode::GetKindId() const
{
    return {{0x4276B3AB, 0x4E86F487, 0x982531BB, 0xB5704BF9}};
}

std::unique_ptr<CNode> CSpineNode::CreateInstance() const
{
    return std::make_unique<CSpineNode>();
}

std::string CSpineNode::GetIconFileName(const PropertyList& vProperties, const CGenerator&) const
{
    // The leaf style matters only where there are fronds; without them its switch is not looked
    // at.
    const bool bBranch = IsOn(vProperties, EBranch::HasBranch);
    if (!IsOn(vProperties, EBranch::HasFrond))
        return bBranch ? "generator_branch.tga" : "generator_spine.tga";
    if (IsOn(vProperties, EBranch::LeafStyleFronds))
        return bBranch ? "generator_branch-frond-leaf.tga" : "generator_frond_leaf.tga";
    return bBranch ? "generator_branch-frond.tga" : "generator_frond.tga";
}

// ---- The node's own values ----

bool CSpineNode::HasLeafStyleFronds() const
{
    // Asks the node's own edits, while UsesWind puts the same question to a generator's
    // properties.
    return Edit(EBranch::HasFrond).GetBool() && Edit(EBranch::LeafStyleFronds).GetBool();
}

const SSpineLod* CSpineNode::FindLod(int nLod) const
{
    // The size is compared as a signed number, so a negative level is turned away instead of
    // wrapping to a large index.
    return nLod >= 0 && nLod < std::ssize(m_vLods) ? &m_vLods[nLod] : nullptr;
}

const std::vector<SSpinePoint>& CSpineNode::GetMainSamples() const
{
    // Static, so that the returned reference stays valid for a node without levels of detail.
    static const std::vector<SSpinePoint> s_vNone;
    return m_vLods.empty() ? s_vNone : m_vLods.front().Part(c_nMainPart).m_vSamples;
}

// ---- Measures of a generator ----

float CSpineNode::GetReferenceLength(const CGenerator& generator) const
{
    const PropertyList& vProperties = generator.GetKindProperties();
    const float fLength = CStemNode::GetReferenceLength(generator);
    // The limit is the bare value of the length, without its variance or the parent's curve.
    const float fLimit = std::abs(CurveOf(vProperties, EBranch::Length).GetCurveValue());
    return IsOn(vProperties, EBranch::LimitLength) ? std::min(fLength, fLimit) : fLength;
}

void CSpineNode::BuildLodBasis(CGenerator& generator)
{
    const PropertyList& vProperties = generator.GetKindProperties();
    const float fLength = GetLargestValue(CurveOf(vProperties, EBranch::Length));
    const float fRadius = GetLargestValue(CurveOf(vProperties, EBranch::Radius));
    const float fFrondWidth = GetLargestValue(CurveOf(vProperties, EBranch::FrondWidth));
    // Built from the largest values, not from any one node. The volume leaves out pi: a radius of
    // 0.5 and a length of 4 give 1. A frond width of 2 over that length gives an area of 4.
    generator.SetLodBasis({.m_fBranchVolume = fRadius * fLength * fRadius,
                           .m_fRadius = fRadius,
                           .m_fFrondArea = fFrondWidth * fLength * 0.5f,
                           .m_fLength = fLength});
}

// ---- Wind ----

void CSpineNode::InitCurveProperty(const PropertyList& vProperties) const
{
    // The base class goes first, so that the presets below have the last word.
    CStemNode::InitCurveProperty(vProperties);
    // A frond that stands in for a leaf sways evenly along its length.
    if (IsOn(vProperties, EBranch::LeafStyleFronds))
        CurveOf(vProperties, EBranch::WindWeight).SetProfilePreset(ECurvePreset::LinearGrowth);

    CSplineProperty& ripple = CurveOf(vProperties, EBranch::WindRippleScale);
    // Ripple starts at full strength with no variance, and its two presets are set to the maximum
    // as well.
    SetValueAndVariance(ripple, 1.0f, 0.0f);
    ripple.SetParentPreset(ECurvePreset::Max);
    ripple.SetProfilePreset(ECurvePreset::Max);
}

bool CSpineNode::UsesWind(const PropertyList& vProperties) const
{
    return IsOn(vProperties, EBranch::HasFrond) && IsOn(vProperties, EBranch::LeafStyleFronds);
}

void CSpineNode::AdjustWindProperties(const PropertyList& vProperties, int nGroup, bool bIndividualLeaves) const
{
    CSplineProperty& weight = CurveOf(vProperties, EBranch::WindWeight);
    // Groups above 2 get no wind at all: the weight drops to zero, and the group and profile stay
    // as they were.
    if (nGroup > c_nWindGroupCount)
    {
        weight.SetCurveValue(0.0f);
        return;
    }
    // Only 0 and 1 are stored, so 2 becomes 1 and a negative number 0. The test below still uses
    // the number as passed in.
    PropertyOf(vProperties, EBranch::WindGroup)->SetInt(Clamp(nGroup, 0, c_nWindGroupCount - 1));
    if (nGroup == 1 || bIndividualLeaves)
        weight.SetProfilePreset(ECurvePreset::Max);
}

void CSpineNode::ResetKindEdits()
{
    // Resets the one edit that this kind adds here, then leaves the others to the base class.
    ResetEdit(EBranch::WindRippleScale);
    CStemNode::ResetKindEdits();
}
