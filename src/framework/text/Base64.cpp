/*
 * Turns bytes into base64 text and back, using one alphabet and the inverse table built from it.
 * Encoding sizes the text first and fills it in place, so only the characters that carry data are
 * written. Decoding is driven by the number of bytes the caller wants, and text beyond those bytes
 * is not looked at.
 */
#include "framework/text/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
constexpr char c_szAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t c_uiForeign = 0xff;

// Padding reads as six zero bits. A foreign character gets a value above 63, which the decoder can
// detect.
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
    size_t i = 0;
    for (; i + 3 <= uiBytes; i += 3, pOut += 4)
    {
        const uint32_t uiGroup = pIn[i] << 16 | pIn[i + 1] << 8 | pIn[i + 2];
        pOut[0] = c_szAlphabet[uiGroup >> 18];
        pOut[1] = c_szAlphabet[uiGroup >> 12 & 63];
        pOut[2] = c_szAlphabet[uiGroup >> 6 & 63];
        pOut[3] = c_szAlphabet[uiGroup & 63];
    }
    // One or two bytes are left over, and the padding stands for the rest of their group.
    if (i < uiBytes)
    {
        const bool bSecond = i + 1 < uiBytes;
        // A single byte 0xff gives the values 63 and 48, thus "/w==".
        const uint32_t uiGroup = pIn[i] << 16 | (bSecond ? pIn[i + 1] << 8 : 0);
        pOut[0] = c_szAlphabet[uiGroup >> 18];
        pOut[1] = c_szAlphabet[uiGroup >> 12 & 63];
        if (bSecond)
            pOut[2] = c_szAlphabet[uiGroup >> 6 & 63];
    }
    return strText;
}

bool Base64Decode(std::string_view strText, void* pBuffer, size_t uiBytes)
{
    // This bound also keeps both loops below from running past the end of the text.
    if (Base64Capacity(strText) < uiBytes)
        return false;

    auto* pOut = static_cast<uint8_t*>(pBuffer);
    uint8_t* const pEnd = pOut + uiBytes;
    const char* pIn = strText.data();

    // Whole groups of four characters first. A group with a foreign character is left to the loop below.
    const auto Value = [&](int i) { return uint32_t{c_auiValues[static_cast<uint8_t>(pIn[i])]}; };
    for (; pEnd - pOut >= 3; pIn += 4, pOut += 3)
    {
        const uint32_t a = Value(0), b = Value(1), c = Value(2), d = Value(3);
        // One foreign value lifts the OR above 63. Leaving before anything is written lets the
        // loop below read the same group again.
        if ((a | b | c | d) >= 64)
            break;
        const uint32_t uiGroup = a << 18 | b << 12 | c << 6 | d;
        pOut[0] = static_cast<uint8_t>(uiGroup >> 16);
        pOut[1] = static_cast<uint8_t>(uiGroup >> 8);
        pOut[2] = static_cast<uint8_t>(uiGroup);
    }

    uint32_t uiBits = 0;
    int nBitCount = 0;
    for (; pOut != pEnd; ++pIn)
    {
        const uint8_t uiValue = c_auiValues[static_cast<uint8_t>(*pIn)];
        if (uiValue == c_uiForeign)
        {
            std::fill(pOut, pEnd, 0);
            return false;
        }
        // Bits already written may stay in uiBits, since the cast keeps just the low eight. Two
        // characters give 12 bits: one byte goes out and four bits wait.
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
