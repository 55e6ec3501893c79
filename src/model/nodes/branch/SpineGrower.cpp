/*
 * Walks a branch's spine sample by sample and writes positions and frames into the node's spine
 * points, and length, radii, stops, fork and breaks into the node's shape. The constructor sets
 * the start position and the radii; after it, either GrowSpine or GrowHandDrawnSpine runs. In
 * both, m_sState carries position and frame from one sample to the next while forces bend it,
 * perturbance disturbs it and collisions may stop, prune or remove it. Procedural growth settles
 * the fork, length and start frames first, grows the main part before the arms that copy it, and
 * only then decides which fork and breaks remain.
 */
#include "model/nodes/branch/SpineGrower.h"

#include "framework/properties/EditChoices.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/HandDrawnData.h"
#include "model/nodes/shared/HandDrawnCurve.h"
#include "model/nodes/shared/SpineMath.h"

namespace
{
// At or below this angle between a frame's x axis and the vertical, alignment is skipped as
// already reached.
constexpr float c_fSmallestTilt = 0.001f; // degrees

CPerturbance MakePerturbance(const CSpineNode& node)
{
    return CPerturbance({.m_uiSeed = node.GetNodeSeed(EBranch::DisturbanceSeed),
                         .m_bEnabled = node.Edit(EBranch::Perturbance).GetBool(),
                         .m_cDisturbance = node.Edit(EBranch::Disturbance),
                         .m_cJinkAmount = node.Edit(EBranch::JinkAmount),
                         .m_cJinkFrequency = node.Edit(EBranch::JinkFrequency),
                         .m_fJinkFrequency = node.Edit(EBranch::JinkFrequency).GetFloat()});
}

// Only the node's edit of such a switch counts; left at "Generated", chance decides.
bool DecideByEditOrChance(const COffsetProperty& edit, float fChance, CRandomStream& cStream)
{
    // The stream advances only when chance decides, so a fixed choice shifts all later draws from
    // the same stream by one.
    const int nChoice = edit.GetOffsetInt();
    return nChoice == EditChoice::c_nGenerated ? cStream.Draw() < fChance : nChoice == EditChoice::c_nTrue;
}

// The roll about a frame's direction that leads from its x axis back to the one that the branch had before it was
// drawn.
float ComputeHandDrawnRoll(const RylMatrix3& matFrame, const RylVector3& vecReference)
{
    // The angle between two vectors has no sign, so the cross product supplies it. With x axis
    // (1,0,0) and direction (0,0,1), a reference of (0,1,0) gives 90 and one of (0,-1,0) gives
    // -90.
    const float fAngle = AngleBetweenVectors(vecReference, matFrame.Row(0));
    return AngleBetweenVectors(Cross(matFrame.Row(0), vecReference), matFrame.Row(2)) > 90.0f ? -fAngle : fAngle;
}
} // namespace

int GetSpineSampleCount(const CSpineNode& node)
{
    constexpr int c_nMostSamples = 100000;
    // Two samples are the least that work, because GetFraction and the step length divide by the
    // count minus one.
    return Clamp(node.Edit(EBranch::SegmentsAccuracy).GetInt(), 2, c_nMostSamples);
}

// Members are initialised in the order of their declaration. m_fStartRoll calls Profile, which
// reads m_cNode, so the node reference must stay declared ahead of it.
CSpineGrower::CSpineGrower(CSpineNode& node)
    : m_cNode(node), m_sShape(node.GetShape()), m_cPerturbance(MakePerturbance(node)),
      m_cForces(node.GetForceProperties()), m_cForkStream(node.GetNodeSeed(EBranch::ForkSeed)),
      m_nSampleCount(GetSpineSampleCount(node)), m_fStartRoll(Profile(EBranch::Roll, 0.0f))
{
    m_sState.m_vecStartPos = node.GetStartPosition();
    ComputeRadius();
}

// ---- What both ways of growing use ----

float CSpineGrower::GetRadiusAt(float x, float fStartRadius) const
{
    // A profile that dips below zero gives a radius of zero, not a negative one.
    return std::max(Profile(EBranch::Radius, x) * fStartRadius, 0.0f);
}

