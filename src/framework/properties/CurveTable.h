#pragma once

#include <array>
#include <memory>

class RylBezierSpline;

// A curve sampled at x = j / 1000. It never changes once made, so copies of the curve and threads share it.
struct SCurveTable : std::enable_shared_from_this<SCurveTable>
{
    static constexpr int c_nSize = 1000;
    static constexpr int c_nLast = c_nSize - 1;

    // Lookups step by 1/999 through entries sampled at 1/1000. The slight stretch is part of every stored model.
    static constexpr float c_fLookupStep = 0.001001001f;

    // The curve has at least two control points.
    explicit SCurveTable(const RylBezierSpline& cCurve);

    // The first and the last entry are the curve's end points.
    float GetX(int nEntry) const
    {
        if (nEntry == 0)
            return m_fFirstX;
        return nEntry == c_nLast ? m_fLastX : static_cast<float>(nEntry) / c_nSize;
    }

    // For x in [0, 1].
    float Lookup(float fX) const
    {
        const int nEntry = static_cast<int>(fX * c_nLast);
        if (nEntry == c_nLast)
            return m_afY[c_nLast];
        const float fShare = (fX - static_cast<float>(nEntry) * c_fLookupStep) / c_fLookupStep;
        return m_afY[nEntry] + fShare * (m_afY[nEntry + 1] - m_afY[nEntry]);
    }

    std::array<float, c_nSize> m_afY;
    float m_fFirstX;
    float m_fLastX;
    float m_fArea = 0.0f; // the sum of the entries above zero
    float m_fMinY;
    float m_fMaxY;

    // The entries up to each one added up exactly enough to find where a draw's area runs out without walking the
    // table; filled only where no entry lies below zero.
    std::array<double, c_nSize> m_adRunningArea;
    bool m_bHasRunningArea = false;
};
