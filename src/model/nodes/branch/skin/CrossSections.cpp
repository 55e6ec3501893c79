// Resamples the grown spine into the cross-sections of one level of detail.
#include "model/ModelSettings.h"
#include "model/nodes/branch/skin/BranchBuild.h"
#include "model/nodes/branch/skin/BranchBuilders.h"
#include "model/nodes/branch/skin/SegmentLayout.h"
#include "model/nodes/branch/skin/SkinMath.h"
#include "model/nodes/shared/WindValues.h"

namespace
{
constexpr int c_nNone = CSegmentLayout::c_nNone;
constexpr float c_fSegmentsPerLength = 0.04f; // a relative count is that of a branch 25 units long
constexpr float c_fWeldMargin = 0.15f;        // of the weld's length: no ring stands that close behind it

// ---- The layout ----

int GetSegmentCount(const SBranchBuild& build)
{
    float fMultiplier = build.Value(EBranch::SegmentsMultiplier) * build.LodCurve(EBranch::LodSegmentMultiplier);
    const SDegradationSettings& degradation = build.m_cNode.GetComputeState();
    if (degradation.m_bInteractiveEditing && degradation.m_bInteractiveEnabled)
        fMultiplier *= degradation.m_fInteractiveSegmentsScalar;

    // RadialRelative and Absolute take the length count as it stands; other styles let it grow
    // with the spine. A value of 10, a spine of 50 and a size scalar of 1 give 10 * 50 * 0.04 =
    // 20.
    float fCount = 0.0f;
    const auto eStyle = build.m_cNode.GetChoiceAs<ESegmentStyle>(EBranch::SegmentsStyle);
    if (eStyle == ESegmentStyle::RadialRelative || eStyle == ESegmentStyle::Absolute)
    {
        fCount = static_cast<float>(build.Edit(EBranch::SegmentsLength).GetInt());
    }
    else
    {
        float fLength = build.m_sShape.m_fSpineLength;
        if (build.IsGrowing() && build.m_cNode.GetParentRadius() != -1.0f)
            fLength -= build.m_cNode.GetParentRadius() / c_fChildRadiusShare;
        fCount =
            build.Value(EBranch::SegmentsLength) * DivideOrZero(fLength, build.m_fSizeScalar) * c_fSegmentsPerLength;
    }
    const int nCount = TruncateToInt(fCount * build.LodCurve(EBranch::LodLengthSegments) * fMultiplier);
    // CutAtFork needs a cross-section before the fork and, on an arm, one after it, so a forked
    // branch gets at least two segments.
    return std::max(nCount, build.m_sShape.m_bForked ? 2 : 1);
}

int GetWeldSegments(const SBranchBuild& build)
{
    // Node edits are not clamped; a count beyond this could not be skinned anyway.
    return std::min<int>(build.Edit(EBranch::SegmentsWeld).GetInt(), c_nMaxSkinVertices);
}

void LayOutWeld(const SBranchBuild& build, CSegmentLayout& layout)
{
    const SSpineShape& shape = build.m_sShape;
    const int nSegments = GetWeldSegments(build);
    // Leaving here keeps the weld count of 1 that BuildCrossSections has set. The negated
    // comparisons also turn away NaN.
    if (!shape.m_bWelded || nSegments <= 0 || !(shape.m_fWeldDistance > 0.0f) || !(shape.m_fSpineLength > 0.0f))
        return;

    // Shares of the spine: a weld of 5 on a spine of 50 ends at 0.1, with a margin of 0.015.
    const float fEnd = std::min(1.0f, shape.m_fWeldDistance / shape.m_fSpineLength);
    const float fMargin = c_fWeldMargin * shape.m_fWeldDistance / shape.m_fSpineLength;
    // A growing branch whose style is not Classic gets no weld rings here and records the
    // requested count.
    int nMade = nSegments;
    if (build.m_cNode.GetChoiceAs<EWeldStyle>(EBranch::WeldStyle) == EWeldStyle::Classic)
        nMade = layout.AddClassicWeld(fEnd, fMargin, nSegments);
    else if (!build.IsGrowing())
        nMade = layout.AddGrowthFriendlyWeld(fEnd, fMargin, nSegments);
    if (nMade != c_nNone)
        build.m_sLod.m_nWeldSegments = nMade;
}

// The arms need room to part before their next ring: the more, the thicker the branch.
void LayOutFork(const SBranchBuild& build, CSegmentLayout& layout)
{
    const SSpineShape& shape = build.m_sShape;
    const float fSpot = DivideOrZero(static_cast<float>(shape.m_nForkIndex),
                                     static_cast<float>(build.m_cNode.GetGrownSpine(c_nMainPart).size()));
    const float fRadius = std::max(0.0f, build.Edit(EBranch::Radius).EvaluateCurve(fSpot) * shape.m_fRadius);
    // ComputeForkAxis later uses this radius to place its point beyond the fork.
    build.m_sLod.m_fLodForkRadius = fRadius;

    const float fCosine = std::min(shape.m_afForkCosines[1], shape.m_afForkCosines[2]);
    // A ForkDistance of 1 and a cosine of 0.5 give 1 + 1 - 1 = 1 diameter; with a radius of 2 on a
    // spine of 40, the gap is 1 * 2 * 2 / 40 = 0.1 of the spine.
    const float fDiameters = build.Value(EBranch::ForkDistance) + 1.0f - std::abs(std::sin(c_fPi * fCosine));
    const float fGap = std::abs(DivideOrZero(fDiameters * 2.0f * fRadius, shape.m_fSpineLength));
    layout.AddFork(fSpot, fGap, shape.m_bWelded ? GetWeldSegments(build) : 1);
}

void LayOutEnd(const SBranchBuild& build, int nPart, CSegmentLayout& layout)
{
    SSpineBreak& sBreak = build.m_sShape.m_asBreaks[nPart];
    if (sBreak.m_bBroken)
        layout.Break(sBreak.m_fSpot, nPart != c_nMainPart);

    const float fStop = build.m_sShape.m_afStopPercent[nPart];
    if (fStop == -1.0f || !(fStop < layout.GetBoundaries().back()))
        return;
    // The branch stops before it reaches the break, so it counts as unbroken. The spot itself
    // stays, because BuildPart compares the stop with it again.
    if (sBreak.m_fSpot > fStop)
        sBreak.m_bBroken = false;
    layout.Stop(fStop);
}

// Answers the share of the spine that the fronds are meant to cover.
float LayOutFronds(const SBranchBuild& build, CSegmentLayout& layout)
{
    const SSpineShape& shape = build.m_sShape;
    if (!build.IsOn(EBranch::HasFrond))
        return 0.0f;

    float fStart = build.Value(EBranch::FrondStart);
    float fEnd = build.Value(EBranch::FrondEnd);
    bool bOnArms = shape.m_bForked && build.IsOn(EBranch::ForkAdjustFrondStart);
    // A mesh cannot be bent through a fork.
    if (!bOnArms && build.Edit(EBranch::FrondMaterial).GetInheritedChoice() != 0 && fStart <= shape.m_fForkPercent)
    {
        fStart = 0.0f;
        bOnArms = true;
    }
    if (!(fEnd > fStart))
        return 0.0f;

    if (build.IsOn(EBranch::HasBranch) && build.IsOn(EBranch::WeldEnabled))
        fStart = std::max(fStart, DivideOrZero(shape.m_fWeldDistance, shape.m_fSpineLength));
    // Decided after the weld has moved the start: one that was pushed off zero no longer counts as
    // lying right behind the fork.
    const bool bStartAfterFork = bOnArms && fStart == 0.0f;
    if (bOnArms)
    {
        fStart = bStartAfterFork ? 0.0f : layout.BeyondFork(fStart);
        fEnd = layout.BeyondFork(fEnd);
    }
    // Node edits can take the start below the spine's.
    layout.AddFrondRange(std::max(fStart, 0.0f), std::max(fEnd, 0.0f), bStartAfterFork, !build.IsGrowing());
    return fEnd - fStart;
}

// ---- Sampling ----

SSpineFrame SampleSpine(const GrownSpine& spine, float fFraction)
{
    const int nLast = static_cast<int>(spine.size()) - 1;
    // The fraction runs over point indices, not over length: 0.25 of 11 points is index 2.5,
    // halfway between points 2 and 3. At 1 both neighbours are the last point and the weight is 0.
    // The spine must not be empty, which BuildPart checks.
    const float fIndex = static_cast<float>(nLast) * Clamp01(fFraction);
    const int nBefore = std::min(static_cast<int>(fIndex), nLast);
    const SSpineFrame& before = spine[nBefore];
    const SSpineFrame& after = spine[std::min(nBefore + 1, nLast)];
    const float fWeight = fIndex - static_cast<float>(nBefore);
    return {Lerp(before.m_vecPosition, after.m_vecPosition, fWeight),
            BlendFrames(before.m_matFrame, after.m_matFrame, fWeight)};
}

void SamplePart(const GrownSpine& spine, const std::vector<float>& vBoundaries, SSpinePart& part)
{
    std::vector<SSpinePoint>& vSamples = part.m_vSamples;
    vSamples.resize(vBoundaries.size());
    // The first ring takes the spine's first point whatever its boundary says. The cast assigns
    // the frame alone and leaves the sample's other fields as they are.
    static_cast<SSpineFrame&>(vSamples[0]) = spine[0];
    for (size_t i = 1; i < vSamples.size(); ++i)
    {
        static_cast<SSpineFrame&>(vSamples[i]) = SampleSpine(spine, vBoundaries[i]);
        // Adds to the length in place, so ResetPart must have zeroed it. The sum is that of the
        // straight pieces between rings, not of the finer spine.
        part.m_fLength += Distance(vSamples[i].m_vecPosition, vSamples[i - 1].m_vecPosition);
        vSamples[i].m_fDistance = part.m_fLength;
    }
}

void SetPercents(std::vector<SSpinePoint>& vSamples, float fLength)
{
    for (SSpinePoint& sample : vSamples)
        sample.m_fPercent = DivideOrZero(sample.m_fDistance, fLength);
}

// The rings stand square to the polyline that joins them, not to the finer spine that it was taken from.
void TurnFramesAlongPolyline(std::vector<SSpinePoint>& vSamples)
{
    const size_t uiLast = vSamples.size() - 1;
    for (size_t i = 0; i <= uiLast; ++i)
    {
        // An inner ring faces from the neighbour before it to the one after; the two ends use
        // their single segment. The max comes before the subtraction because size_t would wrap
        // below zero.
        const RylVector3& vecFrom = vSamples[std::max<size_t>(i, 1) - 1].m_vecPosition;
        const RylVector3& vecTo = vSamples[std::min(i + 1, uiLast)].m_vecPosition;
        RylMatrix3& matFrame = vSamples[i].m_matFrame;
        matFrame = matFrame * RotationToward(matFrame.Row(2), vecTo - vecFrom, 1.0f);
    }
}

// ---- The parts of a fork ----

// The part keeps the cross-sections nFirst to nLast. Where it has only a piece of the frond range, the fronds keep the
// length of the whole, so that they run on across the fork.
void SetFrondRange(SSpinePart& part, const CSegmentLayout& layout, int nFirst, int nLast, float fIntendedLength)
{
    // Indices and distances refer to the uncut samples, so this must run before CutAtFork drops
    // any. With the fork at 8 and fronds from 5 to 15, the main part gets 5 to 8 and the intended
    // length; an arm gets 0 to 7, with a length measured from sample 5 to sample 15.
    const int nStart = layout.GetFrondStart();
    const int nEnd = layout.GetFrondEnd();
    const bool bEndsAtFork = nLast < static_cast<int>(part.m_vSamples.size()) - 1;
    if (nStart == c_nNone || (bEndsAtFork && nStart >= nLast) || (nEnd != c_nNone && nEnd < nFirst))
        return;

    const bool bEndsHere = nEnd != c_nNone && nEnd <= nLast;
    part.m_nFrondStartSample = std::max(0, nStart - nFirst);
    part.m_nFrondEndSample = (bEndsHere ? nEnd : nLast) - nFirst;
    part.m_fFrondStartDistance = part.m_vSamples[nStart].m_fDistance;
    part.m_fFrondLength = bEndsHere ? part.m_vSamples[nEnd].m_fDistance - part.m_fFrondStartDistance : fIntendedLength;
}

// Every part is laid out from the foot of the branch; the main part keeps what lies before the fork, an arm the rest.
bool CutAtFork(const SBranchBuild& build, int nPart, const CSegmentLayout& layout, float fFrondLength)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    std::vector<SSpinePoint>& vSamples = part.m_vSamples;
    const int nLast = static_cast<int>(vSamples.size()) - 1;
    const int nFork = layout.GetFork();
    if (!build.m_sShape.m_bForked)
    {
        SetFrondRange(part, layout, 0, nLast, fFrondLength);
        return true;
    }
    // Both sides keep the fork ring, so the main part needs a segment before it, and an arm one
    // after it as well.
    if (nFork < 1 || nFork > (nPart == c_nMainPart ? nLast : nLast - 1))
        return false;

