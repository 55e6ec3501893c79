// The "Properties" element of an object.
#pragma once

#include <functional>
#include <string_view>

class RylPropertyContainer;
class RylXMLInterface;

// The cursor stands on the object's element, and stays there.
void WriteProperties(RylPropertyContainer& object, RylXMLInterface& xml, bool bTemplate);

struct SPropertyReadRules
{
    // The material that a stored material ID stands for: c_nNoMaterialId for none.
    std::function<int(int nStored)> m_readMaterial;
    // The object keeps its seeds and the settings that place its nodes.
    bool m_bKeepGeneration = false;
};

// Values of properties that the object lacks are dropped.
void ReadProperties(RylPropertyContainer& object, RylXMLInterface& xml, const SPropertyReadRules& rules);
