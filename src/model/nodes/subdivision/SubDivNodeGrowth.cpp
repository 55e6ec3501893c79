// Grows the spine of a subdivision branch, from its properties or along a drawing.
#include "model/nodes/shared/HandDrawnCurve.h"
#include "model/nodes/shared/SpineStepper.h"
#include "model/nodes/subdivision/SubDivNode.h"

namespace
{
float GetFraction(size_t uiSample, const GrownSpine& vSpine)
{
    // The fraction runs from 0 at the first sample to 1 at the last, so sample 1 of 5 is at 0.25.
    // It needs at least two samples, as one alone would give 0 / 0.
    return static_cast<float>(uiSample) / static_cast<float>(vSpine.size() - 1);
}
} // namespace

int CSubDivNode::GetSampleCount() const
{
    constexpr int c_nMostSamples = 100000;
    // The lower bound keeps the step length finite, which divides by the count less one. The upper
    // bound limits the work of a single spine.
    return Clamp(Edit(ESubDiv::Accuracy).GetInt(), 2, c_nMostSamples);
}

// Before the node's own size scalar.
float CSubDivNode::ComputeSpineLength() const
{
    if (!IsRelative(ESubDiv::LengthStyle))
        return std::abs(Value(ESubDiv::Length));
    const CNode& parent = *GetParentNode();
    const float fLength = std::max(parent.GetLength() * std::abs(Value(ESubDiv::LengthPercent)), 0.0f);
    // The parent's size scalar is divided out so that it does not compound with this node's own,
    // which the caller multiplies in. A parent of length 20 and scalar 2 with a share of 0.5 gives
    // 5, and an own scalar of 2 makes that 10. A parent scalar of 0 gives no length, hence no
    // branch.
    return parent.GetSizeScalar() != 0.0f ? fLength / parent.GetSizeScalar() : 0.0f;
}

// The frequency is a parameter because the two spines scale it differently: the procedural one
// passes its fourth power, the drawn one the plain value.
CPerturbance CSubDivNode::MakePerturbance(float fJinkFrequency) const
{
    return CPerturbance({.m_uiSeed = GetNodeSeed(ESubDiv::PerturbanceSeed),
                         .m_bEnabled = Edit(ESubDiv::Perturbance).GetBool(),
                         .m_cDisturbance = Edit(ESubDiv::Disturbance),
                         .m_cJinkAmount = Edit(ESubDiv::JinkAmount),
                         .m_cJinkFrequency = Edit(ESubDiv::JinkFrequency),
                         .m_fJinkFrequency = fJinkFrequency});
}

// It is added at every sample, so a profile that rises rolls ever faster.
void CSubDivNode::RollFrame(RylMatrix3& matFrame, float fPercent) const
{
    const COffsetProperty& roll = Edit(ESubDiv::Roll);
    // The curve's start value is taken off because BeginGrowth has already rolled a procedural
    // spine by it. With a roll of 0.5 and a curve that goes from 0.2 to 0.6, the sample at 0.6
    // turns by 0.4 * 0.5 * 180 = 36 degrees.
    if (roll.GetFloat() != 0.0f)
        matFrame.RotateZ((roll.EvaluateCurve(fPercent) - roll.EvaluateCurve(0.0f)) * roll.GetFloat() * 180.0f);
}

// A branch that leans along a subdivision parent starts clear of the parent's surface.
SGrowthState CSubDivNode::BeginGrowth() const
{
    SGrowthState growth{m_vecStartPos, m_matStart, m_vecStartPos, GetHandDrawnFrame() * m_matStart};
    // The shift is nothing at 90 degrees and the full start radius at 0 or 180. At 60 degrees a
    // radius of 2 shifts the start by 1.
    if (HasSubDivParent())
        growth.m_vecPosition +=
            Normalized(m_matStart.Row(1)) * (std::abs(std::cos(DegToRad(GetStartAngle()))) * m_fStartRadius);
    growth.m_matFrame.RotateZ(Value(ESubDiv::Roll) * 180.0f * Edit(ESubDiv::Roll).EvaluateCurve(0.0f));
    // This direction is kept for the whole growth: the sink moves the start back along it, and
    // every later sample passes it to the forces, scaled by Return. It must be set before both.
    growth.m_vecReference = growth.m_matFrame.Row(2);
    growth.m_vecPosition -= GetEffectiveSink() * growth.m_vecReference;
    return growth;
}