    if (nPart == c_nMainPart)
    {
        SetFrondRange(part, layout, 0, nFork, fFrondLength);
        vSamples.resize(nFork + 1);
        part.m_fLength = vSamples.back().m_fDistance;
    }
    else
    {
        SetFrondRange(part, layout, nFork, nLast, fFrondLength);
        vSamples.erase(vSamples.begin(), vSamples.begin() + nFork);
        // The part's length is rebased, but its samples keep distances and percents counted from
        // the foot. With 20 in all and the fork at 12, the arm is 8 long and its first sample
        // stays at 12.
        part.m_fLength -= vSamples[0].m_fDistance;
        // This frame was turned between the samples before and after the fork; the arm's first
        // ring takes the direction of its second instead.
        vSamples[0].m_matFrame = vSamples[1].m_matFrame;
    }
    return true;
}

void ResetPart(SSpinePart& part)
{
    // Clearing keeps the vectors' memory for the next build. The part's skin is left as it is.
    part.m_vSamples.clear();
    part.m_vGrowthSamples.clear();
    part.m_sAnchor = {};
    part.m_fLength = part.m_fGrownLength = 0.0f;
    part.m_nFrondStartSample = part.m_nFrondEndSample = c_nNone;
    part.m_fFrondStartDistance = part.m_fFrondLength = 0.0f;
}

