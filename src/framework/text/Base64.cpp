#include "framework/text/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
constexpr char c_szAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t c_uiForeign = 0xff;

constexpr std::array<uint8_t, 256> c_auiValues = [] {
    std::array<uint8_t, 256> auiValues = {};
    auiValues.fill(c_uiForeign);
    for (uint8_t i = 0; i < 64; ++i)
        auiValues[c_szAlphabet[i]] = i;
    auiValues['='] = 0;
    return auiValues;
}();
} // namespace

std::string Base64Encode(const void* pData, size_t uiBytes)
{
    std::string strText((uiBytes + 2) / 3 * 4, '=');
    const auto* pIn = static_cast<const uint8_t*>(pData);
    char* pOut = strText.data();
    for (size_t i = 0; i < uiBytes; i += 3, pOut += 4)
    {
        const bool bSecond = i + 1 < uiBytes;
        const bool bThird = i + 2 < uiBytes;
        const uint32_t uiGroup = pIn[i] << 16 | (bSecond ? pIn[i + 1] << 8 : 0) | (bThird ? pIn[i + 2] : 0);
        pOut[0] = c_szAlphabet[uiGroup >> 18];
        pOut[1] = c_szAlphabet[uiGroup >> 12 & 63];
        if (bSecond)
            pOut[2] = c_szAlphabet[uiGroup >> 6 & 63];
        if (bThird)
            pOut[3] = c_szAlphabet[uiGroup & 63];
    }
    return strText;
}

bool Base64Decode(std::string_view strText, void* pBuffer, size_t uiBytes)
{
    if (Base64Capacity(strText) < uiBytes)
        return false;

    auto* pOut = static_cast<uint8_t*>(pBuffer);
    uint8_t* const pEnd = pOut + uiBytes;
    uint32_t uiBits = 0;
    int nBitCount = 0;
    for (const char* pIn = strText.data(); pOut != pEnd; ++pIn)
    {
        const uint8_t uiValue = c_auiValues[static_cast<uint8_t>(*pIn)];
        if (uiValue == c_uiForeign)
        {
            std::fill(pOut, pEnd, 0);
            return false;
        }
        uiBits = uiBits << 6 | uiValue;
        nBitCount += 6;
        if (nBitCount >= 8)
        {
            nBitCount -= 8;
            *pOut++ = static_cast<uint8_t>(uiBits >> nBitCount);
        }
    }
    return true;
}
