/*
 * Reads wind tables at a given strength and looks up the two names of a wind option. ReadWindTable
 * turns the strength into a position among the entries and blends the two around it.
 * GetWindOptionNames indexes a constant table, so its rows and EWindOption have to change
 * together.
 */
#include "model/wind/WindParams.h"

#include "framework/math/MathUtilities.h"

namespace
{
// In the order of EWindOption.
constexpr SWindOptionNames c_aOptionNames[] = {
    {"GLOBAL_WIND", "GlobalWind"},
    {"GLOBAL_PRESERVE_SHAPE", "GlobalPreserveShape"},
    {"BRANCH_1_SIMPLE", "BranchSimple1"},
    {"BRANCH_1_DIRECTIONAL", "BranchDirectional1"},
    {"BRANCH_1_DIRECTIONAL_FROND", "BranchDirectionalFrond1"},
    {"BRANCH_1_TURBULENCE", "BranchTurbulence1"},
    {"BRANCH_1_WHIP", "BranchWhip1"},
    {"BRANCH_1_OSC_COMPLEX", "BranchOscillationComplex1"},
    {"BRANCH_2_SIMPLE", "BranchSimple2"},
    {"BRANCH_2_DIRECTIONAL", "BranchDirectional2"},
    {"BRANCH_2_DIRECTIONAL_FROND", "BranchDirectionalFrond2"},
    {"BRANCH_2_TURBULENCE", "BranchTurbulence2"},
    {"BRANCH_2_WHIP", "BranchWhip2"},
    {"BRANCH_2_OSC_COMPLEX", "BranchOscillationComplex2"},
    {"LEAF_RIPPLE_VERTEX_NORMAL_1", "LeafRippleVertexNormal1"},
    {"LEAF_RIPPLE_COMPUTED_1", "LeafRippleComputed1"},
    {"LEAF_TUMBLE_1", "LeafTumble1"},
    {"LEAF_TWITCH_1", "LeafTwitch1"},
    {"LEAF_OCCLUSION_1", "LeafOcclusion1"},
    {"LEAF_RIPPLE_VERTEX_NORMAL_2", "LeafRippleVertexNormal2"},
    {"LEAF_RIPPLE_COMPUTED_2", "LeafRippleComputed2"},
    {"LEAF_TUMBLE_2", "LeafTumble2"},
    {"LEAF_TWITCH_2", "LeafTwitch2"},
    {"LEAF_OCCLUSION_2", "LeafOcclusion2"},
    {"FROND_RIPPLE_ONE_SIDED", "FrondRippleOneSided"},
    {"FROND_RIPPLE_TWO_SIDED", "FrondRippleTwoSided"},
    {"FROND_RIPPLE_ADJUST_LIGHTING", "FrondRippleAdjustLighting"},
    {"ROLLING", "Rolling"},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(c_aOptionNames) == WIND_OPTION_COUNT);
} // namespace

float ReadWindTable(const WindTable& afTable, float fStrength)
{
    // Written as a negation so that NaN also reads the first entry.
    if (!(fStrength > 0.0f))
        return afTable.front();

    const float fLast = static_cast<float>(afTable.size() - 1);
    const float fPosition = fStrength * fLast;
    // Has to come before the lookup below, which reads entry i + 1.
    if (fPosition >= fLast)
        return afTable.back();

    // Strength 0.5 gives position 4.5, halfway between entries 4 and 5.
    const size_t i = static_cast<size_t>(fPosition);
    return Lerp(afTable[i], afTable[i + 1], fPosition - static_cast<float>(i));
}

// nOption must lie from 0 to WIND_OPTION_COUNT - 1, as it indexes the table directly.
const SWindOptionNames& GetWindOptionNames(int nOption)
{
    return c_aOptionNames[nOption];
}
