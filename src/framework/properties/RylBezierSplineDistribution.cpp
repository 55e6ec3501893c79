// Positions spread by the area under a curve. Each walk subtracts entry by entry: prefix sums would round
// differently and move the children of stored models.
#include "framework/properties/RylBezierSpline.h"

#include "framework/math/RandomTable.h"
#include "framework/properties/CurveTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// Even where a curve is zero, positions keep coming, if rarely.
constexpr float c_fLeastWeight = 0.01f;

// A table and, optionally, a second one laid on top of it.
struct STableSum
{
    const SCurveTable& m_sTable;
    const SCurveTable* m_pOther;

    float GetArea() const { return m_pOther ? m_sTable.m_fArea + m_pOther->m_fArea : m_sTable.m_fArea; }
    float GetY(int j) const { return m_pOther ? m_sTable.m_afY[j] + m_pOther->m_afY[j] : m_sTable.m_afY[j]; }

    // Less than GetArea where one table lies below zero and takes away from the other. Tables that stay above zero
    // keep the plain sum of their areas, whose rounding stored models depend on.
    float GetAreaOfSum() const
    {
        if (!m_pOther || (m_sTable.m_fMinY >= 0.0f && m_pOther->m_fMinY >= 0.0f))
            return GetArea();
        float fArea = 0.0f;
        for (int j = 0; j < SCurveTable::c_nSize; ++j)
            fArea += std::max(GetY(j), 0.0f);
        return fArea;
    }
};

template <typename TGetHeight>
void SpreadByArea(const SCurveTable& sTable, float fArea, int nCount, std::vector<float>& vPositions,
                  TGetHeight GetHeight)
{
    vPositions.assign(1, 0.0f);
    if (fArea > 0.0f && nCount > 1)
    {
        const float fStep = fArea / static_cast<float>(nCount);
        float fLeft = fStep;
        for (int j = 0; j < SCurveTable::c_nSize; ++j)
        {
            fLeft -= std::max(GetHeight(j), c_fLeastWeight);
            if (fLeft < 0.0f)
            {
                vPositions.push_back(sTable.GetX(j));
                fLeft += fStep;
            }
        }
    }
    if (vPositions.back() < 1.0f)
        vPositions.push_back(1.0f);
}

// Thousands of branches ask one curve for the same few counts. A table never changes, and holding it keeps its address
// from being used for another.
const std::vector<float>& RecallSpread(const SCurveTable& sTable, int nCount)
{
    struct SSpread
    {
        std::shared_ptr<const SCurveTable> m_pTable;
        int m_nCount = 0;
        std::vector<float> m_vPositions;
    };
    thread_local std::array<SSpread, 32> asRecent;

    SSpread& sSpread = asRecent[static_cast<size_t>(nCount) % asRecent.size()];
    if (sSpread.m_pTable.get() != &sTable || sSpread.m_nCount != nCount)
    {
        sSpread.m_pTable = sTable.shared_from_this();
        sSpread.m_nCount = nCount;
        SpreadByArea(sTable, sTable.m_fArea, nCount, sSpread.m_vPositions, [&](int j) { return sTable.m_afY[j]; });
    }
    return sSpread.m_vPositions;
}
} // namespace

bool RylBezierSpline::RandomDistributionSample(CRandomStream& cStream, RylSplinePoint& sSample,
                                               const RylBezierSpline* pOther) const
{
    const STableSum sSum{GetTable(), pOther ? &pOther->GetTable() : nullptr};
    if (sSum.GetArea() <= 0.0f)
        return false;

    float fLeft = sSum.GetArea() * cStream.Draw();
    for (int j = 0; j < SCurveTable::c_nSize; ++j)
    {
        const float fAfter = fLeft - sSum.GetY(j);
        if (fAfter <= 0.0f)
        {
            sSample = {sSum.m_sTable.GetX(j), fLeft};
            return true;
        }
        fLeft = fAfter;
    }
    return false;
}

float RylBezierSpline::ComputeDistributionImmediate(float fFraction, const RylBezierSpline* pOther) const
{
    if (fFraction <= 0.0f)
        return 0.0f;
    if (fFraction >= 1.0f)
        return 1.0f;

    const STableSum sSum{GetTable(), pOther ? &pOther->GetTable() : nullptr};
    const float fArea = sSum.GetAreaOfSum();
    if (fArea <= 0.0f)
        return 0.0f;

    float fLeft = fArea * fFraction;
    for (int j = 0; j < SCurveTable::c_nSize; ++j)
    {
        fLeft -= std::max(sSum.GetY(j), c_fLeastWeight);
        if (fLeft < 0.0f)
            return sSum.m_sTable.GetX(j);
    }
    return 1.0f; // rounding left a sliver of the area over
}

void RylBezierSpline::ComputeDistribution(int nCount, std::vector<float>& vPositions, const RylBezierSpline* pOther,
                                          bool bInverted) const
{
    const SCurveTable& sTable = GetTable();
    if (pOther)
    {
        const STableSum sSum{sTable, &pOther->GetTable()};
        SpreadByArea(sTable, sSum.GetArea(), nCount, vPositions, [&](int j) { return sSum.GetY(j); });
    }
    else if (bInverted)
    {
        SpreadByArea(sTable, SCurveTable::c_nSize - sTable.m_fArea, nCount, vPositions,
                     [&](int j) { return 1.0f - sTable.m_afY[j]; });
    }
    else
    {
        vPositions = RecallSpread(sTable, nCount);
    }
}

void RylBezierSpline::ComputeDistributionWithPower(int nCount, std::vector<float>& vPositions, float fPower) const
{
    const SCurveTable& sTable = GetTable();
    std::array<float, SCurveTable::c_nSize> afRaised;
    float fArea = 0.0f;
    for (int j = 0; j < SCurveTable::c_nSize; ++j)
    {
        afRaised[j] = std::pow(std::max(sTable.m_afY[j], 0.0f), fPower);
        fArea += afRaised[j];
    }
    SpreadByArea(sTable, fArea, nCount, vPositions, [&](int j) { return afRaised[j]; });
}
