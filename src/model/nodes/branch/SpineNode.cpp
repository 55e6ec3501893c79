// The identity of the branch kind, and what generators ask about it.
#include "model/nodes/branch/SpineNode.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/HandDrawnCurve.h"

namespace
{
constexpr int c_nWindGroupCount = 2;

bool IsOn(const PropertyList& vProperties, EBranch eRecord)
{
    return PropertyOf(vProperties, eRecord)->GetBool();
}

float GetLargestValue(const CSplineProperty& curve)
{
    const RylBezierSpline* pParent = curve.GetParentSpline();
    return std::abs(curve.GetVariance()) + curve.GetCurveValue() * (pParent ? pParent->GetMaxY() : 1.0f);
}
} // namespace

CSpineNode::CSpineNode() : CNode(GetBranchPropertyTable()) {}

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
    const bool bBranch = IsOn(vProperties, EBranch::HasBranch);
    if (!IsOn(vProperties, EBranch::HasFrond))
        return bBranch ? "generator_branch.tga" : "generator_spine.tga";
    if (IsOn(vProperties, EBranch::LeafStyleFronds))
        return bBranch ? "generator_branch-frond-leaf.tga" : "generator_frond_leaf.tga";
    return bBranch ? "generator_branch-frond.tga" : "generator_frond.tga";
}

// ---- The node's own values ----

uint32_t CSpineNode::GetNodeSeed(EBranch eRecord) const
{
    return FloatToSeed(Edit(eRecord).GetBaseFloat()) + static_cast<uint32_t>(Edit(eRecord).GetOffsetInt());
}

bool CSpineNode::HasLeafStyleFronds() const
{
    return Edit(EBranch::HasFrond).GetBool() && Edit(EBranch::LeafStyleFronds).GetBool();
}

const SSpineLod* CSpineNode::FindLod(int nLod) const
{
    return nLod >= 0 && nLod < std::ssize(m_vLods) ? &m_vLods[nLod] : nullptr;
}

const std::vector<SSpinePoint>& CSpineNode::GetMainSamples() const
{
    static const std::vector<SSpinePoint> s_vNone;
    return m_vLods.empty() ? s_vNone : m_vLods.front().Part(c_nMainPart).m_vSamples;
}

// What sinking takes off every position.
RylVector3 CSpineNode::GetSinkOffset() const
{
    const std::vector<SSpinePoint>& vSamples = GetMainSamples();
    return vSamples.size() > 1 ? GetEffectiveSink() * vSamples[1].m_matFrame.Row(2) : RylVector3();
}

// ---- Measures of a generator ----

float CSpineNode::GetReferenceLength(const CGenerator& generator) const
{
    const PropertyList& vProperties = generator.GetKindProperties();
    const float fAbsolute = CurveOf(vProperties, EBranch::Length).GetCurveValue();
    if (PropertyOf(vProperties, EBranch::LengthStyle)->GetInt() != static_cast<int>(EMeasureStyle::Relative))
        return fAbsolute;

    std::vector<CGenerator*> vParents;
    generator.GetTreeModel()->GetParentGenerators(&generator, vParents);
    if (vParents.size() != 1)
        return 0.0f;

    const float fParent = vParents.front()->GetTemplateNode()->GetReferenceLength(*vParents.front());
    const float fLength = std::max(0.0f, fParent * CurveOf(vProperties, EBranch::LengthPercent).GetCurveValue());
    return IsOn(vProperties, EBranch::LimitLength) ? std::min(fLength, std::abs(fAbsolute)) : fLength;
}

void CSpineNode::BuildLodBasis(CGenerator& generator)
{
    const PropertyList& vProperties = generator.GetKindProperties();
    const float fLength = GetLargestValue(CurveOf(vProperties, EBranch::Length));
    const float fRadius = GetLargestValue(CurveOf(vProperties, EBranch::Radius));
    const float fFrondWidth = GetLargestValue(CurveOf(vProperties, EBranch::FrondWidth));
    generator.SetLodBasis({.m_fBranchVolume = fRadius * fLength * fRadius,
                           .m_fRadius = fRadius,
                           .m_fFrondArea = fFrondWidth * fLength * 0.5f,
                           .m_fLength = fLength});
}

// ---- Wind ----

void CSpineNode::InitCurveProperty(const PropertyList& vProperties) const
{
    // A branch bends little at its foot; a frond that stands in for a leaf sways evenly along its length.
    RylBezierSpline cProfile(ECurvePreset::LinearGrowth);
    if (!IsOn(vProperties, EBranch::LeafStyleFronds))
    {
        cProfile.Clear();
        cProfile.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        cProfile.AddControlPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
    }
    CSplineProperty& weight = CurveOf(vProperties, EBranch::WindWeight);
    SetValueAndVariance(weight, 1.0f, 0.0f);
    weight.SetProfileSpline(cProfile);
    weight.SetParentSpline(CurveOf(vProperties, EBranch::Length).EnsureParentSpline());

    CSplineProperty& rotation = CurveOf(vProperties, EBranch::WindRotation);
    SetValueAndVariance(rotation, 0.0f, 1.0f);
    rotation.SetParentPreset(ECurvePreset::Max);

    CSplineProperty& ripple = CurveOf(vProperties, EBranch::WindRippleScale);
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
    if (nGroup > c_nWindGroupCount)
    {
        weight.SetCurveValue(0.0f);
        return;
    }
    PropertyOf(vProperties, EBranch::WindGroup)->SetInt(Clamp(nGroup, 0, c_nWindGroupCount - 1));
    if (nGroup == 1 || bIndividualLeaves)
        weight.SetProfilePreset(ECurvePreset::Max);
}

bool CSpineNode::GetWindApply(const PropertyList& vProperties) const
{
    return IsOn(vProperties, EBranch::WindApply);
}

void CSpineNode::SetWindApply(bool bApply, const PropertyList& vProperties) const
{
    PropertyOf(vProperties, EBranch::WindApply)->SetBool(bApply);
}

// ---- Resets ----

void CSpineNode::ResetKindEdits()
{
    for (const EBranch eRecord : {EBranch::WindWeight, EBranch::WindRotation, EBranch::WindRippleScale})
        Edit(eRecord).ResetOffset();
    CNode::ResetKindEdits();
}

void CSpineNode::ResetLightmapScale()
{
    Edit(EBranch::LightmapScale).ResetOffset();
    CNode::ResetLightmapScale();
}

void CSpineNode::ResetGeneratorLightmapScale(const PropertyList& vProperties) const
{
    CSplineProperty& scale = CurveOf(vProperties, EBranch::LightmapScale);
    scale.SetCurveValue(1.0f);
    scale.SetParentPreset(ECurvePreset::Max);
    scale.SetProfilePreset(ECurvePreset::Droop);
}
