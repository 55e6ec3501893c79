// The size and orientation of a mesh leaf, and what growth and the seasons make of them.
#include "assets/AssetMesh.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/MaterialGroup.h"
#include "model/nodes/leaf/LeafMeshBuild.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/Orientation.h"

#include <algorithm>

namespace
{
// The distance to either side at which the visibility curve is read to tell whether it rises or
// falls.
constexpr float c_fCurveStep = 0.001f;
constexpr float c_fSmallestBend = 0.0001f; // degrees; below it a turn is rounding, as when only season lights act

// Turns the frame so that a direction fixed in it follows the node's forces.
void FollowForces(const CNode& node, RylMatrix3& matFrame, const RylVector3& vecDirection, const RylMatrix3& matBefore,
                  float fShare)
{
    // Without an enabled force the frame is left exactly as it was.
    if (std::ranges::none_of(node.GetForceProperties(), &SForceProperty::IsEnabled))
        return;
    const RylVector3 vecTarget = BendByForces(node, vecDirection, matBefore, matFrame);
    const RylMatrix3 matTurn = RotationTowards(vecDirection, vecTarget, fShare, c_fSmallestBend);
    // An identity turn returns early, so that orthonormalising does not disturb the frame with
    // rounding.
    if (matTurn == RylMatrix3())
        return;
    matFrame = matFrame * matTurn;
    matFrame.Orthonormalize();
}
} // namespace

// ---- Size ----

float CLeafNode::ComputeMeshSize(const SAssetMesh* pMesh) const
{
    const bool bIgnoreScalar = Edit(ELeaf::IgnoreSizeScalar).GetBool();
    // With actual size in use, the mesh's own scale replaces the Size property, which then counts
    // only when the scalar is ignored. An original scale of 2, a Size of 0.5 and a scalar of 3
    // give 6, or 1 when the scalar is ignored.
    if (!pMesh || GetMeshChoice() == c_nSimpleLeafMeshChoice || !Edit(ELeaf::UseActualSize).GetBool())
        return Value(ELeaf::Size) * (bIgnoreScalar ? 1.0f : GetSizeScalar());
    return pMesh->Lods[0].OrigScale * (bIgnoreScalar ? Value(ELeaf::Size) : GetSizeScalar());
}

SLeafGrowth CLeafNode::ComputeMeshGrowth(float fFullSize) const
{
    const float fLeafRate = GetTreeModel()->m_sTimelineData.m_fLeafRate;
    if (!m_bGrowthAnimated)
        return {};
    if (fLeafRate < 0.0f)
        return {};

    const float fStartSize = Value(ELeaf::StartSize);
    // A leaf whose growth has not begun shows its start size.
    if (m_uiGrowthIndex == 0)
        return {.m_fSizeFraction = fStartSize};
    if (Chosen<ELeafGrowthSync>(ELeaf::GrowthSync) == ELeafGrowthSync::ParentStartAndEnd &&
        m_pGenerator->GetLevel() > 1)
        return {.m_fSizeFraction = GetParentNode()->GetGrowthLengthRatio()};

    const COffsetProperty& speed = Edit(ELeaf::GrowthSpeed);
    const float fSpeed = speed.GetFloat() * fLeafRate;
    const float fGrown = static_cast<float>(m_uiGrowthIndex) * fSpeed;
    // The test also covers a length of zero, which counts as fully grown instead of dividing by
    // zero.
    const auto ShareOf = [fGrown](float fLength) { return fLength > fGrown ? Clamp01(fGrown / fLength) : 1.0f; };

    SLeafGrowth growth;
    growth.m_fOrientationTime = ShareOf(Value(ELeaf::OrientationTime) * fFullSize);
    // A start size of 1 or more leaves nothing to grow and would make the divisor below zero or
    // negative.
    if (fStartSize >= 1.0f)
        return growth;

    const auto BeyondStart = [fStartSize](float f) { return (f - fStartSize) / (1.0f - fStartSize); };
    // The curve sees only the growth beyond the start size. With a start of 0.2 and 0.25 of the
    // size grown, it is read at 0.0625, and a straight curve leads back to 0.25.
    const float fProgress = speed.EvaluateCurve(BeyondStart(ShareOf(fFullSize)));
    growth.m_fSizeFraction = Clamp01(Lerp(fStartSize, 1.0f, fProgress));
    return growth;
}

