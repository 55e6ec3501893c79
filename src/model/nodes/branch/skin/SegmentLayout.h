// Where along a spine the rings lie: a rising list of fractions, edited until rings fall exactly on the places that
// welds, forks, breaks and fronds need.
#pragma once

#include <vector>

class CSegmentLayout
{
public:
    static constexpr int c_nNone = -1;

    // Works in the caller's list, which runs from 0 to 1. One of fewer than two entries becomes those two.
    explicit CSegmentLayout(std::vector<float>& vBoundaries);

    // Both divide the spine up to fEnd evenly and answer the number of segments there. The first keeps as many as
    // there were when that is more than asked for, and answers c_nNone when the weld takes the whole spine.
    int AddClassicWeld(float fEnd, float fMargin, int nSegments);
    int AddGrowthFriendlyWeld(float fEnd, float fMargin, int nSegments);

    // A boundary at the fork and none in the gap after it. Boundaries below nKept stay however close they are.
    void AddFork(float fSpot, float fGap, int nKept);

    // Ends the list at the spot. An arm that breaks inside the fork's gap keeps the gap.
    void Break(float fSpot, bool bArm);
    void Stop(float fSpot);

    // Maps a fraction of what lies beyond the fork to one of the whole spine.
    float BeyondFork(float fFraction) const;
    // With bExact the range gets boundaries of its own; otherwise it begins and ends at the ones below.
    void AddFrondRange(float fStart, float fEnd, bool bStartAfterFork, bool bExact);

    const std::vector<float>& GetBoundaries() const { return m_vBoundaries; }
    int GetFork() const { return m_nFork; }
    int GetFrondStart() const { return m_nFrondStart; }
    int GetFrondEnd() const { return m_nFrondEnd; } // c_nNone when the spine ends first

private:
    int GetCount() const { return static_cast<int>(m_vBoundaries.size()); }
    float GetMinimumGap() const { return 0.5f / static_cast<float>(GetCount()); }
    float GetGapBefore(int i) const { return m_vBoundaries[i] - m_vBoundaries[i - 1]; }
    int FindAbove(float fValue) const;
    int FindAtOrAbove(float fValue, int nFrom = 0) const;
    void Insert(int i, float fValue);
    void Remove(int i);
    int Place(float fValue);
    int FindAtOrBelow(float fValue, int nFrom) const;
    int ThinAround(int i, float fMinimumGap);

    std::vector<float>& m_vBoundaries;
    int m_nFork = c_nNone;
    int m_nFrondStart = c_nNone;
    int m_nFrondEnd = c_nNone;
};
