// One row of the table from which a scene object that is no node creates its properties.
#pragma once

#include "framework/properties/RylVariant.h"

#include <cfloat>
#include <vector>

class RylProperty;
class RylPropertyContainer;

struct SPropertyRow
{
    // Adds the property; its type is that of the default value.
    RylProperty* Create(RylPropertyContainer& cOwner) const;

    const char* m_pszName;
    RylVariant m_cDefault;
    double m_dMin = -FLT_MAX;
    double m_dMax = FLT_MAX;
    std::vector<std::string> m_vChoices = {};
    std::vector<int> m_vChoiceValues = {}; // without them, a choice stands for its position
};
