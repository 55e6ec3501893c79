// A direction packed into one float, as the wind shaders take it: two decimal digits for each of x, y and z.
#pragma once

#include "framework/math/RylVector3.h"

// Of a unit vector. y and z are shrunk a little so that they never carry into the digits before them.
inline float DirectionSortKey(const RylVector3& vecDirection)
{
    const auto Digits = [](float f) { return std::floor((f + 1.0f) * 0.5f * 100.0f); };
    return Digits(vecDirection.x) + Digits(vecDirection.y * 0.99f) / 100.0f + Digits(vecDirection.z * 0.99f) / 10000.0f;
}

// Not normalised. An x of exactly 1 comes back as -1, as it does in the shaders.
inline RylVector3 DecodeDirectionKey(float fKey)
{
    const auto Component = [](float f) { return (f - std::trunc(f) - 0.5f) * 2.0f; };
    return {Component(0.01f * fKey), Component(fKey), Component(100.0f * fKey)};
}
