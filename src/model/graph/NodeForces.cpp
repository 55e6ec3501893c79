// A node's force entries, and the node edits that go with them.
#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"

#include <algorithm>

namespace
{
// SyncForceFlags finds the generator's property by the name of the node's, so both must be spelled
// alike.
std::string MakeForcePropertyName(const std::string& strForceName)
{
    return "Forces:" + strForceName;
}

// An edit is neutral only with a zero strength offset, a profile that is zero throughout, and the
// choice left to the generator. Any other choice, even an unset one, counts as an effect.
bool HasEffect(const CSplineProperty& edit)
{
    return edit.GetCurveValue() != 0.0f || !edit.GetProfileSpline()->IsConstantZero() ||
           edit.GetEnabledCombo() != CSplineProperty::c_nComboGenerated;
}
} // namespace

// The node's value is added to the generator's strength before the curves scale the sum. With a
// strength of 2, an edit of 0.5 and an evaluated curve of 0.8, the result is 0.8 * 2.5 = 2.
// Without a property it is 2 * 0.8 = 1.6, or 2 if there is no curve either.
float SForceProperty::GetStrength(float x) const
{
    if (m_pProperty)
        return m_pProperty->Evaluate(x, nullptr, true, m_pCurve) * (m_pProperty->GetCurveValue() + m_fStrength);
    return m_pCurve ? m_fStrength * m_pCurve->Evaluate(x) : m_fStrength;
}

bool SForceProperty::IsEnabled() const
{
    if (!m_pProperty)
        return m_bEnabled;
    // The cast relies on CreateForceProperty adding the property to the node itself. A node that
    // disallows forces overrules even an entry switched on by hand.
    const auto* pNode = static_cast<const CNode*>(m_pProperty->GetContainer());
    if (pNode && !pNode->AllowsForces())
        return false;
    const int nCombo = m_pProperty->GetEnabledCombo();
    // On and Off decide by themselves; any other choice follows the generator's m_bEnabled.
    return nCombo == CSplineProperty::c_nComboOn || (nCombo != CSplineProperty::c_nComboOff && m_bEnabled);
}

void CNode::AddForceEntry(CForceObject* pForce, bool bEnabled)
{
    m_vForceProperties.push_back({.m_pForce = pForce, .m_bEnabled = bEnabled});
    if (HasProperties())
        CreateForceProperty(m_vForceProperties.back());
}

void CNode::CreateForceProperty(SForceProperty& entry)
{
    CSplineProperty* pEdit = AddSplineProperty(MakeForcePropertyName(entry.m_pForce->GetName()));
    pEdit->SetCurveValue(0.0f);
    pEdit->SetProfilePreset(ECurvePreset::Min);
    for (const ESplineFlag eFlag :
         {ESplineFlag::HasProfileCurve, ESplineFlag::HasEnabled, ESplineFlag::HasEnabledCombo, ESplineFlag::ForceCurve})
        pEdit->SetFlag(eFlag);
    // The starting values above would otherwise be reported as a change by ReactToForceProperties.
    pEdit->ClearChanged();
    entry.m_pProperty = pEdit;
}

// Only removes entries; new ones come from AddForceEntry. The remaining forces must keep the order
// of the entries: with entries A, B, C and forces A, C, B is dropped and C then matches at index
// 1, but with forces C, A only C would survive.
void CNode::SyncForceEntries(const std::vector<CForceObject*>& vForces)
{
    // An entry's force may be gone already, so it is compared by address and never read.
    for (size_t i = 0; i < m_vForceProperties.size();)
    {
        if (i < vForces.size() && m_vForceProperties[i].m_pForce == vForces[i])
        {
            ++i;
            continue;
        }
        CSplineProperty* pEdit = m_vForceProperties[i].m_pProperty;
        // The entry goes first, so that no entry points to the property while it is being deleted.
        m_vForceProperties.erase(m_vForceProperties.begin() + i);
        if (pEdit)
            DeleteProperty(pEdit);
    }
}