// ---- Orientation ----

// The z axis is the leaf's face, and the blade points along -y.
RylMatrix3 CLeafNode::ComputeMeshOrientation(const SLeafGrowth& growth) const
{
    const COffsetProperty& start = Edit(ELeaf::StartOrientation);
    // This share scales the turns towards the sky, so a growing leaf moves gradually into its
    // final pose.
    const float fGrown =
        m_bGrowthAnimated ? Lerp(start.GetFloat(), 1.0f, start.EvaluateCurve(growth.m_fOrientationTime)) : 1.0f;

    const auto eStyle = Chosen<ELeafOrientation>(ELeaf::Orientation);
    // A leaf that faces the camera starts from an unturned frame, as its placement must not turn
    // it.
    RylMatrix3 matFrame = m_bCameraFacing ? RylMatrix3() : m_matStart;
    if (eStyle == ELeafOrientation::SkySensitive)
    {
        ApplySkySensitivity(matFrame, fGrown);
    }
    else if (!m_bCameraFacing)
    {
        RollTowardsSky(matFrame, Value(ELeaf::Alignment) * fGrown);
        TiltTowardsSky(matFrame, Value(ELeaf::Hang) * fGrown);
    }

    // The rotation properties are in half turns, so 0.5 is 90 degrees. Flipping reverses the turns
    // about z and y but not the one about x.
    const float fHalfTurn = HasFlippedRotations() ? -180.0f : 180.0f;
    matFrame.RotateX(Value(ELeaf::UpRotation) * 180.0f);
    matFrame.RotateZ(Value(ELeaf::OutRotation) * fHalfTurn);
    matFrame.RotateY(Value(ELeaf::RightRotation) * fHalfTurn);

    // Sky-sensitive leaves have already followed the forces, with the blade as the guiding
    // direction. The others are guided by their face.
    if (eStyle != ELeafOrientation::SkySensitive)
        FollowForces(*this, matFrame, matFrame.Row(2), RylMatrix3(matFrame), 1.0f);
    return matFrame;
}

// Unified leaves on the two sides of a branch turn as mirror images of each other.
bool CLeafNode::HasFlippedRotations() const
{
    if (!Edit(ELeaf::UnifyOrientation).GetBool())
        return false;
    RylMatrix3 matUnturned = m_matStart;
    // The turn round the branch is undone on a copy, and comparing that with the placed frame
    // shows which side the leaf is on.
    matUnturned.RotateZ(-360.0f * (GetRotationOffset() + m_fAngleStartPercent));
    return Dot(matUnturned.Row(0), m_matStart.Row(1)) < 0.0f;
}

// The blade points the way the leaf was placed and lies level; its face then turns out of the crown and up.
void CLeafNode::ApplySkySensitivity(RylMatrix3& matFrame, float fGrown) const
{
    // Kept because the forces at the end need the frame as it was before any of these turns.
    const RylMatrix3 matBefore = matFrame;
    // Row 1 points from blade to stem, so the turn is worked out for its opposite and then applied
    // to the row itself.
    const RylVector3 vecStem =
        matFrame.Row(1) * RotationTowards(-matFrame.Row(1), m_matStart.Row(2), Value(ELeaf::AngleSensitivity) * fGrown);

    RylVector3 vecLevel = Normalized(Cross(vecStem, c_vecUnitZ));
    // A vertical stem has no level direction of its own, so any perpendicular will do.
    if (vecLevel.IsZero())
        vecLevel = GetPerpendicular(vecStem);
    matFrame = {vecLevel, vecStem, Normalized(Cross(vecLevel, vecStem))};

    // A sensitivity near 1 measures outwards from a point close to the leaf on its branch, and one
    // near 0 from close to the foot of the tree.
    const RylVector3 vecOutwards = m_vecStartPos - GetAnatomicalPoint(1.0f - Value(ELeaf::ParentSensitivity));
    matFrame = matFrame * RotationTowards(matFrame.Row(2), vecOutwards, Value(ELeaf::ParentAmount) * fGrown);
    TiltTowardsSky(matFrame, Value(ELeaf::SkySensitivity) * fGrown);
    FollowForces(*this, matFrame, -matFrame.Row(1), matBefore, fGrown);
}

