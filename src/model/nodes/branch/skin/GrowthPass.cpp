// Growth animation: cuts the cross-sections of a branch at the length that it has reached, and says how they move.
#include "framework/properties/RylBezierSpline.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/branch/skin/BranchBuild.h"
#include "model/nodes/branch/skin/SkinMath.h"

namespace
{
float GetBranchRate(const SBranchBuild& build)
{
    return build.m_cModel.m_sTimelineData.m_fBranchRate;
}

// Yields the share of the full length that is grown. A branch synced to its parent takes the
// parent's ratio as it stands; otherwise the share rises from the start size toward 1 along the
// speed curve. With a start size of 0.2, speed 0.5, 10 frames, rate 1 and length 20, the reach is
// 5 and the progress 0.25; where the curve gives 0.25 there, the result is 0.4.
float GetGrownFraction(const SBranchBuild& build, float fLength)
{
    const CSpineNode& node = build.m_cNode;
    if (node.GetChoiceAs<EGrowthSync>(EBranch::GrowthSyncWith) == EGrowthSync::ParentStartAndEnd &&
        node.GetParentNode() && node.GetGenerator()->GetLevel() > 1)
        return node.GetParentNode()->GetGrowthLengthRatio();

    const float fStartSize = build.Value(EBranch::GrowthStartSize);
    const unsigned uiFrames = node.GetGrowth().m_uiFramesElapsed;
    // A start size above 1 passes through here uncapped, so the caller limits the result to 1.
    if (uiFrames == 0 || fStartSize >= 1.0f)
        return std::max(0.0f, fStartSize);

    const COffsetProperty& speed = build.Edit(EBranch::GrowthSpeedScale);
    const float fReach = speed.GetFloat() * static_cast<float>(uiFrames) * GetBranchRate(build);
    // The comparison comes first so that a branch of zero length counts as fully grown once the
    // reach is not negative, without a division.
    const float fProgress = fLength <= fReach ? 1.0f : Clamp01(DivideOrZero(fReach, fLength));
    return std::max(0.0f, fStartSize + (1.0f - fStartSize) * speed.EvaluateCurve(fProgress));
}

// The cross-section beyond the grown length moves back to it and becomes the tip.
void CutAtGrownLength(SSpinePart& part)
{
    std::vector<SSpinePoint>& vSamples = part.m_vSamples;
    // The search skips the first cross-section, so there is always one before the tip to
    // interpolate from. The vector must not be empty.
    const auto itTip = std::find_if(vSamples.begin() + 1, vSamples.end(), [&](const SSpinePoint& sample) {
        return sample.m_fDistance >= part.m_fGrownLength;
    });
    if (itTip == vSamples.end())
        return;

    // The copy keeps the uncut cross-section, since the lines below overwrite the original while
    // still reading from it.
    part.m_sAnchor = *itTip;
    const SSpinePoint& anchor = part.m_sAnchor;
    const SSpinePoint& before = itTip[-1];
    // With distances 0, 2, 4, 6 and a grown length of 3, the tip is the one at 4: t is 0.5, it
    // moves back to 3, and the one at 6 is erased.
    const float t = DivideOrZero(part.m_fGrownLength - before.m_fDistance, anchor.m_fDistance - before.m_fDistance);
    itTip->m_vecPosition = Lerp(before.m_vecPosition, anchor.m_vecPosition, t);
    itTip->m_matFrame = BlendFrames(before.m_matFrame, anchor.m_matFrame, t);
    itTip->m_fDistance = Lerp(before.m_fDistance, anchor.m_fDistance, t);
    itTip->m_fPercent = Lerp(before.m_fPercent, anchor.m_fPercent, t);
    itTip->m_fGrowthScale = t;
    vSamples.erase(itTip + 1, vSamples.end());
}

float GetSlope(const RylBezierSpline* pCurve, float fX)
{
    constexpr float c_fStep = 0.001f;
    // Without a curve the slope is that of a straight line from 0 to 1.
    if (!pCurve)
        return 1.0f;
    // The step goes forward only near 0 and backward elsewhere, so neither end of the 0 to 1 range
    // is overstepped.
    if (fX <= c_fStep)
        return (pCurve->Evaluate(fX + c_fStep) - pCurve->Evaluate(fX)) / c_fStep;
    return (pCurve->Evaluate(fX) - pCurve->Evaluate(fX - c_fStep)) / c_fStep;
}

// The branch stretches evenly, so a cross-section moves the faster the nearer it is to the tip.
void AddGrowthVectors(const SBranchBuild& build, SSpinePart& part, float fRate)
{
    if (!(part.m_fGrownLength > 0.0f))
        return;
    const float fSpeed = build.Value(EBranch::GrowthSpeedScale);
    std::vector<SSpinePoint>& vSamples = part.m_vSamples;
    for (size_t i = 1; i < vSamples.size(); ++i)
    {
        const RylVector3 vecDirection = Normalized(vSamples[i].m_vecPosition - vSamples[i - 1].m_vecPosition);
        // Adds to the node's offset, which the caller has already stored in each vector. The first
        // cross-section has none before it to give a direction and keeps the offset alone.
        vSamples[i].m_vecGrowthVector +=
            vecDirection * (fSpeed * (vSamples[i].m_fDistance / part.m_fGrownLength) * fRate * GetBranchRate(build));
    }
}

// Must follow the cut, which can leave the frond's indices past the end. With four cross-sections
// left, an end index of 9 becomes 3; if both indices land on the last one, the frond's length is
// 0.
void ClampFrondRange(SSpinePart& part)
{
    const int nLast = static_cast<int>(part.m_vSamples.size()) - 1;
    for (int* pSample : {&part.m_nFrondStartSample, &part.m_nFrondEndSample})
    {
        if (*pSample < 0 || *pSample > nLast)
            *pSample = nLast;
    }
    part.m_fFrondStartDistance = part.m_vSamples[part.m_nFrondStartSample].m_fDistance;
    part.m_fFrondLength = part.m_vSamples[part.m_nFrondEndSample].m_fDistance - part.m_fFrondStartDistance;
}

// A welded branch stays thin until it has grown clear of its weld.
float GetRadiusScale(const SBranchBuild& build, float fFraction, float fGrownLength)
{
    const float fScale = build.Edit(EBranch::GrowthRadius).EvaluateCurve(fFraction);
    const float fWeld = build.m_sShape.m_fWeldDistance;
    // Also keeps a weld distance of zero away from the division below, as the grown length is then
    // not less than twice it.
    if (!build.m_sShape.m_bWelded || !(fGrownLength < 2.0f * fWeld))
        return fScale;
    // For a weld distance of 1, the factor is 0 up to a grown length of 1, about 0.71 at 1.5, and
    // 1 from 2 on.
    return fScale * std::sqrt(Clamp01((fGrownLength - fWeld) / fWeld));
}
} // namespace

