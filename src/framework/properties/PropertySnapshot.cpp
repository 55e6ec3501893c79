/*
 * Copies the state of properties into records that no longer depend on them, and writes a record
 * back into properties of the same name. Curve properties and all others fill different fields,
 * and m_bCurve tells which; applying a record checks that flag against the target before writing
 * anything.
 */
#include "framework/properties/PropertySnapshot.h"

#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"

void AppendPropertySnapshot(const RylProperty* pProperty, std::vector<SPropertySnapshot>& vSnapshots)
{
    if (!pProperty)
        return;

    SPropertySnapshot& sSnapshot = vSnapshots.emplace_back();
    sSnapshot.m_strName = pProperty->GetName();
    sSnapshot.m_strLabel = pProperty->GetLabel();
    // Curves return early, so their records leave the plain value, type and choices at their
    // defaults.
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
    {
        // A missing curve is recorded as the one it would start as. Creating it here would change what the copied
        // property evaluates to.
        const RylBezierSpline* pParent = pCurve->GetParentSpline();
        const RylBezierSpline* pProfile = pCurve->GetProfileSpline();
        sSnapshot.m_bCurve = true;
        sSnapshot.m_fValue = pCurve->GetCurveValue();
        sSnapshot.m_fVariance = pCurve->GetVariance();
        sSnapshot.m_cParentSpline = pParent ? *pParent : RylBezierSpline(ECurvePreset::LinearGrowth);
        sSnapshot.m_cProfileSpline = pProfile ? *pProfile : RylBezierSpline(ECurvePreset::Max);
        sSnapshot.m_bEnabled = pCurve->GetEnabledValue();
        sSnapshot.m_fParentCascade = pCurve->GetParentCascade();
        sSnapshot.m_nParentLevel = pCurve->GetParentLevel();
        return;
    }

    if (const auto* pList = dynamic_cast<const RylMultiProperty*>(pProperty))
        sSnapshot.m_nInstanceCount = pList->GetInstanceCount();
    sSnapshot.m_cValue = pProperty->GetValue();
    sSnapshot.m_eType = pProperty->GetType();
    sSnapshot.m_bHasChoices = pProperty->GetEnumeration(sSnapshot.m_vChoiceNames, sSnapshot.m_vChoiceValues);
}

void SPropertySnapshot::Apply(const std::vector<RylProperty*>& vProperties) const
{
    for (RylProperty* pProperty : vProperties)
    {
        // Targets are matched by name, not by position or label. Null entries are skipped, and
        // several properties of that name all receive the value.
        if (pProperty && pProperty->GetName() == m_strName)
            ApplyTo(*pProperty);
    }
}

void SPropertySnapshot::ApplyTo(RylProperty& cProperty) const
{
    auto* pCurve = dynamic_cast<CSplineProperty*>(&cProperty);
    // A curve record has no plain value to give and a plain record no splines, so a mismatch
    // leaves the target untouched.
    if (m_bCurve != (pCurve != nullptr))
        return;
    if (!pCurve)
    {
        cProperty.SetValue(m_cValue);
        return;
    }

    pCurve->SetCurveValue(m_fValue);
    pCurve->SetVariance(m_fVariance);
    // The record holds a spline even if the source had none, so it is written only where the
    // target uses or already has one. Otherwise pasting would give the target a curve it lacked.
    if (pCurve->HasFlag(ESplineFlag::HasParentCurve) || pCurve->GetParentSpline())
        pCurve->SetParentSpline(m_cParentSpline);
    if (pCurve->HasFlag(ESplineFlag::HasProfileCurve) || pCurve->GetProfileSpline())
        pCurve->SetProfileSpline(m_cProfileSpline);
    pCurve->SetEnabledValue(m_bEnabled);
    pCurve->SetParentCascade(m_fParentCascade);
    pCurve->SetParentLevel(m_nParentLevel);
}