float CSpineGrower::GetFraction(size_t uiSample) const
{
    // Runs from 0 at the first sample to 1 at the last: of 5 samples, sample 1 lies at 0.25.
    return static_cast<float>(uiSample) / static_cast<float>(m_nSampleCount - 1);
}

// In degrees. It is added at every sample, so a profile that rises rolls ever faster.
float CSpineGrower::GetRollAt(float x) const
{
    // ComputeStartFrames has already applied the profile's value at 0, so it is subtracted here.
    // With a roll of 0.5 and a profile going from 0.2 to 0.6, this gives 0.4 * 0.5 * 180 = 36
    // degrees.
    return (Profile(EBranch::Roll, x) - m_fStartRoll) * Value(EBranch::Roll) * 180.0f;
}

// Sets two radii: one against the parent as it is now, one against its fully grown shape. GrowPart
// takes the second for an animated branch. A parent radius of -1 means that there is none to
// relate to.
void CSpineGrower::ComputeRadius()
{
    const float fValue = Value(EBranch::Radius);
    const float fParent = m_cNode.GetParentRadius();
    const float fParentBase = m_cNode.GetParentBaseRadius();
    if (fParent != -1.0f && m_cNode.GetChoiceAs<EMeasureStyle>(EBranch::RadiusStyle) == EMeasureStyle::Relative)
    {
        // The parent's radius already holds the size that the node inherits.
        const SCommonProperties* pCommon = m_cNode.GetCommonProperties();
        // Without common properties only the local scalar counts. With an edit of 1, a local
        // scalar of 0.5, a radius value of 0.5 and a parent radius of 2, the radius becomes 1.5 *
        // 0.5 * 2 = 1.5.
        const float fEdit = pCommon ? static_cast<float>(pCommon->m_pSizeScalar->GetFloat()) : 0.0f;
        const float fOwnSize = fEdit + m_cNode.GetLocalSizeScalar();
        m_sShape.m_fRadius = fOwnSize * fValue * fParent;
        m_sShape.m_fBaseRadius = fOwnSize * fParentBase * fValue;
    }
    else
    {
        m_sShape.m_fRadius = m_sShape.m_fBaseRadius = fValue * m_cNode.GetSizeScalar();
    }

    if (m_cNode.Edit(EBranch::ClampRadius).GetBool())
    {
        // Each limit is tested by itself, since a negative parent radius must not pull the
        // branch's own radius below zero.
        if (fParent >= 0.0f)
            m_sShape.m_fRadius = std::min(m_sShape.m_fRadius, fParent);
        if (fParentBase >= 0.0f)
            m_sShape.m_fBaseRadius = std::min(m_sShape.m_fBaseRadius, fParentBase);
    }
    // Comes after the clamping because it scales the final radius; Collide hands it on as the stop
    // radius.
    m_fTipRadius = GetRadiusAt(1.0f, m_sShape.m_fRadius);
}

SCollisionOutcome CSpineGrower::Collide(const RylVector3& vecIncoming, size_t uiSample, float fStep, float fStartRadius)
{
    // With no forces the answer is a default outcome, the same one that a pruned part gets during
    // growth.
    if (m_cForces.IsEmpty())
        return {};

    // The position is still that of the current sample, as callers advance it only after this
    // call. With equal steps of 0.5, sample 4 has a grown length of 2.
    SGrowthStep step;
    step.m_vecIncoming = vecIncoming;
    step.m_vecPosition = m_sState.m_vecPosition;
    step.m_fLength = fStep;
    step.m_fRadius = GetRadiusAt(GetFraction(uiSample), fStartRadius);
    step.m_fStopRadius = m_fTipRadius;
    step.m_fGrownLength = static_cast<float>(uiSample) * fStep;
    return m_cForces.Collide(step, m_sState.m_matFrame);
}

// ---- Procedural growth ----