bool CSubDivNode::GrowProceduralSpine()
{
    m_fLength = GetSizeScalar() * ComputeSpineLength();
    // On false, Compute invalidates the spine, which also gives the parent back the faces that the
    // join had cut away.
    if (m_fLength == 0.0f || !std::isfinite(m_fLength))
        return false;

    m_vSpinePoints.resize(GetSampleCount());
    const float fStep = m_fLength / static_cast<float>(m_vSpinePoints.size() - 1);
    const auto ValueAt = [&](ESubDiv eRecord, float x) { return Value(eRecord) * Edit(eRecord).EvaluateCurve(x); };
    SGrowthState growth = BeginGrowth();
    CActingForces forces(m_vForceProperties);

    // Jinks are rare, and a tenth of the length apart.
    CPerturbance perturbance = MakePerturbance(Square(Square(Value(ESubDiv::JinkFrequency))));
    // The gap is counted in samples. With 106 samples a tenth of the length is 10.5 steps, plus 1
    // and truncated gives 11, so the next jink comes 12 samples on at the earliest. As the last
    // jink starts out at 0, the foot is spared in the same way.
    const size_t uiJinkGap = TruncateToInt(m_fLength * 0.1f / fStep + 1.0f);
    size_t uiLastJink = 0;

    for (size_t k = 0; k < m_vSpinePoints.size(); ++k)
    {
        const float x = GetFraction(k, m_vSpinePoints);
        // A jink is drawn at every sample, even where the gap then rejects it, so the number of
        // draws does not depend on the gap.
        const float fDrawnJink = perturbance.DrawJink(x);
        const float fJink = k > uiLastJink + uiJinkGap ? fDrawnJink : 0.0f;
        if (fJink != 0.0f)
            uiLastJink = k;

        // The direction is taken before the forces bend the frame, since the collision needs both
        // the incoming and the outgoing one.
        const RylVector3 vecIncoming = growth.m_matFrame.Row(2);
        forces.Bend(growth, x, growth.m_vecReference * ValueAt(ESubDiv::Return, x));
        RollFrame(growth.m_matFrame, x);
        // The sample is stored after bending and rolling but before the disturbance, which
        // therefore shows only in the position of the next sample.
        m_vSpinePoints[k] = {growth.m_vecPosition, growth.m_matFrame};
        perturbance.Disturb(growth.m_matFrame, x, fJink);

        if (!forces.IsEmpty())
        {
            const SGrowthStep step{.m_vecIncoming = vecIncoming,
                                   .m_vecPosition = growth.m_vecPosition,
                                   .m_vecDirection = growth.m_matFrame.Row(2),
                                   .m_fLength = fStep,
                                   .m_fRadius = ValueAt(ESubDiv::CollisionRadiusScale, x) * GetGrownRadius(x),
                                   .m_fStopRadius = GetGrownRadius(1.0f),
                                   .m_fGrownLength = static_cast<float>(k) * fStep};
            const SCollisionOutcome outcome = forces.Collide(step, growth.m_matFrame);
            // The samples stored so far are left in place here; Compute clears them when it
            // invalidates the spine.
            if (outcome.m_bDestroyed)
                return false;
            // This kind cannot be broken off or stopped short. A pruned branch grows on, free of all forces.
            if (outcome.m_bPruned)
                forces = CActingForces({});
        }
        growth.m_vecPosition += growth.m_matFrame.Row(2) * fStep;
    }
    return true;
}

// The spine repeats the turns of the curve rather than its points, so that chance and forces bend all that follows.
bool CSubDivNode::BuildHandDrawnSpine()
{
    SHandDrawnCurve* pCurve = TraceHandDrawnCurve(GetSampleCount());
    if (!pCurve)
        return false;

    const std::vector<RylMatrix3> vTurns = pCurve->ComputeRelativeFrames(*this);
    const std::vector<RylVector3>& vPoints = pCurve->m_vCurvePoints;
    const RylMatrix3& matFirst = pCurve->m_matStartFrame;
    m_fLength = pCurve->m_fLength;
    m_vSpinePoints.resize(vPoints.size());

    // BeginGrowth is not used here: a drawn spine starts exactly at the start position, with no
    // sink, no shift clear of the parent and no initial roll.
    SGrowthState growth{m_vecStartPos, matFirst, m_vecStartPos, matFirst, matFirst.Row(2)};
    const CActingForces forces(m_vForceProperties);
    CPerturbance perturbance = MakePerturbance(Value(ESubDiv::JinkFrequency));
    for (size_t k = 0; k < vPoints.size(); ++k)
    {
        const float x = GetFraction(k, m_vSpinePoints);
        const float fJink = perturbance.DrawJink(x);
        forces.Bend(growth, x);
        m_vSpinePoints[k] = {growth.m_vecPosition, growth.m_matFrame};

        perturbance.Disturb(growth.m_matFrame, x, fJink);
        // The turn multiplies a frame that already holds the bends and disturbances so far, so it
        // is relative to them and the drawn shape swings along. There must be one turn for each
        // point.
        growth.m_matFrame = vTurns[k] * growth.m_matFrame;
        // The spacing comes from the drawing, so each segment keeps its drawn length however its
        // direction has changed. The last point has no successor to measure.
        if (k + 1 < vPoints.size())
            growth.m_vecPosition += growth.m_matFrame.Row(2) * Distance(vPoints[k + 1], vPoints[k]);
    }

    // Frames are fitted only once all positions are known, and the roll is applied during that
    // fit, so it does not steer the growth as it does in the procedural spine.
    FitFramesToPositions(m_vSpinePoints,
                         [&](size_t k, RylMatrix3& matFrame) { RollFrame(matFrame, GetFraction(k, m_vSpinePoints)); });
    return true;
}
