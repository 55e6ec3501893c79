// A square table of random values between 0 and 1, the same in every run, that is sampled with wrap-around.
#pragma once

#include <cstdint>
#include <vector>

class PerlinNoiseKernel
{
public:
    explicit PerlinNoiseKernel(int nSize);

    float GetValue(int nColumn, int nRow) const { return m_aKernel[nRow * m_nSize + nColumn]; }
    // Bilinear, and mirrored about 0. Whole coordinates give the value one column and one row back.
    float Sample(float fX, float fY) const;

    // RGBA rows. Each texel holds the four samples around it, so that a shader can blend them after one fetch.
    std::vector<uint8_t> MakeTexels() const;

private:
    int m_nSize;
    std::vector<float> m_aKernel;
};
