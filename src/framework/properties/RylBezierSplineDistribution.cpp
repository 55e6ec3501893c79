// Positions spread by the area under a curve. Each walk subtracts entry by entry: prefix sums would round
// differently and move the children of stored models. A search of exact running sums finds the walk's entry only
// where it can prove that the walk stops there too.
#include "framework/properties/RylBezierSpline.h"

#include "framework/math/RandomTable.h"
#include "framework/properties/CurveTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The entry at which subtracting entry by entry from fStart first leaves nothing, or -1 where the running sums cannot
// tell for sure. While no entry lies below zero and the rest stays above it, each subtraction rounds by at most half
// a unit in the last place of a value no larger than fStart or the largest entry, so up to the entry the walk's rest
// lies within dBound of the exact rest, with room to spare for the rounding of the sums. Where the exact rest is
// further than that from zero, the walk decides the same.
int FindEntryBySearch(const SCurveTable& sTable, float fStart)
{
    if (!sTable.m_bHasRunningArea)
        return -1;
    const auto& adArea = sTable.m_adRunningArea;
    const auto nEntry =
        static_cast<int>(std::ranges::lower_bound(adArea, static_cast<double>(fStart)) - adArea.begin());
    if (nEntry == SCurveTable::c_nSize)
        return -1;
    const double dBound = std::numeric_limits<float>::epsilon() * (nEntry + 1) *
                          std::max({fStart, sTable.m_fMaxY, std::numeric_limits<float>::min()});
    const bool bLeftBefore = nEntry == 0 || fStart - adArea[nEntry - 1] > dBound;
    const bool bNoneLeftAfter = fStart - adArea[nEntry] < -dBound;
    return bLeftBefore && bNoneLeftAfter ? nEntry : -1;
}

// Subtracts the entries from fLeft in order; at the first that leaves nothing, gives its x and what was left before.
bool WalkArea(const STableSum& sSum, float fLeft, RylSplinePoint& sSample)
{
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

    return WalkArea(sSum, sSum.GetArea() * cStream.Draw(), sSample);
}

bool RylBezierSpline::DrawDistributionPosition(CRandomStream& cStream, float& fPosition) const
{
    const SCurveTable& sTable = GetTable();
    if (sTable.m_fArea <= 0.0f)
        return false;

    const float fStart = sTable.m_fArea * cStream.Draw();
    const int nEntry = FindEntryBySearch(sTable, fStart);
    if (nEntry >= 0)
    {
        fPosition = sTable.GetX(nEntry);
        return true;
    }
    RylSplinePoint sSample;
    if (!WalkArea({sTable, nullptr}, fStart, sSample))
        return false;
    fPosition = sSample.X;
    return true;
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
