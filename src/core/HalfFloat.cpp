/*
 * Converts by moving bits: the sign is handled apart, a normal exponent is shifted by the
 * difference of the two biases, and the mantissa loses or gains 13 bits.
 */
#include "core/HalfFloat.h"

#include <bit>
#include <cmath>

namespace Quercoria
{
namespace
{

constexpr uint32_t c_uiBiasDifference = 127 - 15;
constexpr uint32_t c_uiHalfMaxExponent = 31;
constexpr uint32_t c_uiHalfMantissaMask = 0x3FF;
constexpr uint32_t c_uiFloatMaxExponent = 255;
constexpr uint32_t c_uiFloatMantissaMask = 0x7FFFFF;

uint32_t HalfMagnitude(uint32_t uiExponent, uint32_t uiMantissa)
{
    // From exponent 143, which is 65536, a half has no finite value; a NaN gets a nonzero mantissa
    // so as not to turn into infinity.
    if (uiExponent >= c_uiBiasDifference + c_uiHalfMaxExponent)
    {
        const bool bNan = uiExponent == c_uiFloatMaxExponent && uiMantissa != 0;
        return c_uiHalfMaxExponent << 10 | (bNan ? c_uiHalfMantissaMask : 0);
    }
    // 1.0 has exponent 127, which gives 15 and so 0x3C00.
    if (uiExponent > c_uiBiasDifference)
        return (uiExponent - c_uiBiasDifference) << 10 | uiMantissa >> 13;

    // Below 2^-14 the implicit leading one is written out and moved right: 2^-15 has exponent 112,
    // shifts by 14 and gives 0x200. A shift of 24 or more would leave nothing.
    const uint32_t uiShift = 126 - uiExponent;
    return uiShift < 24 ? (uiMantissa | 1u << 23) >> uiShift : 0;
}

} // namespace

uint16_t FloatToHalf(float fValue)
{
    const auto uiBits = std::bit_cast<uint32_t>(fValue);
    const uint32_t uiSign = uiBits >> 16 & 0x8000;
    return uint16_t(uiSign | HalfMagnitude(uiBits >> 23 & c_uiFloatMaxExponent, uiBits & c_uiFloatMantissaMask));
}

float HalfToFloat(uint16_t uiHalf)
{
    const uint32_t uiExponent = uiHalf >> 10 & c_uiHalfMaxExponent;
    const uint32_t uiMantissa = uiHalf & c_uiHalfMantissaMask;

    // Holds for normal values; the highest and the zero exponent replace it below.
    uint32_t uiMagnitude = (uiExponent + c_uiBiasDifference) << 23 | uiMantissa << 13;
    if (uiExponent == c_uiHalfMaxExponent)
        uiMagnitude = c_uiFloatMaxExponent << 23 | (uiMantissa ? c_uiFloatMantissaMask : 0);
    else if (uiExponent == 0)
        uiMagnitude = std::bit_cast<uint32_t>(std::ldexp(float(uiMantissa), -24));

    return std::bit_cast<float>(uint32_t(uiHalf & 0x8000) << 16 | uiMagnitude);
}

} // namespace Quercoria
