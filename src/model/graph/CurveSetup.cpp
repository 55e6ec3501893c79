/*
 * Puts a curve property into the starting state that the setup describes: range, value, variance,
 * parent curve and optional profile.
 */
#include "model/graph/CurveSetup.h"

#include "framework/properties/SplineProperty.h"

void SCurveSetup::ApplyTo(CSplineProperty& property) const
{
    property.SetValueClamp(m_fMin, m_fMax);
    property.SetCurveValue(m_fValue);
    property.SetFlag(ESplineFlag::Integer, m_bInteger);

    property.SetFlag(ESplineFlag::HasVariance, m_bHasVariance);
    property.SetVariance(0.0f);

    property.SetFlag(ESplineFlag::HasParentCurve);
    property.SetParentPreset(ECurvePreset::Max);
    property.SetParentLevel(0);
    property.SetParentCascade(m_fCascade);

    property.SetFlag(ESplineFlag::HasProfileCurve, m_eProfile.has_value());
    property.SetFlag(ESplineFlag::ClampProfile, m_bClampProfile);
    property.SetFlag(ESplineFlag::Distribution, m_bDistribution);
    // Without a profile the preset stays untouched, because an empty optional must not be
    // dereferenced.
    if (m_eProfile)
        property.SetProfilePreset(*m_eProfile);
}