void ApplyGrowthToCrossSections(const SBranchBuild& build)
{
    SSpinePart& part = build.m_sLod.Part(c_nMainPart);
    if (!build.IsGrowing() || part.m_vSamples.empty())
        return;
    // Taken before the cut, so this copy keeps the full set of cross-sections.
    part.m_vGrowthSamples = part.m_vSamples;
    // A negative rate leaves the branch uncut, with its radius unscaled.
    if (GetBranchRate(build) < 0.0f)
        return;

    SSpineGrowth& growth = build.m_cNode.GetGrowth();
    for (SSpinePoint& sample : part.m_vSamples)
        sample.m_vecGrowthVector = growth.m_vecOffset;

    const float fFraction = std::min(GetGrownFraction(build, part.m_fLength), 1.0f);
    const float fRate = GetSlope(build.Edit(EBranch::GrowthSpeedScale).GetOwnCurve(), fFraction);
    if (fFraction < 1.0f)
    {
        part.m_fGrownLength = fFraction * part.m_fLength;
        CutAtGrownLength(part);
        AddGrowthVectors(build, part, fRate);
        ClampFrondRange(part);
    }
    // The cut only removes cross-sections from the end, so the indices still match those of the
    // longer copy.
    for (size_t i = 0; i < part.m_vSamples.size(); ++i)
        part.m_vGrowthSamples[i].m_vecGrowthVector = part.m_vSamples[i].m_vecGrowthVector;

    // All levels of detail share the node's radius, so only the first scales it.
    if (build.m_sStep.m_nLod == 0)
    {
        growth.m_fScale = GetRadiusScale(build, fFraction, part.m_fGrownLength);
        // Multiplies in place, so a second run on the same shape would scale the radius twice.
        build.m_sShape.m_fRadius *= growth.m_fScale;
    }
}
