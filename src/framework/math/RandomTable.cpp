// Every stored model depends on these values, one for one. They are the first outputs of the Mersenne Twister
// seeded with 0, scaled into (0, 1) and rounded to six significant digits; the compiler works them out.

#include "framework/math/RandomTable.h"

namespace
{
// std::mt19937 cannot run at compile time.
class CMersenneTwister
{
public:
    constexpr CMersenneTwister()
    {
        for (uint32_t i = 1; i < c_uiWords; ++i)
            m_auiState[i] = 1812433253u * (m_auiState[i - 1] ^ m_auiState[i - 1] >> 30) + i;
    }

    constexpr uint32_t Next()
    {
        const uint32_t i = m_uiIndex;
        m_uiIndex = (i + 1) % c_uiWords;
        const uint32_t uiJoined = (m_auiState[i] & 0x80000000u) | (m_auiState[m_uiIndex] & 0x7fffffffu);
        m_auiState[i] = m_auiState[(i + 397) % c_uiWords] ^ uiJoined >> 1 ^ (uiJoined & 1 ? 0x9908b0dfu : 0);

        uint32_t x = m_auiState[i];
        x ^= x >> 11;
        x ^= x << 7 & 0x9d2c5680u;
        x ^= x << 15 & 0xefc60000u;
        return x ^ x >> 18;
    }

private:
    static constexpr uint32_t c_uiWords = 624;

    uint32_t m_auiState[c_uiWords] = {};
    uint32_t m_uiIndex = 0;
};

constexpr float RoundToSixDigits(double dFraction)
{
    double dScale = 1e6;
    while (dFraction * dScale < 1e5)
        dScale *= 10.0;
    return static_cast<float>(static_cast<uint32_t>(dFraction * dScale + 0.5) / dScale);
}

constexpr std::array<float, c_uiRandomTableSize> MakeTable()
{
    std::array<float, c_uiRandomTableSize> afTable = {};
    CMersenneTwister twister;
    for (float& fEntry : afTable)
        fEntry = RoundToSixDigits((twister.Next() + 0.5) / 4294967296.0);
    return afTable;
}
} // namespace

constinit const std::array<float, c_uiRandomTableSize> g_afRandomTable = MakeTable();
