// When a branch starts to grow, and where its children sit while it does.
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// A curve property's value for a child at t, before its variance.
float GetMeanAt(const CSplineProperty& curve, float t)
{
    // A property without a parent spline counts as 1 all along the parent. With a spline value of
    // 0.5 at t and a current value of 40 the mean is 20.
    const RylBezierSpline* pParent = curve.GetParentSpline();
    return (pParent ? pParent->Evaluate(t) : 1.0f) * curve.GetCurveValue();
}

float GetHighestAt(const CSplineProperty& curve, float t)
{
    // The variance may be negative, so its size is what counts.
    return GetMeanAt(curve, t) + std::abs(curve.GetVariance());
}

float GetFrameAt(const SFrameRange& range, float fFraction)
{
    return Lerp(static_cast<float>(range.m_nFirst), static_cast<float>(range.m_nLast), fFraction);
}

int AddFrames(int nFrame, float fFrames)
{
    // The frames to add are cut to whole ones first, so 7.9 adds 7. The sum is formed in double,
    // where it can't overflow an int.
    return TruncateToInt(static_cast<double>(nFrame) + TruncateToInt(fFrames));
}

// Finds the frame by the chosen sync first and then shifts it by the growth offset. Parent uses
// the timing setting as the place along the parent, InPlace the child's own place, and Siblings
// spreads the timing over the frame range of the parent's generator.
int FindStartFrame(const CSpineNode& node, const CNode& parent, float fPercent)
{
    constexpr float c_fUnitsPerOffset = 5.0f;
    const float fTiming = Clamp01(node.Edit(EBranch::GrowthStartPercent).GetFloat());
    int nStart = 0;
    switch (node.GetChoiceAs<EGrowthSync>(EBranch::GrowthSyncWith))
    {
    case EGrowthSync::Parent:
        nStart = parent.ComputeGrowthStartFrame(fTiming);
        break;
    case EGrowthSync::Siblings:
        nStart = TruncateToInt(GetFrameAt(parent.GetGenerator()->GetLevelRange(), fTiming) + 0.5f);
        break;
    case EGrowthSync::ParentStartAndEnd:
        // Returns at once, so neither the offset nor the speed affects this choice.
        return parent.GetGrowthStartFrame();
    case EGrowthSync::InPlace:
        nStart = parent.ComputeGrowthStartFrame(fPercent);
        break;
    }

    const float fSpeed =
        node.Edit(EBranch::GrowthSpeedScale).GetFloat() * node.GetTreeModel()->m_sTimelineData.m_fBranchRate;
    // Written as a negated comparison so that NaN is caught along with zero and negative speeds.
    // The offset is then ignored, as it would be divided by the speed.
    if (!(fSpeed > 0.0f))
        return nStart;
    // An offset of 3 at speed 2 gives 3 * 5 / 2 + 0.5 = 8 frames, so a start of 10 becomes 18. A
    // negative offset can't move the start before frame 0.
    return std::max(AddFrames(nStart, node.Edit(EBranch::GrowthOffset).GetFloat() * c_fUnitsPerOffset / fSpeed + 0.5f),
                    0);
}
} // namespace

void CSpineNode::ApplyGrowth(float fPercent)
{
    const STimelineData& timeline = GetTreeModel()->m_sTimelineData;
    // Cleared before the early return, so a branch that is no longer animated, or has no parent,
    // keeps no growth from an earlier call.
    m_sGrowth = {};
    m_sGrowth.m_bAnimated = timeline.m_bGrowth;
    m_nGrowthStartFrame = 0;
    const CNode* pParent = GetParentNode();
    if (!m_sGrowth.m_bAnimated || !pParent)
        return;

    m_nGrowthStartFrame = FindStartFrame(*this, *pParent, fPercent);
    // The timeline frame is unsigned, so the difference is taken in 64 bits and held at 0 before
    // the start: frame 50 with start 42 gives 8, frame 30 gives 0.
    m_sGrowth.m_uiFramesElapsed =
        static_cast<unsigned>(std::max<int64_t>(int64_t{timeline.m_uiTimelineFrame} - m_nGrowthStartFrame, 0));
    if (GetChoiceAs<EGrowthSync>(EBranch::GrowthSyncWith) == EGrowthSync::InPlace)
        return;

    // The current start goes in as well as out: the parent blends its own frame with this one and
    // leaves position and frame alone if it finds no place on its spine.
    SGrowthPlacement placement{m_vecStartPos, m_matStart, {}};
    m_fEffectiveStartPercent = pParent->GetGrowthPlacement(fPercent, GetRotationOffset() + m_fAngleStartPercent,
                                                           Edit(EBranch::GrowthSmoothing).GetFloat(), placement);
    m_vecStartPos = placement.m_vecPosition;
    m_matStart = placement.m_matFrame;
    m_sGrowth.m_vecOffset = placement.m_vecOffset;
}

// Tells a child when growth reaches its place. It uses this branch's own start frame, growth state
// and finished length, so ApplyGrowth and the spine of this branch must come before those of its
// children.
int CSpineNode::ComputeGrowthStartFrame(float fPercent) const
{
    if (m_vLods.empty() || !m_sGrowth.m_bAnimated)
        return 0;

    const COffsetProperty& speed = Edit(EBranch::GrowthSpeedScale);
    const float fSpeed = speed.GetFloat() * GetTreeModel()->m_sTimelineData.m_fBranchRate;
    // With no speed there is no arrival time, so a marker is returned instead of a frame, which
    // also avoids the division by zero.
    if (fSpeed == 0.0f)
        return c_nGrowthFrameNotSet;
    // If FindX gives 0.5 on a branch of length 100 at speed 2, the child starts 25 frames after
    // this branch.
    return AddFrames(m_nGrowthStartFrame, speed.FindX(fPercent) * m_vLods.front().Part(c_nMainPart).m_fLength / fSpeed);
}

