/*
 * Works out the wind values of a node and writes them to the cross-sections of its spine. A node
 * that sways by itself starts from its parent's values, puts its own weight and direction in the
 * slots of its level, and spreads them along the spine by a profile. Otherwise the parent's values
 * can be copied to the whole spine unchanged. Each level takes two neighbouring slots, the weight
 * first and then the direction. The last two functions read values back from between two
 * cross-sections.
 */
#include "model/nodes/shared/WindValues.h"

#include "model/graph/Node.h"
#include "model/nodes/shared/DirectionKey.h"

namespace
{
constexpr float c_fWeightSteps = 1000.0f;

int GetWeightSlot(int nLevel)
{
    // Level 1 uses slots 0 and 1. Any other level uses 2 and 3, so deeper nodes replace the second
    // level's values instead of running past the four slots.
    return nLevel == 1 ? 0 : 2;
}

float GetFraction(float f)
{
    return f - std::trunc(f);
}
} // namespace

SNodeWindData GetParentWindData(const CNode& node)
{
    const CNode* pParent = node.GetParentNode();
    if (!pParent)
        return {};
    return pParent->GetWindDataAtPercent(node.GetPositionOffset() + node.GetAbsoluteStartPercent(), node.GetSeedId());
}

SNodeWindData ComputeOwnWindData(const SNodeWindData& parent, std::span<const SSpinePoint> spine, float fWeight,
                                 float fRotation)
{
    RylMatrix3 matTurn;
    matTurn.RotateZ(fRotation * 360.0f);
    RylVector3 vecDirection;
    // The turn is applied within each cross-section's own frame, and the sum over the spine gives
    // a mean direction even for a bent branch.
    for (const SSpinePoint& point : spine)
        vecDirection += matTurn.Row(0) * point.m_matFrame;

    SNodeWindData own;
    own.m_nLevel = parent.m_nLevel + 1;
    const int nSlot = GetWeightSlot(own.m_nLevel);
    // Copies nothing at level 1 and the trunk's two values at deeper levels.
    std::copy_n(parent.m_afValues, nSlot, own.m_afValues);
    own.m_afValues[nSlot] = fWeight;
    own.m_afValues[nSlot + 1] = DirectionSortKey(vecDirection.Normalized());
    return own;
}

void ApplyOwnWindData(const SNodeWindData& own, const COffsetProperty& weight, float fRotation,
                      std::span<SSpinePoint> spine)
{
    // This has to come first, since it writes all four slots, and the loop then replaces the
    // weight.
    InheritWindData(own, spine);
    const int nSlot = GetWeightSlot(own.m_nLevel);
    const float fPhase = GetFraction(std::abs(fRotation));
    for (SSpinePoint& point : spine)
    {
        const float fProfile = std::max(0.0f, weight.EvaluateCurve(point.m_fPercent));
        // The weight is cut to a whole number so that the fraction is free for the phase. A
        // profile of 0.5, a weight of 0.5 and a rotation of 1.25 give 250.25.
        point.m_afWindValues[nSlot] =
            static_cast<float>(TruncateToInt(fProfile * own.m_afValues[nSlot] * c_fWeightSteps)) + fPhase;
    }
}

void InheritWindData(const SNodeWindData& parent, std::span<SSpinePoint> spine)
{
    for (SSpinePoint& point : spine)
        point.m_afWindValues = std::to_array(parent.m_afValues);
}

float LerpWindWeight(float fFrom, float fTo, float t)
{
    // The whole parts are blended without the fractions, or the phase would leak into the weight.
    // Halfway from 250.25 to 750.75 the result is 500.25.
    const float fWeight = Lerp(std::trunc(fFrom) / c_fWeightSteps, std::trunc(fTo) / c_fWeightSteps, t);
    return std::trunc(c_fWeightSteps * fWeight) + GetFraction(fFrom);
}

SNodeWindData InterpolateWindData(const std::optional<SSpineSegment>& segment, int nLevel)
{
    SNodeWindData wind{.m_nLevel = nLevel};
    if (!segment)
        return wind;

    const std::array<float, 4>& afBefore = segment->m_pBefore->m_afWindValues;
    const std::array<float, 4>& afAfter = segment->m_pAfter->m_afWindValues;
    for (const int i : {0, 2})
    {
        wind.m_afValues[i] = LerpWindWeight(afBefore[i], afAfter[i], segment->m_fWeight);
        wind.m_afValues[i + 1] = Lerp(afBefore[i + 1], afAfter[i + 1], segment->m_fWeight);
    }
    return wind;
}
