// A 15-bit generator for chance that is no part of a stored model, such as fresh seeds and wind gusts. Each user
// owns one, so that a test can seed it.
#pragma once

#include <cstdint>

class CSmallRandom
{
public:
    static constexpr int c_nMax = 0x7fff;

    constexpr explicit CSmallRandom(uint32_t uiSeed = 1) : m_uiState(uiSeed) {}
    constexpr void Seed(uint32_t uiSeed) { m_uiState = uiSeed; }

    // From 0 to c_nMax.
    constexpr int Next()
    {
        m_uiState = m_uiState * 1103515245u + 12345u;
        return static_cast<int>(m_uiState >> 16) & c_nMax;
    }

    // From 0 to 1, both included.
    constexpr float NextUnit() { return static_cast<float>(Next()) / static_cast<float>(c_nMax); }
    constexpr float NextRange(float fFrom, float fTo) { return fFrom + (fTo - fFrom) * NextUnit(); }

private:
    uint32_t m_uiState;
};
