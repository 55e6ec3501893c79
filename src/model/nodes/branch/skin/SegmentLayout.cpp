/*
 * Edits a rising list of segment boundaries, as fractions along a part, directly in the caller's
 * vector. Welds, a fork, a break and a frond range each insert the boundaries they need and clear
 * away close neighbours. The fork and frond ends are kept as indices into the list. Welds shift
 * the list without moving the fork's index, so they belong before AddFork; later edits do not
 * adjust the frond indices, so AddFrondRange belongs last.
 */
#include "model/nodes/branch/skin/SegmentLayout.h"

#include <algorithm>

CSegmentLayout::CSegmentLayout(std::vector<float>& vBoundaries) : m_vBoundaries(vBoundaries)
{
    if (m_vBoundaries.size() < 2)
        m_vBoundaries = {0.0f, 1.0f};
}

int CSegmentLayout::AddClassicWeld(float fEnd, float fMargin, int nSegments)
{
    const int nFound = FindAtOrAbove(fEnd);
    // A weld that reaches or passes the end of the list would leave nothing beyond it, so none is
    // made.
    if (nFound == c_nNone || (nFound == GetCount() - 1 && m_vBoundaries[nFound] == fEnd))
        return c_nNone;
    Place(fEnd);

    // An existing finer division is respected. With boundaries at each quarter, end 0.3 and 4
    // segments, two already lie below 0.3, so two more are inserted and the weld runs 0, 0.075,
    // 0.15, 0.225, 0.3.
    const int nEnd = std::max(nFound, nSegments);
    m_vBoundaries.insert(m_vBoundaries.begin(), nEnd - nFound, 0.0f);
    for (int i = 0; i < nEnd; ++i)
        m_vBoundaries[i] = static_cast<float>(i) / static_cast<float>(nEnd) * fEnd;
    if (nEnd < GetCount() - 2 && GetGapBefore(nEnd + 1) < fMargin)
        Remove(nEnd + 1);
    return nEnd;
}

// Clears the inner boundaries up to the end plus the margin, so the weld gets exactly nSegments,
// whatever was there before.
int CSegmentLayout::AddGrowthFriendlyWeld(float fEnd, float fMargin, int nSegments)
{
    const auto itFirst = m_vBoundaries.begin() + 1;
    m_vBoundaries.erase(itFirst, std::upper_bound(itFirst, m_vBoundaries.end() - 1, fEnd + fMargin));
    m_vBoundaries.insert(m_vBoundaries.begin() + 1, nSegments, 0.0f);
    for (int i = 1; i <= nSegments; ++i)
        m_vBoundaries[i] = static_cast<float>(i) / static_cast<float>(nSegments) * fEnd;
    return nSegments;
}

void CSegmentLayout::AddFork(float fSpot, float fGap, int nKept)
{
    const int nFork = FindAbove(fSpot);
    if (nFork == c_nNone)
        return;
    Insert(nFork, fSpot);
    m_nFork = nFork;

    const auto itNext = m_vBoundaries.begin() + nFork + 1;
    // Clears what lies within the gap, so one boundary can sit exactly beyond it: with fork 0.5
    // and gap 0.1, 0.55 goes and 0.6 comes in.
    m_vBoundaries.erase(itNext, std::find_if(itNext, m_vBoundaries.end(), [&](float f) { return f - fSpot >= fGap; }));
    Insert(nFork + 1, std::min(1.0f, fSpot + fGap));

    const float fMinimumGap = GetMinimumGap();
    // Boundaries with an index below nKept are spared, as is the first one. Remove also lowers the
    // fork's index, which the next test relies on.
    if (m_nFork > std::max(nKept, 1) && GetGapBefore(m_nFork) < fMinimumGap)
        Remove(m_nFork - 1);
    if (m_nFork + 2 < GetCount() && GetGapBefore(m_nFork + 2) < fMinimumGap)
        Remove(m_nFork + 2);
}

void CSegmentLayout::Break(float fSpot, bool bArm)
{
    // An arm broken off right after the fork still keeps its first segment.
    if (bArm && m_nFork != c_nNone && m_vBoundaries[m_nFork + 1] > fSpot)
        m_vBoundaries.resize(m_nFork + 2);
    else
        Stop(fSpot);
}