bool CSpineGrower::GrowSpine()
{
    // The number of parts depends on this, and DecideBreaks later draws from the same stream, so
    // moving the call would change the breaks that a seed yields.
    DecideFork();
    m_sShape.m_fLength = m_sShape.m_fSpineLength = m_cNode.GetSizeScalar() * m_cNode.ComputeLength();
    if (m_sShape.m_fLength == 0.0f || !std::isfinite(m_sShape.m_fLength))
        return false;
    // The spine starts on the parent's axis, and its length counts from the parent's surface.
    if (!m_cNode.GetGrowth().m_bAnimated && m_cNode.GetParentBaseRadius() != -1.0f)
        m_sShape.m_fSpineLength += m_cNode.GetParentBaseRadius() / c_fChildRadiusShare;
    // The samples enclose one interval fewer than their number: a length of 4 over 5 samples gives
    // steps of 1.
    m_fStep = m_sShape.m_fSpineLength / static_cast<float>(m_nSampleCount - 1);

    // Needs the length set above, because an animated branch's start angle depends on the share of
    // it that has grown. PlaceFork in turn reads the weld's state and distance, so it follows
    // UpdateWeldState.
    ComputeStartFrames();
    m_cNode.UpdateWeldState();
    if (m_sShape.m_bForked)
        PlaceFork();
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        if (!GrowPart(nPart))
            return false;
    }
    if (!m_cForces.KeepsNode())
        return false;

    // A fork cancelled here makes DecideBreaks treat the node as a single part. Breaks can cancel
    // the fork as well, so it is measured last and only if it still stands.
    CancelCutFork();
    DecideBreaks();
    if (m_sShape.m_bForked)
        MeasureFork();
    return true;
}

void CSpineGrower::DecideFork()
{
    // The decision stands to the left of the test for animation, so an animated node uses up the
    // draw too, although it never forks.
    m_sShape.m_bForked =
        DecideByEditOrChance(m_cNode.Edit(EBranch::Bifurcated), Value(EBranch::ForkChance), m_cForkStream) &&
        !m_cNode.GetGrowth().m_bAnimated;
    if (!m_sShape.m_bForked)
        return;

    // The generator leaves these two variances to the node, which draws them for each arm.
    for (float& fScale : m_sShape.m_afArmRadiusScale)
        fScale = m_cNode.Edit(EBranch::ForkRadiusScale).GetInheritedValue().ToFloat() * m_cForkStream.DrawSigned();
    // Drawn after the radius scales from the same stream; swapping the loops would give every seed
    // another fork. SteerArm adds these offsets to the arms' angles.
    for (float& fOffset : m_afArmAngleOffsets)
        fOffset = m_cNode.Edit(EBranch::ForkAngle).GetInheritedValue().ToFloat() * m_cForkStream.DrawSigned();
}

float CSpineGrower::GetGrownShare() const
{
    // A synchronised child above level 1 follows its parent's ratio and ignores its own speed and
    // frame count.
    const CNode* pParent = m_cNode.GetParentNode();
    if (m_cNode.GetChoiceAs<EGrowthSync>(EBranch::GrowthSyncWith) == EGrowthSync::ParentStartAndEnd && pParent &&
        m_cNode.GetGenerator()->GetLevel() > 1)
        return pParent->GetGrowthLengthRatio();

    const unsigned uiFrames = m_cNode.GetGrowth().m_uiFramesElapsed;
    if (uiFrames == 0)
        return 0.0f;
    // A speed of 2 over 30 frames at a rate of 0.1 has grown 6 units; for a length of 12 the
    // profile is read at 0.5.
    const float fGrown = Value(EBranch::GrowthSpeedScale) * static_cast<float>(uiFrames) *
                         m_cNode.GetTreeModel()->m_sTimelineData.m_fBranchRate;
    // A branch no longer than what has grown counts as complete, which also keeps a zero length
    // out of the division.
    const float fTime = m_sShape.m_fLength > fGrown ? Clamp01(fGrown / m_sShape.m_fLength) : 1.0f;
    return Clamp01(Profile(EBranch::GrowthSpeedScale, fTime));
}

