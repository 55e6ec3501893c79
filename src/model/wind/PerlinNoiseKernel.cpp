/*
 * Builds a fixed table of noise and blends it bilinearly. The constructor fills the table, Sample
 * reads it through FindNeighbours, and MakeTexels bakes the samples into bytes. Sampling needs a
 * size above 0, because coordinates wrap by a remainder.
 */
#include "model/wind/PerlinNoiseKernel.h"

#include <cmath>
#include <random>

namespace
{
// The two columns, or rows, around a coordinate.
struct SNeighbours
{
    int m_nBefore;
    int m_nAfter;
    float m_fFraction;
};

SNeighbours FindNeighbours(float fCoordinate, int nSize)
{
    const float fWhole = std::trunc(std::abs(fCoordinate));
    const int nAfter = static_cast<int>(fWhole) % nSize;
    return {(nAfter + nSize - 1) % nSize, nAfter, std::abs(fCoordinate) - fWhole};
}
} // namespace

PerlinNoiseKernel::PerlinNoiseKernel(int nSize) : m_nSize(nSize), m_aKernel(static_cast<size_t>(nSize) * nSize)
{
    std::mt19937 cRandom(0);
    // The half keeps a draw of 0 above 0, and the largest draw rounds to exactly 1.
    for (float& fValue : m_aKernel)
        fValue = (static_cast<float>(cRandom()) + 0.5f) * 0x1p-32f;
}

float PerlinNoiseKernel::Sample(float fX, float fY) const
{
    const auto [nLeft, nRight, fU] = FindNeighbours(fX, m_nSize);
    const auto [nBelow, nAbove, fV] = FindNeighbours(fY, m_nSize);
    return GetValue(nRight, nAbove) * fV * fU + GetValue(nRight, nBelow) * (1.0f - fV) * fU +
           GetValue(nLeft, nAbove) * (1.0f - fU) * fV + GetValue(nLeft, nBelow) * (1.0f - fU) * (1.0f - fV);
}

std::vector<uint8_t> PerlinNoiseKernel::MakeTexels() const
{
    constexpr float c_aafCorners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};

    std::vector<uint8_t> vTexels;
    vTexels.reserve(m_aKernel.size() * std::size(c_aafCorners));
    for (int nRow = 0; nRow < m_nSize; ++nRow)
    {
        for (int nColumn = 0; nColumn < m_nSize; ++nColumn)
        {
            for (const auto& [fX, fY] : c_aafCorners)
            {
                const float fSample = Sample(static_cast<float>(nColumn) + fX, static_cast<float>(nRow) + fY);
                // The cast truncates, so 0.5 becomes 127.
                vTexels.push_back(static_cast<uint8_t>(255.0f * fSample));
            }
        }
    }
    return vTexels;
}
