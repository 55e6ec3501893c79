// Writes DDS files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline void PatchDds(std::string& strFile, size_t uiOffset, uint32_t uiValue)
{
    std::memcpy(&strFile.at(uiOffset), &uiValue, sizeof(uiValue));
}

// The format is a FourCC such as "DXT1", or the channels of plain pixels: "L", "LA", "BGR" or "BGRA".
inline std::string BuildDds(const std::string& strFormat, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiMipMaps,
                            const std::string& strData)
{
    std::string strFile = std::string("DDS ").append(124, '\0');
    PatchDds(strFile, 12, uiHeight);
    PatchDds(strFile, 16, uiWidth);
    PatchDds(strFile, 28, uiMipMaps);
    if (strFormat.starts_with("DX"))
    {
        PatchDds(strFile, 80, 0x4);
        strFile.replace(84, 4, strFormat);
    }
    else
    {
        PatchDds(strFile, 80, (strFormat.starts_with('L') ? 0x20000 : 0x40) | (strFormat.ends_with('A') ? 0x1 : 0));
        PatchDds(strFile, 88, uint32_t(strFormat.size()) * 8);
    }
    return strFile + strData;
}