// A growing branch swings out to its angle.
float CSpineGrower::ComputeStartAngle() const
{
    // The value counts half turns: 0.25 is 45 degrees.
    const float fAngle = Value(EBranch::StartAngle) * 180.0f;
    if (!m_cNode.GetGrowth().m_bAnimated)
        return fAngle;
    // With a full angle of 90 degrees and a growth start of 0.2, the swing begins at 18 degrees;
    // where the profile gives 0.5 it stands at 54.
    return Lerp(Value(EBranch::GrowthStartAngle) * fAngle, fAngle, Profile(EBranch::GrowthStartAngle, GetGrownShare()));
}

void CSpineGrower::ComputeStartFrames()
{
    const float fStartAngle = ComputeStartAngle();
    RylMatrix3 matFrame = m_cNode.GetStartFrame();
    matFrame.RotateAxisAngle(-c_vecUnitX, fStartAngle);

    // Branches on opposite sides of their parent can be made to face the same way.
    float fSign = 1.0f;
    if (m_cNode.Edit(EBranch::UnifyOrientation).GetBool())
    {
        // Undoes the turn around the parent, so that the frames of all sides are compared with a
        // direction that does not depend on where the branch sits.
        RylMatrix3 matUnturned = m_cNode.GetStartFrame();
        matUnturned.RotateZ(-360.0f * (m_cNode.GetRotationOffset() + m_cNode.GetAngleStartPercent()));
        m_sShape.m_bFlipped = Dot(matFrame.Row(2), matUnturned.Row(1)) < 0.0f;
    }
    if (m_sShape.m_bFlipped)
    {
        fSign = -1.0f;
        // With the half turn below this makes a full circle, so a flipped frame ends up 180
        // degrees from where an unflipped one would. The negative sign reverses its alignment and
        // roll to match.
        matFrame.RotateZ(180.0f);
    }
    matFrame.RotateZ(180.0f);

    const float fAlignment = Value(EBranch::Alignment);
    if (fAlignment != 0.0f && AngleBetweenVectors(matFrame.Row(0), c_vecUnitZ) > c_fSmallestTilt)
        AlignFrame(matFrame, c_vecUnitZ, fAlignment * fSign);
    if (Value(EBranch::Roll) != 0.0f)
        matFrame.RotateZ(Value(EBranch::Roll) * 180.0f * m_fStartRoll * fSign);

    // Every sample of the main part is filled with this frame before growth, and the walk starts
    // from it.
    m_matFirstFrame = m_sState.m_matStart = matFrame;
    m_sState.m_vecReference = matFrame.Row(2);
    if (m_cNode.GetGrowth().m_bAnimated)
    {
        // Replaces only m_matStart by the second frame of the spot, tilted by the same angle. The
        // first frame and the reference direction stay as set above.
        m_sState.m_matStart = m_cNode.m_matStartInverse;
        m_sState.m_matStart.RotateAxisAngle(-c_vecUnitX, fStartAngle);
        m_sState.m_matStart.RotateZ(180.0f);
    }
}

// The fork keeps clear of the weld.
void CSpineGrower::PlaceFork()
{
    // The clearance is a quarter more than the weld distance. A distance of 0.8 on a spine of
    // length 4 needs 1 unit, so a fork spot of 0.1 moves to 0.25.
    const float fClearance = 1.25f * m_sShape.m_fWeldDistance;
    float fSpot = Value(EBranch::ForkSpot);
    if (m_sShape.m_bWelded && fClearance > fSpot * m_sShape.m_fSpineLength)
        fSpot = fClearance / m_sShape.m_fSpineLength;
    m_sShape.m_fForkPercent = fSpot;
    // A spot of 0.25 with 21 samples gives index 5. The upper limit wins over the lower: with two
    // samples the index is 1, the last one, and MeasureFork then drops the fork.
    m_sShape.m_nForkIndex =
        std::min(std::max(TruncateToInt(fSpot * static_cast<float>(m_nSampleCount)), 2), m_nSampleCount - 1);
}

