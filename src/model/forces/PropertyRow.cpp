#include "model/forces/PropertyRow.h"

#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/RylProperty.h"

RylProperty* SPropertyRow::Create(RylPropertyContainer& cOwner) const
{
    RylProperty* pProperty = cOwner.AddProperty(m_pszName, m_cDefault.GetType());
    // A row that lists only "None" is filled with the assets later.
    if (!m_vChoices.empty())
        pProperty->SetEnumeration(m_vChoices, m_vChoiceValues, /*bClosed=*/m_vChoices.size() > 1);
    else if (m_cDefault.GetType() == RylPropertyType::Integer)
        pProperty->SetClamp(TruncateToInt(m_dMin), TruncateToInt(m_dMax));
    else if (m_cDefault.GetType() == RylPropertyType::Real)
        pProperty->SetClamp(m_dMin, m_dMax);

    // Silently: the owner is not whole yet, and must neither calculate nor run an action.
    pProperty->SetManaged(false);
    pProperty->SetValue(m_cDefault);
    pProperty->SetManaged(true);
    return pProperty;
}