void CNode::RenameForceProperty(int nIndex, const std::string& strForceName)
{
    if (!RYL_CHECK(nIndex >= 0 && nIndex < (int)m_vForceProperties.size()))
        return;
    // Without a property there is nothing to rename, as CreateForceProperty takes the name from
    // the force later.
    if (CSplineProperty* pEdit = m_vForceProperties[nIndex].m_pProperty)
        pEdit->SetName(MakeForcePropertyName(strForceName));
}

void CNode::SetForceProperty(int nIndex, bool bEnabled, float fStrength, const RylBezierSpline* pCurve)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
        return;
    SForceProperty& entry = m_vForceProperties[nIndex];
    entry.m_bEnabled = bEnabled;
    entry.m_fStrength = fStrength;
    // Only the pointer is kept, and GetStrength reads through it later, so the curve must outlive
    // this entry or be replaced in time.
    entry.m_pCurve = pCurve;

    // A document may hold the node's switch without a choice: where it differs from the generator's, it is the choice.
    CSplineProperty* pEdit = entry.m_pProperty;
    if (!pEdit || pEdit->GetEnabledCombo() != CSplineProperty::c_nComboUnset)
        return;
    // With the generator on and the node's switch off, the choice becomes Off; with both on, it is
    // left to the generator. Once the choice is set, later calls no longer derive it.
    if (pEdit->GetEnabledValue() == bEnabled)
        pEdit->SetEnabledCombo(CSplineProperty::c_nComboGenerated);
    else
        pEdit->SetEnabledCombo(bEnabled ? CSplineProperty::c_nComboOff : CSplineProperty::c_nComboOn);
}

void CNode::OnForceChanged(int nIndex)
{
    if (!RYL_CHECK(nIndex >= 0 && nIndex < (int)m_vForceProperties.size()))
        return;
    if (m_vForceProperties[nIndex].IsEnabled())
        SetDirty();
}

bool CNode::ReactToForceProperties()
{
    bool bChanged = false;
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (!entry.m_pProperty || !entry.m_pProperty->IsChanged())
            continue;
        bChanged = true;
        // Returning an edit to neutral is reported as a change, but does not mark the node as
        // edited.
        if (HasEffect(*entry.m_pProperty))
            m_bEdited = true;
    }
    return bChanged;
}

void CNode::ResetForceEdits()
{
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (!entry.m_pProperty || !HasEffect(*entry.m_pProperty))
            continue;
        entry.m_pProperty->SetCurveValue(0.0f);
        entry.m_pProperty->SetEnabledCombo(CSplineProperty::c_nComboGenerated);
        entry.m_pProperty->SetProfilePreset(ECurvePreset::Min);
    }
}

void CNode::SyncForceFlags()
{
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (!entry.m_pProperty)
            continue;
        // Copies only the generator's switch, not the node's choice. An entry without a matching
        // curve property on the generator keeps its old switch. The node must have a generator
        // here.
        if (const auto* pSource =
                dynamic_cast<const CSplineProperty*>(m_pGenerator->FindProperty(entry.m_pProperty->GetName())))
            entry.m_pProperty->SetEnabledValue(pSource->GetEnabledValue());
    }
}

void CNode::MarkActingForces() const
{
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (entry.IsEnabled())
            entry.m_pForce->m_bActsOnSelection = true;
    }
}

bool CNode::UsesMeshForce(int nMeshId) const
{
    return std::ranges::any_of(m_vForceProperties, [nMeshId](const SForceProperty& entry) {
        return entry.IsEnabled() && entry.m_pForce->GetMeshIndex() == nMeshId;
    });
}

bool CNode::AllowsForces() const
{
    // A node without properties allows forces, which matches the value that InitializeNodeEdits
    // starts with.
    return !m_pCommonProperties || m_pCommonProperties->m_pAllowForces->GetBool();
}

void CNode::DisallowForces()
{
    if (m_pCommonProperties)
        m_pCommonProperties->m_pAllowForces->SetBool(false);
}
