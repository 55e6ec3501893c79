/*
 * Carries out the shared work of one pass over a parent: evaluating curves, counting, finding
 * positions and turning groups. Children are appended to the caller's list, and the part added
 * since the group began can be centred, turned or paired. Four random streams are seeded from the
 * generation seed and the parent's seed id, so the same seeds and calls repeat the same sequences.
 * Counts and appended records are checked against the compute budget, which can leave a group
 * smaller than asked for.
 */
#include "model/graph/algorithms/PlacementRun.h"

#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"

#include <algorithm>
#include <cmath>

namespace
{
// Up to 2^24 a float holds every whole number exactly; above that, neighbouring counts can no
// longer be told apart.
constexpr int c_nCountLimit = 1 << 24;
constexpr float c_fUprightDegrees = 0.001f;
constexpr float c_fSmallestBend = 0.1f;
constexpr float c_fSplitPowerScale = 10.0f;

// In degrees; 0 when either vector has no length.
float AngleBetweenDirections(const RylVector3& a, const RylVector3& b)
{
    const float fLengths = a.Length() * b.Length();
    return fLengths == 0.0f ? 0.0f : RadToDeg(SafeAcos(Dot(a, b) / fLengths));
}

float TiltAfterTurn(RylMatrix3 matFrame, float fDegrees)
{
    // The frame is passed by value, so both directions can be tried on the same original.
    matFrame.RotateAxisAngle(c_vecUnitZ, fDegrees);
    return AngleBetweenDirections(matFrame.Row(1), c_vecUnitZ);
}
} // namespace

int ToCount(float fCount)
{
    // A NaN fails the comparison and an infinity exceeds the limit, so both give 0 and are never
    // cast. Negative counts pass: -1.7 becomes -1.
    return std::abs(fCount) <= static_cast<float>(c_nCountLimit) ? static_cast<int>(fCount) : 0;
}

float ProfileAt(const CSplineProperty* pProperty, float x)
{
    return pProperty->Evaluate(x, nullptr, /*bProfile=*/true);
}

// The first group begins at the current end of the list, so records already there are left
// untouched.
CPlacementRun::CPlacementRun(CGenerator& generator, const CNode& parent, uint32_t uiParentSeedId, float fCountScale,
                             std::vector<SChildPlacement>& vPlacements)
    : m_generator(generator), m_budget(generator.GetTreeModel()->m_cComputeBudget), m_parent(parent),
      m_vPlacements(vPlacements), m_fCountScale(fCountScale), m_sFork(parent.GetChildCountRange()),
      m_uiGroupStart(vPlacements.size())
{
    const auto uiSeed = static_cast<uint32_t>(generator.GetSharedProperties().m_pGenerationSeed->GetInt());
    // The main and size streams share a seed but advance separately, so extra draws for angles do
    // not disturb the sizes. The sums are unsigned and wrap on overflow.
    m_cMainStream.Seed(uiSeed + uiParentSeedId);
    m_cSizeStream.Seed(uiSeed + uiParentSeedId);
    m_cSinkStream.Seed(uiSeed - uiParentSeedId);
    m_cStepRollStream.Seed(uiSeed + 2 * uiParentSeedId);
}

float CPlacementRun::Evaluate(const CSplineProperty* pProperty)
{
    return CGenerator::EvaluateForNode(&m_parent, pProperty, &m_cMainStream);
}

float CPlacementRun::EvaluateStepRoll(const CSplineProperty* pProperty)
{
    // Reads from the step roll stream and so leaves the main stream where it was.
    return CGenerator::EvaluateForNode(&m_parent, pProperty, &m_cStepRollStream);
}

void CPlacementRun::EvaluateRange()
{
    m_fFirst = Evaluate(m_generator.GetSharedProperties().m_pFirst);
    m_fLast = Evaluate(m_generator.GetSharedProperties().m_pLast);
}

float CPlacementRun::SamplePosition(const CSplineProperty* pProperty, float fPrevious)
{
    float fPosition = fPrevious;
    pProperty->DrawDistributionPosition(m_cMainStream, fPosition);
    return fPosition;
}

int CPlacementRun::GetChildCountOffset() const
{
    return Count(static_cast<float>(m_parent.GetChildCountOffset()));
}

float CPlacementRun::GetNormalizedParentLength() const
{
    // Avoids a division by zero; a proportional count on such a parent then comes only from its
    // rounding and the offset.
    const float fSizeScalar = m_parent.GetSizeScalar();
    if (fSizeScalar == 0.0f)
        return 0.0f;
    const CGenerator& parentGenerator = *m_parent.GetGenerator();
    const float fReference = parentGenerator.GetTemplateNode()->GetReferenceLength(parentGenerator);
    // Length 6 at size scalar 2 against a reference of 4 gives 6 / 2 / 4 = 0.75. Without a
    // positive reference the factor is 1, so a proportional number acts like an absolute one.
    return fReference > 0.0f ? m_parent.GetLength() / fSizeScalar / fReference : 1.0f;
}

bool CPlacementRun::IsPastFork(float fRelative) const
{
    return m_sFork.m_nCount > 1 && ToAbsolute(fRelative) > m_sFork.m_fScalar;
}

int CPlacementRun::ExtendCountOverFork(int nCount) const
{
    if (m_sFork.m_nCount <= 1)
        return nCount;
    // A fork into 2 arms at 0.4 counts as 1 * 0.6 + 1 = 1.6 lengths, so 10 children become 16.
    const float fArms = static_cast<float>(m_sFork.m_nCount - 1) * (1.0f - m_sFork.m_fScalar) + 1.0f;
    return Count(fArms * static_cast<float>(nCount) + 0.5f);
}

