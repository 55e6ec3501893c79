/*
 * Supplies the jumble, sweep, roll and alignment properties that the placing algorithms share.
 * GetAlignment settles the style once for a pass, and GetTurn then answers for each child or step,
 * so a group turn is computed a single time while an individual one is computed anew at each
 * position.
 */
#include "model/graph/algorithms/GenAlgOriented.h"

#include "framework/properties/SplineProperty.h"
#include "model/graph/algorithms/AlgorithmCurves.h"
#include "model/graph/algorithms/PlacementRun.h"

void CGenAlgOriented::CreateAngleProperties()
{
    m_pJumble = AddCurve(m_strPrefix + "Jumble", EListing::Advanced);
    m_pSweep = AddCurve(m_strPrefix + "Sweep", EListing::Advanced);
    m_pRoll = AddCurve(m_strPrefix + "Roll", EListing::Advanced);
}

void CGenAlgOriented::CreateAlignProperties()
{
    // The chosen index is cast to EAlignStyle, so the choices must keep the order of that enum.
    m_pAlignStyle = AddChoice(m_strPrefix + "Align style", {"Inidvidual", "Group"}, EListing::Advanced);
    m_pAlign = AddSwitch(m_strPrefix + "Align", EListing::Advanced);
}

// Dereferences the angle and the align properties, so both Create methods must have run.
void CGenAlgOriented::SetOrientationDefaults(EAlignStyle eAlignStyle)
{
    c_sJumbleCurve.ApplyTo(*m_pJumble);
    c_sSweepCurve.ApplyTo(*m_pSweep);
    c_sRollCurve.ApplyTo(*m_pRoll);
    m_pAlignStyle->SetInt(static_cast<int>(eAlignStyle));
    m_pAlign->SetBool(true);
}

// Leaves alignment off, whereas the defaults switch it on.
void CGenAlgOriented::ResetOption()
{
    m_pAlign->SetBool(false);
}

CGenAlgOriented::SAlignment CGenAlgOriented::GetAlignment(const CPlacementRun& run) const
{
    // An empty alignment is not individual and has a group turn of 0, so GetTurn adds nothing.
    if (!m_pAlign->GetBool())
        return {};
    if (static_cast<EAlignStyle>(m_pAlignStyle->GetInt()) == EAlignStyle::Group)
        return {.m_fGroupTurn = run.ComputeParentAlignment(0.0f)};
    return {.m_bIndividual = true};
}

float CGenAlgOriented::SAlignment::GetTurn(const CPlacementRun& run, float fAbsolutePosition) const
{
    return m_bIndividual ? run.ComputeParentAlignment(fAbsolutePosition) : m_fGroupTurn;
}
