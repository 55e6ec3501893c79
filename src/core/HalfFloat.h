// Conversion between floats and IEEE 754 binary16 values.
#pragma once

#include <cstdint>

namespace Quercoria
{

// Truncates towards zero; magnitudes from 65536 on become infinity.
uint16_t FloatToHalf(float fValue);
float HalfToFloat(uint16_t uiHalf);

} // namespace Quercoria