// False when the part is too short to be one.
bool BuildPart(const SBranchBuild& build, int nPart)
{
    const SSpineShape& shape = build.m_sShape;
    const GrownSpine& spine = build.m_cNode.GetGrownSpine(nPart);
    if (spine.empty())
        return false;

    // Kept per thread to reuse its memory, hence the clear. The layout edits it in place, and
    // SamplePart then reads the result.
    thread_local std::vector<float> vBoundaries;
    vBoundaries.clear();
    build.Edit(EBranch::SegmentsLength).ComputeDistribution(GetSegmentCount(build), vBoundaries);
    CSegmentLayout layout(vBoundaries);
    LayOutWeld(build, layout);
    if (shape.m_bForked)
        LayOutFork(build, layout);
    LayOutEnd(build, nPart, layout);
    const float fFrondShare = LayOutFronds(build, layout);

    SSpinePart& part = build.m_sLod.Part(nPart);
    SamplePart(spine, vBoundaries, part);
    // The box is taken from the first level alone, for which BuildCrossSections has just emptied
    // it.
    if (build.m_sStep.m_nLod == 0)
    {
        for (const SSpinePoint& sample : part.m_vSamples)
            build.m_cNode.GetGeometryBox().Grow(sample.m_vecPosition);
    }

    // What is left of a broken branch keeps the taper of the whole.
    const SSpineBreak& sBreak = shape.m_asBreaks[nPart];
    // A spine of 40 broken at 30 gives its last ring about 0.75; unbroken, the last ring gets 1.
    // This comes before the cut, so an arm's percents run on from the fork.
    SetPercents(part.m_vSamples, sBreak.m_bBroken ? shape.m_fSpineLength : part.m_fLength);
    TurnFramesAlongPolyline(part.m_vSamples);
    if (!CutAtFork(build, nPart, layout, fFrondShare * shape.m_fSpineLength))
        return false;

    part.m_fGrownLength = part.m_fLength;
    const float fStop = shape.m_afStopPercent[nPart];
    // When the branch stops short of its break, the last ring that is left counts as 1.
    if (fStop >= 0.0f && fStop < sBreak.m_fSpot)
        SetPercents(part.m_vSamples, part.m_vSamples.back().m_fDistance);
    return true;
}