// A part always gets all its samples: the stops and breaks say where it ends.
bool CSpineGrower::GrowPart(int nPart)
{
    // Parts must grow in index order. An arm starts as a copy of the main part, so both share the
    // samples below the fork, and it is steered by the m_matForkFrame that the main part's pass
    // stores.
    GrownSpine& vSpine = m_cNode.m_avSpinePoints[nPart];
    const bool bArm = nPart != c_nMainPart;
    if (bArm)
        vSpine = m_cNode.m_avSpinePoints[c_nMainPart];
    else
        vSpine.assign(m_nSampleCount, {m_sState.m_vecStartPos, m_matFirstFrame});

    const int nFirst = bArm ? m_sShape.m_nForkIndex : 0;
    // A reference to the frame in m_sState: each turn made through it is seen by Bend, SteerArm
    // and Collide, and the other way round.
    RylMatrix3& matFrame = m_sState.m_matFrame = vSpine[nFirst].m_matFrame;
    m_sState.m_vecPosition = vSpine[nFirst].m_vecPosition;
    const bool bRolls = Value(EBranch::Roll) != 0.0f;
    const float fStartRadius = m_cNode.GetGrowth().m_bAnimated ? m_sShape.m_fBaseRadius : m_sShape.m_fRadius;
    bool bFeelsForces = true;

    for (int k = nFirst; k < m_nSampleCount; ++k)
    {
        const float x = GetFraction(k);
        if (bArm)
            SteerArm(nPart, k);
        else if (k == m_sShape.m_nForkIndex)
            m_matForkFrame = matFrame;

        // Called for every sample, even past a pruning, so the number of calls does not depend on
        // what the forces do.
        const float fJink = m_cPerturbance.DrawJink(x);
        // Taken before forces and noise turn the frame, so the collision knows the direction in
        // which the branch arrived.
        const RylVector3 vecIncoming = matFrame.Row(2);
        if (bFeelsForces)
            m_cForces.Bend(m_sState, x);
        if (bRolls)
            matFrame.RotateZ(GetRollAt(x));
        // Stored before the disturbance, which therefore shows from the next sample on, through
        // the step and the frame carried over.
        vSpine[k] = {m_sState.m_vecPosition, matFrame};
        m_cPerturbance.Disturb(matFrame, x, fJink);

        const SCollisionOutcome outcome =
            bFeelsForces ? Collide(vecIncoming, k, m_fStep, fStartRadius) : SCollisionOutcome();
        if (outcome.m_bDestroyed || outcome.m_bUnwantedHit)
            return false;
        // A pruned part grows on without forces and is marked to break at the following sample: of
        // 10 samples, a pruning at 4 marks 5. At the last sample nothing is left to break off, so
        // -1 remains.
        if (outcome.m_bPruned)
        {
            bFeelsForces = false;
            m_anPrunedAt[nPart] = k + 1 < m_nSampleCount ? k + 1 : -1;
        }
        if (outcome.m_bStopped)
            CutPart(nPart, x);
        m_sState.m_vecPosition += matFrame.Row(2) * m_fStep;
    }
    return true;
}

// An arm leaves the fork at its angle; the angle's profile then draws it back towards the frame of the fork.
void CSpineGrower::SteerArm(int nArm, int nSample)
{
    RylMatrix3& matFrame = m_sState.m_matFrame;
    const int nFork = m_sShape.m_nForkIndex;
    if (nSample == nFork)
    {
        const bool bLeft = nArm == c_nLeftArm;
        // In half turns: an own angle of 0.05 and a shared one of 0.2 without offset give 0.15, so
        // 27 degrees to one side or the other. The clamp stops an arm at 90 degrees and keeps it
        // from crossing to the other arm's side.
        const float fAngle = Value(bLeft ? EBranch::ForkLeftAngle : EBranch::ForkRightAngle) +
                             0.5f * Value(EBranch::ForkAngle) + m_afArmAngleOffsets[nArm - c_nLeftArm];
        matFrame.RotateX(Clamp(fAngle, 0.0f, 0.5f) * (bLeft ? 180.0f : -180.0f));
    }

    // Starts at 0 at the fork and stays below 1: with the fork at 10 of 20 samples, the last one
    // reads the profile at 0.9.
    const float fKept =
        Profile(EBranch::ForkAngle, static_cast<float>(nSample - nFork) / static_cast<float>(m_nSampleCount - nFork));
    if (fKept != 1.0f)
    {
        // The frame blended here is carried to the next sample, so the pull towards the fork's
        // frame adds up along the arm. Blending need not keep the axes at right angles and of unit
        // length, hence the orthonormalizing.
        matFrame = LerpFrame(m_matForkFrame, matFrame, fKept);
        matFrame.Orthonormalize();
    }
}

