// A colour as four floats from 0 to 1, and its packed form: red in the lowest byte, alpha in the highest.
#pragma once

#include "framework/math/MathUtilities.h"

struct RylColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr RylColor() = default;
    constexpr RylColor(float fR, float fG, float fB, float fA = 1.0f) : r(fR), g(fG), b(fB), a(fA) {}

    static constexpr RylColor FromPacked(uint32_t uiPacked)
    {
        const auto Channel = [uiPacked](int nShift) {
            return static_cast<float>((uiPacked >> nShift) & 0xff) / 255.0f;
        };
        return {Channel(0), Channel(8), Channel(16), Channel(24)};
    }

    // Each channel is clamped to [0, 1], scaled by 255 and truncated.
    constexpr uint32_t ToPacked() const
    {
        const auto Byte = [](float f) { return static_cast<uint32_t>(Clamp01(f) * 255.0f); };
        return Byte(r) | Byte(g) << 8 | Byte(b) << 16 | Byte(a) << 24;
    }

    constexpr RylColor WithAlpha(float fAlpha) const { return {r, g, b, fAlpha}; }
    constexpr bool operator==(const RylColor&) const = default;
    float* Data() { return &r; }
    const float* Data() const { return &r; }
};
static_assert(sizeof(RylColor) == 4 * sizeof(float));

constexpr RylColor operator*(const RylColor& p, const RylColor& q)
{
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

// Scales the brightness; alpha stays.
constexpr RylColor ScaleRgb(const RylColor& color, float f)
{
    return {color.r * f, color.g * f, color.b * f, color.a};
}

constexpr RylColor Lerp(const RylColor& from, const RylColor& to, float t)
{
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}