float CPlacementRun::ComputeParentAlignment(float fPosition) const
{
    SPlacementSpot spot;
    if (!m_parent.PlaceChild(
            {.m_fPercent = fPosition, .m_uiSeedId = m_parent.GetSeedId(), .m_pGenerator = &m_generator}, spot))
        return 0.0f;

    const RylVector3 vecY = spot.m_matFrame.Row(1);
    // When the child's y axis already points straight up there is nothing to turn, and 0 is
    // returned without the half turn.
    if (AngleBetweenDirections(vecY, c_vecUnitZ) < c_fUprightDegrees)
        return 0.0f;

    const RylVector3 vecAxis = spot.m_matFrame.Row(2);
    // The double cross product leaves the part of the up vector that is perpendicular to the
    // frame's z axis, the highest direction that a turn about that axis can reach.
    const RylVector3 vecUpAcrossAxis = Cross(Cross(vecAxis, c_vecUnitZ).Normalized(), vecAxis).Normalized();
    const float fDegrees = AngleBetweenDirections(vecUpAcrossAxis, vecY);
    // The angle between two vectors has no sign, so both directions are tried and the one that
    // ends nearer to upright wins.
    const bool bBackwards = TiltAfterTurn(spot.m_matFrame, -fDegrees) < TiltAfterTurn(spot.m_matFrame, fDegrees);
    // The result is in turns. The whole turn inside 1.5 keeps it positive: 90 degrees give 1.25
    // backwards or 1.75 forwards.
    return bBackwards ? 1.5f - fDegrees / 360.0f : 1.5f + fDegrees / 360.0f;
}

std::vector<float> CPlacementRun::ComputeSplitPositions(float fFavour, const CSplineProperty& countCurve,
                                                        int nCount) const
{
    std::vector<RylVector2> vBends = m_parent.GetSpineProfile();
    float fLargest = 0.0f;
    for (RylVector2& bend : vBends)
    {
        bend.y *= ProfileAt(&countCurve, bend.x);
        // Weak bends are pushed below zero so that they never count as the largest. With weighted
        // bends of 2 and 0.05, the control points become 1 and -0.05.
        if (bend.y < c_fSmallestBend)
            bend.y = -c_fSmallestBend;
        fLargest = std::max(fLargest, bend.y);
    }

    std::vector<float> vPositions;
    // If no weighted bend reaches the threshold the list stays empty, and the caller falls back on
    // random positions.
    if (fLargest > 0.0f)
    {
        RylBezierSpline curve;
        for (const RylVector2& bend : vBends)
            curve.AddControlPoint(bend.x, bend.y / fLargest, 1.0f, 0.0f, 0.0f);
        // A favour of 0.5 becomes a power of 5.
        curve.ComputeDistributionWithPower(nCount, vPositions, c_fSplitPowerScale * fFavour);
    }
    return vPositions;
}

int CPlacementRun::Count(float fCount) const
{
    // So many children of one parent are more than the whole compute may build: none are placed, and the user is told.
    if (fCount > static_cast<float>(m_budget.GetMostNodes()) && std::isfinite(fCount))
    {
        m_budget.Exceed();
        return 0;
    }
    return ToCount(fCount);
}

void CPlacementRun::Append(float fRelative, float fAngle)
{
    // A refused claim drops the child silently, so callers must not assume that the group has as
    // many records as they appended.
    if (!m_budget.ClaimNodes(1))
        return;
    const CGenerator::SSharedProperties& shared = m_generator.GetSharedProperties();
    // Growing the list may move its records, so a span from GetGroup must not be kept across an
    // Append.
    SChildPlacement& placement = m_vPlacements.emplace_back();
    placement.m_pGenerator = &m_generator;
    placement.m_fRelativeStartPercent = fRelative;
    // The relative position may lie outside 0 to 1 after a step's spread; only the absolute one is
    // clamped.
    placement.m_fAbsoluteStartPercent = Clamp01(ToAbsolute(fRelative));
    placement.m_fAngleStartPercent = fAngle;
    // Size and sink draw from streams of their own, so neither affects the positions and angles
    // that follow.
    placement.m_fSizeScalar = CGenerator::EvaluateCascade(&m_parent, shared.m_pSizeScalar, &m_cSizeStream, fRelative);
    placement.m_fSink = CGenerator::EvaluateCascade(&m_parent, shared.m_pSink, &m_cSinkStream, fRelative);
}

void CPlacementRun::CentreGroup()
{
    // Taking the minimum and maximum of an empty range is undefined, and a group is empty when the
    // budget has refused its children.
    if (GetGroup().empty())
        return;
    const auto [smallest, largest] = std::ranges::minmax(GetGroup(), {}, &SChildPlacement::m_fAngleStartPercent);
    // Angles from 0 to 0.75 are shifted by -0.375 and end at -0.375 to 0.375.
    TurnGroup(-0.5f * (smallest.m_fAngleStartPercent + largest.m_fAngleStartPercent));
}

void CPlacementRun::TurnGroup(float fTurn)
{
    for (SChildPlacement& placement : GetGroup())
        placement.m_fAngleStartPercent += fTurn;
}

// A child's index in the whole list becomes its seed id, whose parity picks the arm.
void CPlacementRun::PairUpGroup(float fSpacing)
{
    // Starts at the first even index of the whole list, not of the group. For a group at indices 5
    // to 8 with angles 0, 0.25, 0.5 and 0.75, the children 6 and 8 move back by 0.25 onto the
    // angles of 5 and 7.
    for (size_t i = m_uiGroupStart + m_uiGroupStart % 2; i < m_vPlacements.size(); i += 2)
        m_vPlacements[i].m_fAngleStartPercent -= fSpacing;
}