// The first stop of each part shortens the spine further.
void CSpineGrower::CutPart(int nPart, float x)
{
    // A negative percentage means that the part has not been stopped yet.
    if (m_sShape.m_afStopPercent[nPart] >= 0.0f)
        return;
    m_sShape.m_afStopPercent[nPart] = x;
    // Cuts of several parts multiply: a length of 10, cut at 0.8 and then at 0.5, becomes 8 and
    // then 4. The samples do not move, since m_fStep was fixed before growth.
    m_sShape.m_fSpineLength *= x;
    m_sShape.m_fLength =
        nPart == c_nRightArm ? std::min(m_sShape.m_fLength, m_sShape.m_fSpineLength) : m_sShape.m_fSpineLength;
}

// There is no fork when growth never reaches it, or leaves both arms stumps.
void CSpineGrower::CancelCutFork()
{
    constexpr float c_fShortestArmInRadii = 6.0f;
    const auto [fMain, fLeft, fRight] = m_sShape.m_afStopPercent;
    // Measured on the length that the stops have already cut. With stops at 0.5 and 0.7, a fork at
    // 0.4 and a length of 10, the shorter arm has 1 unit; a radius of 0.2 asks for 1.2, so the
    // fork goes.
    const float fShorterArm = std::abs(std::min(fLeft, fRight) - m_sShape.m_fForkPercent) * m_sShape.m_fSpineLength;
    if ((fMain >= 0.0f && m_sShape.m_fForkPercent > fMain) ||
        (fLeft >= 0.0f && fRight >= 0.0f && c_fShortestArmInRadii * m_sShape.m_fRadius > fShorterArm))
        m_sShape.m_bForked = false;
}

// 0 for a branch that chance leaves whole. A break never lies inside the parent.
float CSpineGrower::DrawBreakSpot() const
{
    // A stream of its own keeps this decision independent of how many numbers the fork has drawn.
    CRandomStream cStream(m_cNode.GetNodeSeed(EBranch::BreakSeed));
    if (!DecideByEditOrChance(m_cNode.Edit(EBranch::Broken), Value(EBranch::BreakChance), cStream))
        return 0.0f;
    // A parent radius of 0.5 on a spine of length 5 moves the break to 0.1 at least. A stop at the
    // very start leaves a length of zero, which must not become a divisor.
    const bool bInParent = m_cNode.GetParentRadius() > 0.0f && m_sShape.m_fSpineLength != 0.0f;
    return std::max(Value(EBranch::BreakSpot), bInParent ? m_cNode.GetParentRadius() / m_sShape.m_fSpineLength : 0.0f);
}