RylVector3 GetFirstSegment(const SSpinePart& part)
{
    // Needs two samples, which CutAtFork has made sure of for an arm.
    return part.m_vSamples[1].m_vecPosition - part.m_vSamples[0].m_vecPosition;
}

// ---- Wind ----

void ComputeWindValues(const SBranchBuild& build)
{
    CSpineNode& node = build.m_cNode;
    const SNodeWindData parent = GetParentWindData(node);
    if (!build.IsOn(EBranch::WindApply) || parent.m_nLevel >= c_nDeepestWindLevel ||
        build.IsOn(EBranch::LeafStyleFronds))
    {
        node.SetWindLevel(parent.m_nLevel);
        for (const auto& pPart : node.GetParts(build.m_sLod))
            InheritWindData(parent, pPart->m_vSamples);
        return;
    }

    // Every level of detail sways in the direction of the first.
    const COffsetProperty& weight = build.Edit(EBranch::WindWeight);
    const float fRotation = build.Value(EBranch::WindRotation);
    // Reads the first level's main part, so that level must be built before the others.
    const SNodeWindData own =
        ComputeOwnWindData(parent, node.GetLods()[0].Part(c_nMainPart).m_vSamples, weight.GetFloat(), fRotation);
    node.SetWindLevel(own.m_nLevel);
    for (const auto& pPart : node.GetParts(build.m_sLod))
        ApplyOwnWindData(own, weight, fRotation, pPart->m_vSamples);
}
} // namespace

