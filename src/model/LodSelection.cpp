/*
 * Turns a camera distance or a size on screen into a detail fraction, then derives the level index
 * and transition blend from it. Both measures pass through the same clamp, so they yield 0 to 1.
 * ApplyLodFraction alone writes to the state; the validation only reads it.
 */
#include "model/LodSelection.h"

#include <algorithm>
#include <cmath>

namespace
{
// The shares of the viewport between which the model goes from its last level to full detail.
constexpr float c_fLowestDetailShare = 0.005f;
constexpr float c_fFullDetailShare = 0.05f;
constexpr float c_fMaxScreenRadius = 1000000.0f;

float ClampToUnit(float fValue)
{
    // std::clamp would pass a NaN through, and casting that to a level index is undefined.
    return std::isnan(fValue) ? 0.0f : std::clamp(fValue, 0.0f, 1.0f);
}

float GetTransitionBlend(const SLodState& sLod)
{
    const float fDetail = 1.0f - sLod.m_fFraction;
    if (sLod.m_fTransitionWidth == 0.0f)
        return 1.0f;
    if (sLod.m_nComputedCount == 1)
        return std::min(fDetail / sLod.m_fTransitionWidth, 1.0f);

    // With 3 levels and fraction 0.75 this is 2 * 0.25 = 0.5, so a width of 1 blends at 0.5.
    const float fLevels = static_cast<float>(sLod.m_nComputedCount - 1) * fDetail;
    const float fWithinLevel = fLevels - std::trunc(fLevels);
    return fWithinLevel == 0.0f ? 1.0f : std::min(fWithinLevel / sLod.m_fTransitionWidth, 1.0f);
}
} // namespace

float GetLodFractionForDistance(const SLodState& sLod, float fDistance)
{
    if (sLod.m_fNear == sLod.m_fFar)
        return 1.0f;
    return ClampToUnit((fDistance - sLod.m_fNear) / (sLod.m_fFar - sLod.m_fNear));
}

float GetLodFractionForScreenSize(const SLodState& sLod, float fRadius, float fViewportArea)
{
    fRadius = std::min(fRadius, c_fMaxScreenRadius);
    const float fAreaScale = sLod.m_fScreenAreaScale * sLod.m_fScreenAreaScale;
    const float fLowest = c_fLowestDetailShare * fAreaScale;
    const float fFull = c_fFullDetailShare * fAreaScale;
    // At scale 1, radius 100 in 1,000,000 pixels is a share of 0.01; 0.005 / 0.045 = 0.11 gives a
    // fraction near 0.89.
    return 1.0f - ClampToUnit((fRadius * fRadius / fViewportArea - fLowest) / (fFull - fLowest));
}

void ApplyLodFraction(SLodState& sLod, float fFraction)
{
    // Stored first because the index and blend read it. The index truncates: 3 levels at 0.75 give
    // 1.
    sLod.m_fFraction = ClampToUnit(fFraction);
    sLod.m_nCurrentIndex = static_cast<int32_t>(static_cast<float>(sLod.m_nComputedCount - 1) * sLod.m_fFraction);
    sLod.m_fTransitionBlend = GetTransitionBlend(sLod);
}

bool ValidateLodDistances(const SLodState& sLod, std::vector<std::string>& vErrors)
{
    // Messages already in the list must not fail this check.
    const size_t uiErrorsBefore = vErrors.size();
    if (sLod.m_fNear >= sLod.m_fFar)
        vErrors.emplace_back("LOD Error: 'Near' must be less than 'Far'");
    if (sLod.m_ePreviewStyle != ELodPreviewStyle::Manual)
    {
        if (sLod.m_fFar >= sLod.m_fBillboardStart)
            vErrors.emplace_back("LOD Error: 'Billboard start' must be greater than 'Far'");
        if (sLod.m_fBillboardStart >= sLod.m_fBillboardEnd)
            vErrors.emplace_back("LOD Error: 'Billboard start' must be less than 'Billboard end'");
    }
    return vErrors.size() == uiErrorsBefore;
}