void CSpineGrower::DecideBreaks()
{
    // Both are drawn before any return and whether or not arms break, right before left; changing
    // that order would change which arm a seed breaks.
    const float fRightDraw = m_cForkStream.Draw();
    const float fLeftDraw = m_cForkStream.Draw();
    const auto BreakMainPart = [&](float fSpot) {
        m_sShape.m_asBreaks[c_nMainPart] = {fSpot, true};
        m_sShape.m_bForked = false;
    };

    const int nPrunedAt = m_anPrunedAt[c_nMainPart];
    // Losing the main part at or below the fork takes the arms along, so no other break is looked
    // at. Beyond the fork of a forked node the main part no longer counts, and its pruning is
    // ignored.
    if (nPrunedAt >= 0 && (!m_sShape.m_bForked || nPrunedAt <= m_sShape.m_nForkIndex))
    {
        BreakMainPart(GetFraction(nPrunedAt));
        return;
    }

    if (const float fSpot = DrawBreakSpot(); fSpot > 0.0f)
    {
        // Compares sample indices: of 21 samples, a spot of 0.4 is index 8 and lies below a fork
        // at 10, so the main part breaks; 0.6 is index 12 and breaks the arms.
        if (!m_sShape.m_bForked ||
            TruncateToInt(static_cast<float>(m_nSampleCount - 1) * fSpot) < m_sShape.m_nForkIndex)
            BreakMainPart(fSpot);
        else
            BreakArms(fSpot, fLeftDraw, fRightDraw);
    }

    for (int nArm = c_nLeftArm; nArm < m_sShape.GetPartCount(); ++nArm)
    {
        if (m_anPrunedAt[nArm] < 0)
            continue;
        SSpineBreak& armBreak = m_sShape.m_asBreaks[nArm];
        const float fSpot = GetFraction(m_anPrunedAt[nArm]);
        // The break nearer the base wins: one decided at 0.8 and a pruning at 0.6 leave 0.6. A
        // negative spot means no break so far.
        armBreak = {armBreak.m_fSpot >= 0.0f ? std::min(armBreak.m_fSpot, fSpot) : fSpot, true};
    }
}

// At random, at least one of the two arms breaks.
void CSpineGrower::BreakArms(float fSpot, float fLeftDraw, float fRightDraw)
{
    const auto Break = [&](int nArm, EBranch eOffset) {
        const float fArmSpot = fSpot + Value(eOffset);
        // Written as a negation so that a spot that is not a number is turned away too.
        if (!(fArmSpot > 0.0f))
            return;
        // A break stays between the fork and the tip. A spot of 0.7 with an offset of 0.4 is
        // limited to 1 and recorded as not broken.
        const float fLimited = std::min(std::max(fArmSpot, m_sShape.m_fForkPercent), 1.0f);
        m_sShape.m_asBreaks[nArm] = {fLimited, fLimited < 1.0f};
    };

    using enum EForkBreakStyle;
    const auto eStyle = m_cNode.GetChoiceAs<EForkBreakStyle>(EBranch::ForkBreakStyle);
    if (eStyle == Left || eStyle == Both || (eStyle == Random && fLeftDraw < 0.5f))
        Break(c_nLeftArm, EBranch::ForkLeftBreakSpot);
    // Must be read after the left arm's turn: under Random, a left arm left whole makes the right
    // one break even when its own draw is 0.5 or more.
    const bool bLeftBroken = m_sShape.m_asBreaks[c_nLeftArm].m_bBroken;
    if (eStyle == Right || eStyle == Both || (eStyle == Random && (fRightDraw < 0.5f || !bLeftBroken)))
        Break(c_nRightArm, EBranch::ForkRightBreakSpot);
}

void CSpineGrower::MeasureFork()
{
    // The main part ends at the fork, so what stopped it further on no longer counts.
    m_sShape.m_afStopPercent[c_nMainPart] = -1.0f;
    const int nFork = m_sShape.m_nForkIndex;
    // A fork at the last sample has no segment beyond it, and the directions below would read past
    // the end.
    if (nFork + 1 == m_nSampleCount)
    {
        m_sShape.m_bForked = false;
        return;
    }

    const auto GetDirection = [&](int nPart) {
        const GrownSpine& vSpine = m_cNode.m_avSpinePoints[nPart];
        return Normalized(vSpine[nFork + 1].m_vecPosition - vSpine[nFork].m_vecPosition);
    };
    const RylVector3 vecMain = GetDirection(c_nMainPart);
    const RylVector3 vecLeft = GetDirection(c_nLeftArm);
    const RylVector3 vecRight = GetDirection(c_nRightArm);
    // Angles over 90 degrees count as 90: arms 60 degrees apart give 0.5, arms 120 degrees apart
    // give 0.
    m_sShape.m_afForkCosines = {std::max(0.0f, Dot(vecLeft, vecRight)), std::max(0.0f, Dot(vecMain, vecLeft)),
                                std::max(0.0f, Dot(vecMain, vecRight))};
}

// ---- Growth along a drawing ----

