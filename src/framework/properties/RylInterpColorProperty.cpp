/*
 * Ties a colour to three companion properties, which the constructor creates in the same container
 * under names derived from its own. Renaming, change tracking and deletion carry over to them,
 * while GetFloat reads the interpolation companion. The container must not be null at
 * construction.
 */
#include "framework/properties/RylInterpColorProperty.h"

#include "framework/object/RylPropertyContainer.h"

#include <utility>

namespace
{
constexpr uint32_t c_uiOpaqueBlack = 0xFF000000;
}

// A new Color property is opaque white, which is what this one and the high colour start as.
RylInterpColorProperty::RylInterpColorProperty(const std::string& strName, RylPropertyContainer* pContainer,
                                               bool bSaved)
    : RylProperty(strName, pContainer, RylPropertyType::Color, bSaved)
{
    m_pHighColor = pContainer->AddProperty(strName + ":High color", RylPropertyType::Color, bSaved);
    m_pLowColor = pContainer->AddProperty(strName + ":Low color", RylPropertyType::Color, bSaved);
    m_pInterpolation = pContainer->AddProperty(strName + ":Interpolation", RylPropertyType::Real, bSaved);
    m_pLowColor->SetColor(c_uiOpaqueBlack);
    m_pInterpolation->SetFloat(1.0);
    // IsChanged also asks the companions, so the defaults set above must not count as changes.
    for (RylProperty* pCompanion : {m_pHighColor, m_pLowColor, m_pInterpolation})
        pCompanion->ClearChanged();
}

bool RylInterpColorProperty::SetName(const std::string& strName)
{
    // Renamed companions have a capital C. Documents find properties by name, so the difference stays.
    return RylProperty::SetName(strName) && m_pHighColor->SetName(strName + ":High Color") &&
           m_pLowColor->SetName(strName + ":Low Color") && m_pInterpolation->SetName(strName + ":Interpolation");
}

double RylInterpColorProperty::GetFloat() const
{
    return m_pInterpolation->GetFloat();
}

bool RylInterpColorProperty::IsChanged() const
{
    return RylProperty::IsChanged() || m_pLowColor->IsChanged() || m_pHighColor->IsChanged() ||
           m_pInterpolation->IsChanged();
}

void RylInterpColorProperty::DeleteChildren()
{
    if (RylPropertyContainer* pContainer = GetContainer())
    {
        // Each pointer is cleared before its property is deleted. GetFloat, SetName and IsChanged
        // use the companions without a null test, so they must not be called after this.
        for (RylProperty** ppCompanion : {&m_pHighColor, &m_pLowColor, &m_pInterpolation})
            pContainer->DeleteProperty(std::exchange(*ppCompanion, nullptr));
    }
}
