// Reading the numbers of a stored view, none of which may be infinite or no number at all.
#pragma once

#include "framework/math/RylVector3.h"
#include "framework/xml/RylXMLInterface.h"

inline float ReadFiniteFloat(const RylXMLInterface& xml, SXmlText name, float fDefault)
{
    const float fValue = xml.ReadFloat(name, fDefault);
    return std::isfinite(fValue) ? fValue : fDefault;
}

// A vector is stored as the three elements NAME_0, NAME_1 and NAME_2.
inline RylVector3 ReadStoredVector(const RylXMLInterface& xml, const std::string& strName, float fDefault)
{
    RylVector3 vec;
    for (int i = 0; i < 3; ++i)
        vec[i] = ReadFiniteFloat(xml, strName + '_' + std::to_string(i), fDefault);
    return vec;
}

inline void WriteStoredVector(RylXMLInterface& xml, const std::string& strName, const RylVector3& vec)
{
    for (int i = 0; i < 3; ++i)
        xml.WriteFloat(strName + '_' + std::to_string(i), vec[i]);
}
