// Writes a small compiled model with something in every section, in either byte order.
#pragma once

#include "core/Core.h"

#include <map>
#include <string>

struct SCompiledModelFile
{
    std::string m_strBytes;
    std::map<std::string, size_t> m_mapOffsets; // Of the fields that tests damage.

    // For the least-significant-first order.
    template <class T>
    SCompiledModelFile& Patch(const std::string& strField, T value, size_t uiSkip = 0)
    {
        std::memcpy(&m_strBytes.at(m_mapOffsets.at(strField) + uiSkip), &value, sizeof(T));
        return *this;
    }
};

// The model has two levels of detail with one triangle each. Vertex i holds the float position (i, i + 1, i + 2, 7) as
// attribute 0, the bytes (0, 255) as attribute 1 and the halves (0.5, 1, 1.5) as attribute 3. The billboard is 8 wide,
// from -1 to 20, with four images side by side, of which the second is rotated.
SCompiledModelFile BuildCompiledModel(bool bBigEndian = false);
