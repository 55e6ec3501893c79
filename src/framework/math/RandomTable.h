// The fixed table behind every random decision in a model, and the cursor that walks it. A seed gives the same
// sequence on every machine, so a model grows the same each time it is opened.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

inline constexpr uint32_t c_uiRandomTableSize = 10000;

// Evenly spread values strictly between 0 and 1.
extern const std::array<float, c_uiRandomTableSize> g_afRandomTable;

class CRandomStream
{
public:
    constexpr CRandomStream() = default;
    constexpr explicit CRandomStream(uint32_t uiSeed) { Seed(uiSeed); }

    // The modulus is one less than the table's size; stored models depend on it.
    constexpr void Seed(uint32_t uiSeed) { m_uiPosition = uiSeed % (c_uiRandomTableSize - 1); }

    // The index of the entry drawn last.
    constexpr uint32_t GetPosition() const { return m_uiPosition; }
    constexpr bool operator==(const CRandomStream&) const = default;

    float Draw()
    {
        m_uiPosition = m_uiPosition + 1 < c_uiRandomTableSize ? m_uiPosition + 1 : 0;
        return g_afRandomTable[m_uiPosition];
    }

    // Takes that many draws at once, as long as they are fewer than the table holds.
    void Skip(uint32_t uiDraws)
    {
        const uint32_t uiPosition = m_uiPosition + uiDraws;
        m_uiPosition = uiPosition < c_uiRandomTableSize ? uiPosition : uiPosition - c_uiRandomTableSize;
    }

    // Each of these takes exactly one draw.
    float DrawRange(float fFrom, float fTo)
    {
        const float fDraw = Draw();
        const float fWidth = fTo - fFrom;
        // Ends further apart than a float holds, such as a variance of half the float range or more, are weighed one
        // by one.
        return std::isfinite(fWidth) ? fFrom + fWidth * fDraw : fFrom * (1.0f - fDraw) + fTo * fDraw;
    }
    float DrawSigned() { return 2.0f * Draw() - 1.0f; }
    float DrawVaried(float fValue, float fVariance) { return fValue + DrawSigned() * fVariance; }
    uint32_t DrawSeed() { return static_cast<uint32_t>(Draw() * 2147483648.0f); }

private:
    uint32_t m_uiPosition = 0;
};
