/*
 * Checks how the segment boundaries along a spine, kept as rising fractions from 0 to 1, are
 * moved, added and dropped to make room for welds, forks, breaks and fronds. CSegmentLayout edits
 * the caller's vector in place and reports places in it as indices. One test compares whole lists
 * after small edits, the other sweeps frond ranges across a fork.
 */
#include "model/nodes/branch/skin/SegmentLayout.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

TEST(SegmentLayout, PutsBoundariesWhereTheyAreNeeded)
{
    struct SCase
    {
        const char* m_pszName;
        std::function<void(CSegmentLayout&)> m_edit;
        std::vector<float> m_vExpected;
    };
    // The first weld cuts 0 to 0.15 into the 3 segments asked for. The second asks for 1 but has
    // 3, which become 0.72 / 3 = 0.24 each, and 0.75 goes because it lies below 0.72 + 0.1. A fork
    // at 0.4 with a gap of 0.2 sets 0.4 and 0.6 and drops the 0.5 between them; at 0.9 with a gap
    // of 0.5 the far side would be 1.4, so only 0.9 is added.
    const SCase asCases[] = {
        {"a classic weld gains segments",
         [](auto& l) { EXPECT_EQ(l.AddClassicWeld(0.15f, 0.02f, 3), 3); },
         {0, 0.05f, 0.1f, 0.15f, 0.25f, 0.5f, 0.75f, 1}},
        {"or keeps those it has, and clears its margin",
         [](auto& l) { EXPECT_EQ(l.AddClassicWeld(0.72f, 0.1f, 1), 3); },
         {0, 0.24f, 0.48f, 0.72f, 1}},
        {"a weld of the whole spine",
         [](auto& l) { EXPECT_EQ(l.AddClassicWeld(1.0f, 0.1f, 2), CSegmentLayout::c_nNone); },
         {0, 0.25f, 0.5f, 0.75f, 1}},
        {"a growth-friendly weld",
         [](auto& l) { l.AddGrowthFriendlyWeld(0.48f, 0.07f, 2); },
         {0, 0.24f, 0.48f, 0.75f, 1}},
        {"a fork clears its gap", [](auto& l) { l.AddFork(0.4f, 0.2f, 1); }, {0, 0.25f, 0.4f, 0.6f, 0.75f, 1}},
        {"and its close neighbours", [](auto& l) { l.AddFork(0.26f, 0.48f, 1); }, {0, 0.26f, 0.74f, 1}},
        {"a gap beyond the end", [](auto& l) { l.AddFork(0.9f, 0.5f, 1); }, {0, 0.25f, 0.5f, 0.75f, 0.9f, 1}},
        {"a break", [](auto& l) { l.Break(0.52f, false); }, {0, 0.25f, 0.52f}},
        {"a break at the end", [](auto& l) { l.Break(1.0f, false); }, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"an arm that breaks in the gap",
         [](auto& l) { l.AddFork(0.4f, 0.2f, 1), l.Break(0.45f, true); },
         {0, 0.25f, 0.4f, 0.6f}},
        {"a frond range", [](auto& l) { l.AddFrondRange(0.3f, 0.7f, false, true); }, {0, 0.3f, 0.5f, 0.7f, 1}},
    };
    for (const SCase& sCase : asCases)
    {
        SCOPED_TRACE(sCase.m_pszName);
        std::vector<float> vBoundaries = {0, 0.25f, 0.5f, 0.75f, 1};
        CSegmentLayout layout(vBoundaries);
        sCase.m_edit(layout);
        ASSERT_EQ(vBoundaries.size(), sCase.m_vExpected.size()) << testing::PrintToString(vBoundaries);
        for (size_t i = 0; i < vBoundaries.size(); ++i)
            EXPECT_NEAR(vBoundaries[i], sCase.m_vExpected[i], 1e-6f);
    }
}

TEST(SegmentLayout, TheForkAndTheFrondRangeKeepTheirBoundariesThroughEveryEdit)
{
    for (int nStart = 0; nStart < 20; ++nStart)
    {
        // The ranges are at least 3 / 20 = 0.15 long.
        for (int nEnd = nStart + 3; nEnd <= 20; ++nEnd)
        {
            const float fStart = static_cast<float>(nStart) / 20;
            const float fEnd = static_cast<float>(nEnd) / 20;
            std::vector<float> vBoundaries = {0, 0.13f, 0.27f, 0.39f, 0.58f, 0.77f, 1};
            CSegmentLayout layout(vBoundaries);
            layout.AddFork(0.47f, 0.15f, 1);
            layout.AddFrondRange(fStart, fEnd, false, true);

            ASSERT_TRUE(std::ranges::is_sorted(vBoundaries));
            // Adding the frond range can shift the fork's index, so the index is asked for after
            // both edits. The values must match exactly, since these boundaries have to be stored
            // as given.
            ASSERT_EQ(vBoundaries.at(layout.GetFork()), 0.47f);
            ASSERT_EQ(vBoundaries.at(layout.GetFrondStart()), fStart);
            ASSERT_EQ(vBoundaries.at(layout.GetFrondEnd()), fEnd);
        }
    }
}
