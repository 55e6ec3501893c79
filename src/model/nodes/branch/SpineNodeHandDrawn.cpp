// Switching a branch between growing by its properties and following a drawing.
#include "framework/app/RylSysApp.h"
#include "framework/properties/EditChoices.h"
#include "model/graph/Generator.h"
#include "model/graph/HandDrawnData.h"
#include "model/nodes/branch/SpineGrower.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/HandDrawnCurve.h"

bool CSpineNode::BuildHandDrawnSpine()
{
    if (!m_pHandDrawnCurve)
        m_pHandDrawnCurve = std::make_unique<SHandDrawnCurve>();
    if (!m_pHandDrawnCurve->Trace(*this, GetSpineSampleCount(*this)))
        return false;
    m_pHandDrawn->m_bBuilt = true;
    return CSpineGrower(*this).GrowHandDrawnSpine(*m_pHandDrawnCurve);
}

void CSpineNode::SetHandDrawn(bool bOn, const RylVector3& vecStart, const RylMatrix3& matStart, float fCurveFit,
                              bool bKeepSettings)
{
    // The drawing holds what these did to the branch; left in place, they would act twice.
    if (bOn && !bKeepSettings)
    {
        EnsureNodeEdits();
        Edit(EBranch::Perturbance).GetLinkedProperty()->SetInt(EditChoice::c_nFalse);
        DisallowForces();
    }
    if (bOn && HasProperties())
    {
        Edit(EBranch::Roll).GetLinkedCurve()->SetCurveValue(0.0f);
        m_pCommonProperties->m_pRotation->SetFloat(0.0);
        m_pCommonProperties->m_pPosition->SetFloat(0.0);
    }
    CNode::SetHandDrawn(bOn, vecStart, matStart, fCurveFit, bKeepSettings);
}

void CSpineNode::ClearHandDrawn()
{
    CNode::ClearHandDrawn();
    m_pHandDrawnCurve.reset();
    if (SysApp().IsApplyingUndo() || SysApp().IsRestoringObjects())
        return;
    Edit(EBranch::Perturbance).ResetOffset();
    SyncForceFlags();
}

void CSpineNode::ClearHandDrawnFlag(const PropertyList& vProperties) const
{
    PropertyOf(vProperties, EBranch::Perturbance)->SetBool(false);
}

// The generator's length is what its children are counted against, so it follows the longest drawing.
void CSpineNode::AdjustGeneratorToDrawnNode()
{
    CSplineProperty& length = CurveOf(m_pGenerator->GetKindProperties(), EBranch::Length);
    if (GetLength() <= length.GetCurveValue() && m_pGenerator->GetNodeCount() != 1)
        return;
    SetValueAndVariance(length, GetLength(), 0.0f);
    length.SetParentPreset(ECurvePreset::Max);
    length.SetProfilePreset(ECurvePreset::Max);
}

RylMatrix3 CSpineNode::GetHandDrawnFrame() const
{
    RylMatrix3 matFrame;
    matFrame.RotateAxisAngle(-c_vecUnitX, Edit(EBranch::StartAngle).GetFloat() * 180.0f);
    matFrame.RotateAxisAngle(-c_vecUnitY, Edit(EBranch::Roll).GetFloat() * 180.0f);
    return matFrame;
}

std::optional<SHandDrawnAnchor> CSpineNode::GetHandDrawnStart() const
{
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

float CSpineNode::GetResampleCurveFitScalar() const
{
    return std::max(Edit(EBranch::ResampleCurveFitScalar).GetFloat(), 0.0f);
}

int CSpineNode::GetResampleControlPointStyle() const
{
    return Edit(EBranch::ResampleControlPointStyle).GetChoiceIndex();
}

// ---- Control points ----

void CSpineNode::FinishUpdate()
{
    if (m_pHandDrawnCurve && m_pHandDrawnCurve->TakeControlPointUpdate(*this))
        UpdateControlPoints();
}

void CSpineNode::UpdateControlPoints()
{
    if (m_pHandDrawnCurve)
        m_pHandDrawnCurve->UpdateControlPoints(*this, GetSinkOffset());
}

void CSpineNode::DeleteControlPoints()
{
    if (m_pHandDrawnCurve)
        m_pHandDrawnCurve->m_vControlPointObjects.clear();
}