// The first frame is aligned upwards, and every later one with the frame before it.
std::vector<RylMatrix3> CSpineGrower::ComputeCurveFrames(SHandDrawnCurve& curve) const
{
    constexpr float c_fDegreesPerRoll = 5.0f;
    const float fAlignment = Value(EBranch::Alignment);
    return curve.ComputeRelativeFrames(m_cNode, [&](size_t i, RylMatrix3& matFrame, const RylMatrix3& matPrevious) {
        if (fAlignment != 0.0f && AngleBetweenVectors(matFrame.Row(0), c_vecUnitZ) > c_fSmallestTilt)
            AlignFrame(matFrame, i == 0 ? c_vecUnitZ : matPrevious.Row(0), i == 0 ? fAlignment : 1.0f);
        // This roll ignores the value of the roll property and follows its profile alone: a rise
        // of 0.2 turns the frame by 1 degree.
        matFrame.RotateZ((Profile(EBranch::Roll, GetFraction(i)) - m_fStartRoll) * c_fDegreesPerRoll);
    });
}

// The spine repeats the turns of the curve rather than its points, so that chance and forces bend all that follows.
bool CSpineGrower::GrowHandDrawnSpine(SHandDrawnCurve& curve)
{
    // A drawn spine has one part, with neither fork nor breaks, and takes its length from the
    // curve. Its steps follow the distances between the curve's points.
    const std::vector<RylMatrix3> vTurns = ComputeCurveFrames(curve);
    const std::vector<RylVector3>& vPoints = curve.m_vCurvePoints;
    m_sShape.m_fLength = m_sShape.m_fSpineLength = curve.m_fLength;

    RylMatrix3& matFrame = m_sState.m_matFrame = m_sState.m_matStart = curve.m_matStartFrame;
    m_sState.m_vecPosition = m_sState.m_vecStartPos;
    m_sState.m_vecReference = matFrame.Row(2);
    const SHandDrawnData& data = *m_cNode.GetHandDrawnData();
    const float fAnchorRoll = data.m_bAnchorSet ? ComputeHandDrawnRoll(matFrame, data.m_sAnchor.m_vecDirection) : 0.0f;

    GrownSpine& vSpine = m_cNode.m_avSpinePoints[c_nMainPart];
    // The curve needs at least one point, as the first sample is used below. GetFraction divides
    // by m_nSampleCount - 1, so x ends at 1 only if the curve has that many points.
    vSpine.resize(vPoints.size());
    bool bFeelsForces = true;
    for (size_t k = 0; k < vSpine.size(); ++k)
    {
        const float x = GetFraction(k);
        const float fJink = m_cPerturbance.DrawJink(x);
        const RylVector3 vecIncoming = matFrame.Row(2);
        if (bFeelsForces)
            m_cForces.Bend(m_sState, x);
        vSpine[k] = {m_sState.m_vecPosition, matFrame};
        m_cPerturbance.Disturb(matFrame, x, fJink);
        matFrame = vTurns[k] * matFrame;

        // The last point has no successor, so its step is zero and the position stays.
        const float fStep = k + 1 < vPoints.size() ? Distance(vPoints[k + 1], vPoints[k]) : 0.0f;
        const SCollisionOutcome outcome =
            bFeelsForces ? Collide(vecIncoming, k, fStep, m_sShape.m_fRadius) : SCollisionOutcome();
        if (outcome.m_bDestroyed || outcome.m_bUnwantedHit)
            return false;
        bFeelsForces = bFeelsForces && !outcome.m_bPruned;
        if (outcome.m_bStopped)
            m_sShape.m_afStopPercent[c_nMainPart] = x;
        m_sState.m_vecPosition += matFrame.Row(2) * fStep;
    }

    // The other frames take their roll from the first.
    vSpine.front().m_matFrame.RotateZ(fAnchorRoll);
    // Forces and noise have moved the samples off the drawing, so the frames are fitted to the
    // final positions and get the roll property's turn on top.
    FitFramesToPositions(vSpine,
                         [&](size_t i, RylMatrix3& matFitted) { matFitted.RotateZ(GetRollAt(GetFraction(i))); });
    return m_cForces.KeepsNode();
}