// ---- Seasons ----

// Leaves far from the foot of the tree turn first, and so do those that face a season light.
SLeafSeasonTiming CLeafNode::ComputeSeasonTiming() const
{
    SLeafSeasonTiming timing;
    timing.m_fChange = std::abs(Value(ELeaf::ChangeDuration));
    timing.m_fLife = std::abs(Value(ELeaf::LifeDuration));
    // The start shrinks with the path: a distance of 4 at scalar 1 starts at 0.5 for a path of 8
    // and at 0.25 for a path of 16. A zero path keeps the default start.
    if (m_fPathDistance > 0.0f)
        timing.m_fStart = Value(ELeaf::SeasonStartDistance) * GetSizeScalar() / m_fPathDistance;
    if (m_vForceProperties.empty())
        return timing;

    const RylVector3 vecOutwards =
        Normalized(m_vecStartPos - GetAnatomicalPoint(1.0f - Value(ELeaf::SeasonSensitivity)));
    float fAdvance = 0.0f;
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (!entry.IsEnabled() || entry.m_pForce->GetForceType() != EForceType::SeasonLight)
            continue;
        const RylVector3 vecLight =
            entry.m_pForce->ComputeOffset(entry.GetStrength(1.0f), {m_vecStartPos, {}, m_vecStartPos, {}, c_vecUnitZ});
        // Exposure runs from 0 for a leaf facing away from the light to 1 for one facing it.
        const float fExposure = (Dot(Normalized(vecLight), vecOutwards) + 1.0f) * 0.5f;
        // The strongest light decides, and lights do not add up. Full exposure to a light vector
        // of length 0.5 with a change time of 0.2 brings the start forward by 0.1.
        fAdvance = std::max(fAdvance, fExposure * vecLight.Length() * timing.m_fChange);
    }
    timing.m_fStart = std::max(0.0f, timing.m_fStart - fAdvance);
    return timing;
}

// None while the leaf is off the tree.
std::optional<float> CLeafNode::GetSeasonScale(const SLeafSeasonTiming& timing, float fSeason) const
{
    constexpr float c_fSmallestScale = 0.001f;
    constexpr float c_fPopLevel = 0.5f;

    const COffsetProperty& visibility = Edit(ELeaf::Visibility);
    const float x = visibility.GetFloat() + fSeason;
    const float fVisible = visibility.EvaluateCurve(x);
    // A flat stretch of the curve counts as appearing.
    const bool bAppearing = visibility.EvaluateCurve(x - c_fCurveStep) <= visibility.EvaluateCurve(x + c_fCurveStep);

    using enum ELeafVisibilityStyle;
    const auto eStyle = Chosen<ELeafVisibilityStyle>(ELeaf::VisibilityStyle);
    // The mixed styles scale in one direction only, so the slope of the curve decides whether they
    // scale or pop at this moment.
    const bool bScales =
        eStyle == ELeafVisibilityStyle::Scale || eStyle == (bAppearing ? ScaleInPopOut : PopInScaleOut);
    // A popping leaf is gone below half visibility, and a scaling one only when almost nothing is
    // left. Either way it falls once its time is over: a start of 0.3, a change of 0.2 and a life
    // of 0.4 end at 0.9.
    if (fVisible < (bScales ? c_fSmallestScale : c_fPopLevel) ||
        fSeason > timing.m_fStart + timing.m_fChange + timing.m_fLife)
        return std::nullopt;
    return bScales ? fVisible : 1.0f;
}
