// The switches that decide which wind effects run, and the sets of them that the preset styles stand for.
#pragma once

#include "model/wind/WindProperties.h"

struct SWindSwitches
{
    struct SLeafGroup
    {
        int m_nRippleStyle = LEAF_RIPPLE_NONE;
        bool m_bTumble = false;
        bool m_bTwitch = false;
        bool m_bOcclusion = false;
    };

    bool m_bGlobalMotion = false;
    std::array<int, c_nWindBranchLevels> m_anBranchStyles{};
    bool m_bLeafMotion = false;
    std::array<SLeafGroup, c_nWindLeafGroups> m_aLeafGroups{};
    int m_nFrondRippleStyle = FROND_RIPPLE_NONE;
};

// What the custom style starts with.
inline constexpr SWindSwitches c_sCustomWindSwitches = {
    true,
    {BRANCH_WIND_SIMPLE, BRANCH_WIND_SIMPLE},
    true,
    {{{LEAF_RIPPLE_COMPUTED, true, true, true}, {LEAF_RIPPLE_COMPUTED, true, true, true}}},
    FROND_RIPPLE_TWO_SIDED};