void CSegmentLayout::Stop(float fSpot)
{
    const int nAbove = FindAbove(fSpot);
    if (nAbove == c_nNone)
        return;
    const float fMinimumGap = GetMinimumGap();
    const int nLast = std::max(nAbove, 1);
    m_vBoundaries.resize(nLast + 1);
    // The boundary above the spot moves down to become the new end: quarters stopped at 0.6 become
    // 0, 0.25, 0.5, 0.6.
    m_vBoundaries[nLast] = std::max(fSpot, 0.0f);
    if (nLast > 2 && GetGapBefore(nLast) < fMinimumGap)
        m_vBoundaries.erase(m_vBoundaries.begin() + nLast - 1);
}

float CSegmentLayout::BeyondFork(float fFraction) const
{
    if (m_nFork == c_nNone || m_nFork >= GetCount())
        return fFraction;
    // Maps 0 to 1 onto the stretch from the fork to the end: with a fork at 0.4, 0.5 becomes 0.7.
    return (1.0f - m_vBoundaries[m_nFork]) * fFraction + m_vBoundaries[m_nFork];
}

void CSegmentLayout::AddFrondRange(float fStart, float fEnd, bool bStartAfterFork, bool bExact)
{
    int nStart = m_nFork + 1;
    if (!bStartAfterFork || m_nFork == c_nNone)
        nStart = bExact ? Place(fStart) : FindAtOrBelow(fStart, 0);
    if (nStart == c_nNone || nStart >= GetCount())
        return;

    if (!bExact)
    {
        const int nEnd = FindAtOrBelow(fEnd, nStart);
        m_nFrondStart = nStart;
        m_nFrondEnd = nEnd != c_nNone ? nEnd : GetCount() - 1;
        return;
    }

    const float fMinimumGap = GetMinimumGap();
    nStart = ThinAround(nStart, fMinimumGap);
    int nEnd = Place(fEnd);
    if (nEnd > 0)
        nEnd = ThinAround(nEnd, fMinimumGap);
    // No end means the list stops short of it, which is accepted; an end at or before the start
    // leaves the frond range unset.
    if (nEnd == c_nNone || nEnd > nStart)
    {
        m_nFrondStart = nStart;
        m_nFrondEnd = nEnd;
    }
}

int CSegmentLayout::FindAbove(float fValue) const
{
    const auto it = std::ranges::find_if(m_vBoundaries, [=](float f) { return f > fValue; });
    return it != m_vBoundaries.end() ? static_cast<int>(it - m_vBoundaries.begin()) : c_nNone;
}

int CSegmentLayout::FindAtOrAbove(float fValue, int nFrom) const
{
    const auto it =
        std::find_if(m_vBoundaries.begin() + nFrom, m_vBoundaries.end(), [=](float f) { return f >= fValue; });
    return it != m_vBoundaries.end() ? static_cast<int>(it - m_vBoundaries.begin()) : c_nNone;
}

// None when the list ends below the value.
int CSegmentLayout::FindAtOrBelow(float fValue, int nFrom) const
{
    const int i = FindAtOrAbove(fValue, nFrom);
    // Steps back unless the value matches: 0.3 among 0, 0.25 and 0.5 finds index 2 and answers 1.
    return i > 0 && m_vBoundaries[i] != fValue ? i - 1 : i;
}

// The fork stays with its boundary through both.
void CSegmentLayout::Insert(int i, float fValue)
{
    m_vBoundaries.insert(m_vBoundaries.begin() + i, fValue);
    if (i <= m_nFork)
        ++m_nFork;
}

void CSegmentLayout::Remove(int i)
{
    m_vBoundaries.erase(m_vBoundaries.begin() + i);
    if (i < m_nFork)
        --m_nFork;
}

// The index of a boundary of that value, which is made when missing; none when the list ends below it.
int CSegmentLayout::Place(float fValue)
{
    const int i = FindAtOrAbove(fValue);
    if (i != c_nNone && m_vBoundaries[i] != fValue)
        Insert(i, fValue);
    return i;
}

// Removes the neighbours that are too close to a boundary, and answers its index afterwards.
int CSegmentLayout::ThinAround(int i, float fMinimumGap)
{
    // Both ends, the fork and the boundary right after it have to survive thinning.
    const auto IsRemovable = [this](int k) { return k > 0 && k < GetCount() - 1 && k != m_nFork && k != m_nFork + 1; };
    if (IsRemovable(i - 1) && GetGapBefore(i) < fMinimumGap)
        Remove(--i);
    if (IsRemovable(i + 1) && GetGapBefore(i + 1) < fMinimumGap)
        Remove(i + 1);
    return i;
}
