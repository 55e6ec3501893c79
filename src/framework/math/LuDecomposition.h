// Inverts small matrices by Crout's method with scaled partial pivoting.
#pragma once

#include <algorithm>
#include <cmath>

template <int N>
struct SLuFactors
{
    float m_aafElements[N][N]; // L below the diagonal (its own diagonal is 1), U on and above it
    int m_anPivotRows[N];
};

// Factors the matrix held in the elements, in place. False when it is singular.
template <int N>
bool LuDecompose(SLuFactors<N>& lu)
{
    auto& a = lu.m_aafElements;
    float afRowScales[N];
    for (int i = 0; i < N; ++i)
    {
        float fLargest = 0.0f;
        for (const float f : a[i])
            fLargest = std::max(fLargest, std::abs(f));
        if (fLargest == 0.0f)
            return false;
        afRowScales[i] = 1.0f / fLargest;
    }

    for (int j = 0; j < N; ++j)
    {
        int nPivot = j;
        for (int i = 0; i < N; ++i)
        {
            for (int k = 0; k < std::min(i, j); ++k)
                a[i][j] -= a[i][k] * a[k][j];
            if (i > j && afRowScales[i] * std::abs(a[i][j]) >= afRowScales[nPivot] * std::abs(a[nPivot][j]))
                nPivot = i;
        }
        std::swap(a[nPivot], a[j]);
        afRowScales[nPivot] = afRowScales[j];
        lu.m_anPivotRows[j] = nPivot;

        if (a[j][j] == 0.0f)
            return false;
        for (int i = j + 1; i < N; ++i)
            a[i][j] /= a[j][j];
    }
    return true;
}

// Replaces a right-hand side by its solution.
template <int N>
void LuBackSubstitute(const SLuFactors<N>& lu, float (&afValues)[N])
{
    const auto& a = lu.m_aafElements;
    for (int i = 0; i < N; ++i)
    {
        std::swap(afValues[i], afValues[lu.m_anPivotRows[i]]);
        for (int j = 0; j < i; ++j)
            afValues[i] -= a[i][j] * afValues[j];
    }
    for (int i = N - 1; i >= 0; --i)
    {
        for (int j = i + 1; j < N; ++j)
            afValues[i] -= a[i][j] * afValues[j];
        afValues[i] /= a[i][i];
    }
}

// The elements lie row by row, and stay as they are when the matrix is singular.
template <int N>
bool InvertElements(float (&afElements)[N * N])
{
    SLuFactors<N> lu;
    for (int i = 0; i < N; ++i)
        std::copy_n(afElements + i * N, N, lu.m_aafElements[i]);
    if (!LuDecompose(lu))
        return false;

    for (int j = 0; j < N; ++j)
    {
        float afColumn[N] = {};
        afColumn[j] = 1.0f;
        LuBackSubstitute(lu, afColumn);
        for (int i = 0; i < N; ++i)
            afElements[i * N + j] = afColumn[i];
    }
    return true;
}
