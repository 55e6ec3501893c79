// What a branch contributes to drawing by hand.
#include "model/graph/Generator.h"
#include "model/nodes/branch/SpineGrower.h"
#include "model/nodes/shared/CurveProperty.h"

bool CSpineNode::BuildHandDrawnSpine()
{
    SHandDrawnCurve* pCurve = TraceHandDrawnCurve(GetSpineSampleCount(*this));
    // Without a traced curve the grower is not run and the result is false.
    return pCurve && CSpineGrower(*this).GrowHandDrawnSpine(*pCurve);
}

// The generator's length is what its children are counted against, so it follows the longest drawing.
void CSpineNode::AdjustGeneratorToDrawnNode()
{
    CSplineProperty& length = CurveOf(m_pGenerator->GetKindProperties(), EBranch::Length);
    // With a curve value of 10, a drawing of length 8 changes nothing while the generator has
    // other nodes. A lone node also pulls the value down to 8.
    if (GetLength() <= length.GetCurveValue() && m_pGenerator->GetNodeCount() != 1)
        return;
    SetValueAndVariance(length, GetLength(), 0.0f);
    length.SetParentPreset(ECurvePreset::Max);
    length.SetProfilePreset(ECurvePreset::Max);
}

RylMatrix3 CSpineNode::GetHandDrawnFrame() const
{
    RylMatrix3 matFrame;
    // Both settings count in half turns, so 0.5 means 90 degrees. The start angle must be applied
    // before the roll, since swapping two rotations gives another frame.
    matFrame.RotateAxisAngle(-c_vecUnitX, Edit(EBranch::StartAngle).GetFloat() * 180.0f);
    matFrame.RotateAxisAngle(-c_vecUnitY, Edit(EBranch::Roll).GetFloat() * 180.0f);
    return matFrame;
}

std::optional<SHandDrawnAnchor> CSpineNode::GetHandDrawnStart() const
{
    // The anchor joins the skin's first vertex with the first sample's frame, so it needs both. A
    // branch with samples but no skin has no anchor.
    if (GetMainSamples().empty())
        return std::nullopt;
    const CSkin* pSkin = m_vLods.front().Part(c_nMainPart).m_pBranchSkin.get();
    if (!pSkin || pSkin->GetVertexCount() == 0)
        return std::nullopt;
    const SSkinVertex& first = pSkin->Vertices().front();
    return SHandDrawnAnchor{first.m_vecPosition, first.m_vecBaseUv.x, GetMainSamples().front().m_matFrame.Row(0)};
}

std::vector<RylVector3> CSpineNode::GetSpinePoints() const
{
    return GetPositions(m_avSpinePoints[c_nMainPart]);
}
