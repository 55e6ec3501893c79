/*
 * Ties one force to one generator through a curve property named after the force. The constructor
 * creates and configures the property, UpdateName follows renames, and RemoveProperty has the
 * generator delete it. After that the pointer is null, and IsEnabled, IsChanged and UpdateName
 * must not be called.
 */
#include "model/graph/ForceGroup.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/forces/ForceObject.h"
#include "model/graph/CurveSetup.h"
#include "model/graph/Generator.h"

namespace
{
constexpr char c_szPrefix[] = "Forces:";
constexpr SCurveSetup c_sForceCurve{.m_fValue = 0.25f, .m_eProfile = ECurvePreset::LinearGrowth};
} // namespace

CForceGroup::CForceGroup(CGenerator& generator, CForceObject& force)
    : m_pGenerator(&generator), m_pProperty(generator.AddSplineProperty(c_szPrefix + force.GetName())),
      m_pForceObject(&force), m_guidForce(force.GetGuid()), m_strForceName(force.GetName())
{
    c_sForceCurve.ApplyTo(*m_pProperty);
    m_pProperty->SetFlag(ESplineFlag::HasEnabled);
    m_pProperty->SetFlag(ESplineFlag::ForceCurve);

    // A force that the user adds starts out acting on the selected generators.
    if (!SysApp().IsRestoringObjects() && !SysApp().IsApplyingUndo())
        m_pProperty->SetEnabledValue(generator.IsSelected());
}

bool CForceGroup::IsEnabled() const
{
    return m_pProperty->GetEnabledValue();
}

bool CForceGroup::IsChanged() const
{
    return m_pProperty->IsChanged();
}

bool CForceGroup::StandsFor(const CForceObject& force) const
{
    // Compares with the stored GUID and does not touch m_pForceObject, which may dangle by then.
    return force.GetGuid() == m_guidForce;
}

bool CForceGroup::UpdateName()
{
    const std::string& strName = m_pForceObject->GetName();
    // If the property refuses the name, the old one stays noted, so the next call tries again.
    if (strName == m_strForceName || !m_pProperty->SetName(c_szPrefix + strName))
        return false;
    m_strForceName = strName;
    return true;
}

void CForceGroup::RemoveProperty()
{
    m_pGenerator->DeleteProperty(std::exchange(m_pProperty, nullptr));
}