float CSpineNode::GetGrowthPlacement(float fPercent, float fTurn, float fSmoothing, SGrowthPlacement& placement) const
{
    placement.m_vecOffset = {};
    if (m_vLods.empty())
        return fPercent;

    // Children ride along with the growing tip: on a half-grown branch a child at 0.8 sits at 0.4.
    // The search runs over the uncut samples because this ratio refers to the full length.
    const float fReached = GetGrowthLengthRatio() * fPercent;
    // Unlike the other searches along a spine, this one allows no tolerance.
    const auto segment =
        FindSpineSegment(m_vLods.front().Part(c_nMainPart).GetUncutSamples(), fReached, /*fTolerance=*/0.0f);
    if (!segment)
        return fPercent;

    RylMatrix3 matReached = segment->GetFrame();
    // The turn is given in full turns, so 0.25 is 90 degrees.
    matReached.RotateAxisAngle(c_vecUnitZ, fTurn * 360.0f);
    matReached.Orthonormalize();
    placement.m_vecPosition = segment->Interpolate(&SSpinePoint::m_vecPosition);
    placement.m_vecOffset = segment->Interpolate(&SSpinePoint::m_vecGrowthVector);
    // Blends from the frame reached now towards the one the caller passed in. A blend of two
    // frames is in general no longer orthonormal, hence the step after it.
    placement.m_matFrame = LerpFrame(matReached, placement.m_matFrame, fSmoothing);
    placement.m_matFrame.Orthonormalize();
    return fReached;
}

float CSpineNode::GetGrowthLengthRatio() const
{
    if (!m_sGrowth.m_bAnimated || m_vLods.empty())
        return 1.0f;
    const SSpinePart& part = m_vLods.front().Part(c_nMainPart);
    // A part without length counts as fully grown, which avoids dividing by zero.
    return part.m_fLength > 0.0f ? part.m_fGrownLength / part.m_fLength : 1.0f;
}

// Estimates the first and last frame in which branches of this generator grow by sampling its
// curves, without looking at any node. It builds on the range of an ancestor, so that one must be
// up to date.
SFrameRange CSpineNode::GetLevelRange(const PropertyList& vProperties, const CGenerator& generator) const
{
    constexpr int c_nSteps = 999;
    const CTreeModel& model = *generator.GetTreeModel();
    std::vector<CGenerator*> vAncestors;
    model.GetAncestorGenerators(&generator, vAncestors);
    if (vAncestors.empty())
        return {};

    const SFrameRange& parentRange = vAncestors.front()->GetLevelRange();
    const CSplineProperty& start = CurveOf(vProperties, EBranch::GrowthStartPercent);
    const CSplineProperty& length = CurveOf(vProperties, EBranch::Length);
    const CSplineProperty& speed = CurveOf(vProperties, EBranch::GrowthSpeedScale);

    // Starts inverted, so the first step sets both ends.
    SFrameRange range{INT_MAX, INT_MIN};
    for (int i = 0; i <= c_nSteps; ++i)
    {
        const float t = static_cast<float>(i) / c_nSteps;
        const int nEarliest =
            TruncateToInt(GetFrameAt(parentRange, GetMeanAt(start, t) - std::abs(start.GetVariance())));
        const int nLatest = TruncateToInt(GetFrameAt(parentRange, GetHighestAt(start, t)));
        const float fSpeed = model.m_sTimelineData.m_fBranchRate * GetHighestAt(speed, t);
        range.m_nFirst = std::min(range.m_nFirst, nEarliest);
        // The end is the latest start plus the longest length over the highest speed: a length of
        // 100 with a variance of 20 at speed 2 adds 60 frames. A speed of 0 or less adds none.
        range.m_nLast =
            std::max(range.m_nLast, AddFrames(nLatest, fSpeed > 0.0f ? GetHighestAt(length, t) / fSpeed : 0.0f));
    }
    return range;
}

// Takes out whatever would make the geometry jump from one frame to the next.
void CSpineNode::ResetTimelineProperties(const PropertyList& vProperties) const
{
    using enum EBranch;
    for (const EBranch eRecord : {ForkChance, Alignment, Jaggedness, SegmentsOptimization})
        SetValueAndVariance(CurveOf(vProperties, eRecord), 0.0f, 0.0f);

    SetValueAndVariance(CurveOf(vProperties, LodBranchVolumeThreshold), 1.0f, 0.0f);
    CurveOf(vProperties, LodOptimization).SetCurveValue(0.0f);
    CurveOf(vProperties, LodOptimization).SetProfilePreset(ECurvePreset::Min);
    CurveOf(vProperties, SegmentsLength).SetParentPreset(ECurvePreset::Max);
    for (const EBranch eRecord : {LodBranchVolumeThreshold, SegmentsRadial, BaseVTile})
        CurveOf(vProperties, eRecord).SetProfilePreset(ECurvePreset::Max);

    PropertyOf(vProperties, RadiusStyle)->SetInt(static_cast<int>(EMeasureStyle::Relative));
    // This choice also reaches the property bar, where DecideByChoice hides WeldDistance under
    // GrowthFriendly.
    PropertyOf(vProperties, WeldStyle)->SetInt(static_cast<int>(EWeldStyle::GrowthFriendly));
}