// Empties the parts first, so that a branch without a fork keeps no arms from an earlier build. A
// part that fails is emptied again and clears the fork flag, which leaves the fork direction at
// zero. The direction comes from the arms' first segments before growth is applied, and wind is
// worked out last.
void BuildCrossSections(CSpineNode& node, SSpineLod& lod, const SLodStep& step)
{
    const SBranchBuild build(node, lod, step);
    if (step.m_nLod == 0)
        node.GetGeometryBox() = {};
    lod.m_nWeldSegments = 1;
    lod.m_fLodForkRadius = 0.0f;
    lod.m_vecForkDirection = {};
    for (const auto& pPart : lod.m_apParts)
    {
        if (pPart)
            ResetPart(*pPart);
    }

    for (int nPart = 0; nPart < build.m_sShape.GetPartCount(); ++nPart)
    {
        if (BuildPart(build, nPart))
            continue;
        ResetPart(lod.Part(nPart));
        build.m_sShape.m_bForked = false;
    }
    // The segments are added at their full length, so the direction leans toward the arm with the
    // longer one.
    if (build.m_sShape.m_bForked)
        lod.m_vecForkDirection =
            Normalized(GetFirstSegment(lod.Part(c_nLeftArm)) + GetFirstSegment(lod.Part(c_nRightArm)));

    ApplyGrowthToCrossSections(build);
    ComputeWindValues(build);
}
