#pragma once

#include "framework/properties/RylProperty.h"

// A colour with three companions in the same container: a high colour, a low colour and the amount of
// interpolation between them. Document readers apply its colour after the other values.
class RylInterpColorProperty : public RylProperty
{
public:
    RylInterpColorProperty(const std::string& strName, RylPropertyContainer* pContainer, bool bSaved);

    // Renames the companions too.
    bool SetName(const std::string& strName) override;

    // The amount of interpolation.
    double GetFloat() const override;
    bool IsChanged() const override;
    void DeleteChildren() override;

private:
    RylProperty* m_pHighColor;
    RylProperty* m_pLowColor;
    RylProperty* m_pInterpolation;
};
