// What children and tools ask of a branch's spine. Every answer comes from the cross-sections at full detail.
#include "geometry/CurveFitting.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/SpineMasks.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/shared/SpineMath.h"
#include "model/nodes/shared/WindValues.h"

namespace
{
// While a branch grows, its children may sit beyond its tip.
std::optional<SSpineSegment> FindSegmentOfPart(const SSpinePart& part, float fPercent)
{
    // The finished samples come first. The growth samples answer only for a percent that those do
    // not cover.
    const std::optional<SSpineSegment> segment = FindSpineSegment(part.m_vSamples, fPercent);
    return segment ? segment : FindSpineSegment(part.m_vGrowthSamples, fPercent);
}

// A child that knows its place searches only from a little below it, and only the faces that look at its ray.
SRayTriangleOptions NarrowSearch(const SSpineLod& lod, int nPart, const SSurfaceSearch& search)
{
    constexpr float c_fFacingCosine = -0.25f;
    SRayTriangleOptions options{.m_bStopEarly = true, .m_fStopDistance = search.m_fMaxDistance};
    const SSpineLocation* pAt = search.m_pLocation;
    // Without a known place, the whole part is searched and no facing limit is set.
    if (!pAt)
        return options;

    const std::vector<SSpinePoint>& vSamples = lod.Part(nPart).m_vSamples;
    if (pAt->m_nPart == nPart && pAt->m_nSample >= 0 && pAt->m_nSample < std::ssize(vSamples))
    {
        int nSample = pAt->m_nSample;
        // Walks down the spine until the search distance is covered. With samples 1 apart, a reach
        // of 3 and a child 0.5 above sample 5, fBack goes 0.5, 1.5, 2.5, 3.5 and the search starts
        // at sample 2. At the base the walk stops at sample 0.
        for (float fBack = pAt->m_fDistance; nSample > 0 && fBack < search.m_fMaxDistance; --nSample)
            fBack += vSamples[nSample].m_fDistance - vSamples[nSample - 1].m_fDistance;
        // Skipping by position relies on the triangles being stored in spine order, from the base
        // upward.
        options.m_uiFirstPosition = static_cast<uint32_t>(vSamples[nSample].m_nFirstTriangleIndex);
        options.m_fMaxCosine = c_fFacingCosine;
    }
    else if (nPart != c_nMainPart && pAt->m_nPart == c_nMainPart)
    {
        const std::vector<SSpinePoint>& vMain = lod.Part(c_nMainPart).m_vSamples;
        // An arm gets the facing limit only when the child lies past the end of the main part. A
        // child further down searches the arm whole. The index tests come first, so back() is not
        // reached on an empty vector.
        if (pAt->m_nSample < 0 || pAt->m_nSample >= std::ssize(vMain) ||
            vMain[pAt->m_nSample].m_fDistance + pAt->m_fDistance > vMain.back().m_fDistance)
            options.m_fMaxCosine = c_fFacingCosine;
    }
    return options;
}

// A forked capsule ends between the arms.
RylVector3 GetCapsuleEnd(const SSpineLod& lod, int nPart, size_t uiSample)
{
    if (nPart != c_nMainPart)
    {
        const std::vector<SSpinePoint>& vLeft = lod.Part(c_nLeftArm).m_vSamples;
        const std::vector<SSpinePoint>& vRight = lod.Part(c_nRightArm).m_vSamples;
        // Samples of the two arms are paired by index. Where one arm has run out, the end falls
        // back to the sample of the part being walked, so uiSample must be valid for that part.
        if (uiSample < vLeft.size() && uiSample < vRight.size())
            return (vLeft[uiSample].m_vecPosition + vRight[uiSample].m_vecPosition) * 0.5f;
    }
    return lod.Part(nPart).m_vSamples[uiSample].m_vecPosition;
}

bool HasTriangles(const std::unique_ptr<CSkin>& pSkin)
{
    return pSkin && pSkin->GetIndexCount() > 0;
}
} // namespace

// ---- Children ----

// Beyond a fork, children take the arms by turns.
int CSpineNode::ChoosePart(float fPercent, uint32_t uiSeedId) const
{
    const std::vector<SSpinePoint>& vMain = GetMainSamples();
    // The fork itself still belongs to the main part. With a fork at 0.6, a percent of 0.6 stays
    // on it, while 0.7 goes to the right arm for seed 5 and the left arm for seed 4. A main part
    // that is empty or ends early also sends children to the arms.
    const bool bBeyondFork = m_sShape.m_bForked && (fPercent > m_sShape.m_fForkPercent || vMain.empty() ||
                                                    fPercent > vMain.back().m_fPercent);
    if (!bBeyondFork)
        return c_nMainPart;
    return uiSeedId & 1 ? c_nRightArm : c_nLeftArm;
}

bool CSpineNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    if (m_vLods.empty())
        return false;
    const SSpineLod& lod = m_vLods.front();
    const int nPart = ChoosePart(request.m_fPercent, request.m_uiSeedId);
    const std::optional<SSpineSegment> segment = FindSegmentOfPart(lod.Part(nPart), request.m_fPercent);
    if (!segment)
        return false;

    PlaceOnSegment(*segment, nPart, request, spot);
    // The frame, but not the position, is replaced by that of the uncut main spine where it covers
    // this percent. This has to follow PlaceOnSegment, which fills the spot from the segment.
    if (const auto uncut = FindSpineSegment(lod.Part(c_nMainPart).m_vGrowthSamples, request.m_fPercent))
        spot.m_matFrame = uncut->GetTurnedFrame(request.m_fTurn);
    // The masks judge the finished spot, so on a refusal the spot has already been written and
    // callers must go by the result.
    return PassesBranchMasks(*this, request, spot);
}

SRadiusAt CSpineNode::GetRadiusAt(float fPercent, uint32_t uiSeedId) const
{
    // A node set to have no branch returns the default SRadiusAt, which is kept apart from the
    // explicit zeros of a branch that is culled or not built.
    if (!Edit(EBranch::HasBranch).GetBool())
        return {};
    if (m_vLods.empty() || m_vLods.front().m_bBranchCulled)
        return {0.0f, 0.0f};

    // Looks only at finished samples, without the growth samples that PlaceChild falls back on. A
    // child beyond the tip of a growing branch therefore gets a radius of zero.
    const auto segment = FindSpineSegment(m_vLods.front().Part(ChoosePart(fPercent, uiSeedId)).m_vSamples, fPercent);
    if (!segment)
        return {0.0f, 0.0f};
    return {c_fChildRadiusShare * segment->Interpolate(&SSpinePoint::m_fRadius),
            c_fChildRadiusShare * segment->Interpolate(&SSpinePoint::m_fBaseRadius)};
}

SNodeWindData CSpineNode::GetWindDataAtPercent(float fPercent, uint32_t uiSeedId) const
{
    if (m_vLods.empty())
        return {.m_nLevel = m_nWindLevel};
    // The scaling comes before the choice of part, so the fork is judged by the scaled value. A
    // percent of 0.8 at a growth ratio of 0.5 looks at 0.4.
    fPercent *= GetGrowthLengthRatio();
    return InterpolateWindData(FindSegmentOfPart(m_vLods.front().Part(ChoosePart(fPercent, uiSeedId)), fPercent),
                               m_nWindLevel);
}

bool CSpineNode::IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const
{
    if (m_vLods.empty())
        return false;
    const SSpineLod& lod = m_vLods.front();

    std::optional<float> fNearest;
    // Keeps the nearest hit over several calls. The caller's hit is written only when a triangle
    // is found, and at equal distance the part tested first wins.
    const auto Test = [&](int nPart, const CSkin* pSkin, const CRayIndex& index, const SRayTriangleOptions& options) {
        SSurfaceHit candidate;
        candidate.m_nPart = nPart;
        float fDistance = 0.0f;
        if (pSkin && index.Intersect(*pSkin, ray, candidate.m_sVertex, candidate.m_sShape, fDistance, options) &&
            (!fNearest || fDistance < *fNearest))
        {
            fNearest = fDistance;
            hit = candidate;
        }
    };

    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
        Test(nPart, lod.Part(nPart).m_pBranchSkin.get(), lod.Part(nPart).m_cRayIndex, NarrowSearch(lod, nPart, search));
    // Any hit on a branch skin ends the search, even if a frond mesh lies nearer along the ray.
    if (fNearest)
        return true;

    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        const CSkin* pMesh = lod.Part(nPart).m_pFrondMeshSkin.get();
        // Frond meshes go in with an empty ray index and no narrowing by location. The options are
        // built before Test checks the skin for null, so pMesh needs its own check here.
        Test(nPart, pMesh, {},
             {.m_bUseAnchor = pMesh && pMesh->IsRelative(),
              .m_bStopEarly = true,
              .m_fStopDistance = search.m_fMaxDistance});
    }
    return fNearest.has_value();
}

std::vector<RylVector2> CSpineNode::GetSpineProfile() const
{
    // A forked spine has no single outline, so the profile comes back empty.
    return m_sShape.m_bForked ? std::vector<RylVector2>() : CStemNode::GetSpineProfile();
}

SChildCountRange CSpineNode::GetChildCountRange() const
{
    if (m_sShape.m_bForked && Edit(EBranch::ForkAdjustFrequency).GetBool())
        return {2, m_sShape.m_fForkPercent};
    return {};
}

void CSpineNode::GetBaseFrame(RylVector3& vecPosition, RylMatrix3& matFrame) const
{
    const std::vector<SSpinePoint>& vSamples = GetMainSamples();
    if (vSamples.empty())
        return;
    // Prefers the second sample and takes the first only if it stands alone. With no samples the
    // arguments keep what the caller put in them.
    const SSpinePoint& sample = vSamples[vSamples.size() > 1 ? 1 : 0];
    vecPosition = sample.m_vecPosition;
    matFrame = sample.m_matFrame;
}

// ---- Tools ----

std::optional<SSpinePick> CSpineNode::PickSpine(const SSpinePickRequest& request) const
{
    if (m_vLods.empty())
        return std::nullopt;

    // The main part wins a tie with an arm, and the right arm one with the left.
    int nPart = c_nMainPart;
    SClosestSpinePoint closest = FindClosestPointOnSpine(GetMainSamples(), request.m_vecPoint);
    // Counts down so that the right arm is compared before the left, and the strict comparison
    // below leaves ties with the earlier one. Without a fork the loop does not run.
    for (int nArm = m_sShape.GetPartCount() - 1; nArm > c_nMainPart; --nArm)
    {
        const SClosestSpinePoint onArm =
            FindClosestPointOnSpine(m_vLods.front().Part(nArm).m_vSamples, request.m_vecPoint);
        if (onArm.m_fDistance < closest.m_fDistance)
        {
            closest = onArm;
            nPart = nArm;
        }
    }

    SPlacementSpot spot;
    // A negative percent means that no closest point was found. The seed is picked by its parity,
    // so that ChoosePart takes a point beyond the fork to the same arm. A spot refused by the
    // branch masks cannot be picked either.
    if (closest.m_fPercent < 0.0f ||
        !PlaceChild({.m_fPercent = closest.m_fPercent, .m_uiSeedId = nPart == c_nRightArm ? 1u : 0u}, spot))
        return std::nullopt;
    // The turn is measured against the frame a child would receive at this place, which is why
    // PlaceChild runs first.
    const std::optional<float> fTurn = PickTurnAboutSpine(request, closest.m_vecPoint, spot.m_matFrame);
    if (!fTurn)
        return std::nullopt;
    return SSpinePick{closest.m_fPercent, *fTurn, nPart};
}

std::optional<SCollisionCapsule> CSpineNode::GetCollisionCapsule(float fFraction) const
{
    const std::vector<SSpinePoint>& vMain = GetMainSamples();
    // A branch whose first sample lies beyond the requested fraction has nothing to enclose.
    if (vMain.empty() || vMain.front().m_fPercent > fFraction || !IsEffectivelyValid())
        return std::nullopt;
    const SSpineLod& lod = m_vLods.front();
    if (!HasTriangles(lod.Part(c_nMainPart).m_pBranchSkin) && !HasTriangles(lod.Part(c_nMainPart).m_pFrondSkin))
        return std::nullopt;

    const float fFrondWidth = Edit(EBranch::HasFrond).GetBool() ? lod.m_fFrondWidth : 0.0f;
    // Starts as a single point at the base. The frond width, if there is one, is the least radius
    // the capsule can have.
    SCollisionCapsule capsule{vMain.front().m_vecPosition, vMain.front().m_vecPosition, fFrondWidth};
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        const std::vector<SSpinePoint>& vSamples = lod.Part(nPart).m_vSamples;
        // Stops at the first sample past the fraction, so this relies on percents rising along
        // each part.
        for (size_t i = 0; i < vSamples.size() && vSamples[i].m_fPercent <= fFraction; ++i)
        {
            capsule.m_vecEnd = GetCapsuleEnd(lod, nPart, i);
            const RylVector3 vecToSample = vSamples[i].m_vecPosition - capsule.m_vecStart;
            // The axis runs to the end reached so far, so each sample is measured against the axis
            // of its own step and not the final one.
            const float fAngle = AngleBetweenVectors(capsule.m_vecEnd - capsule.m_vecStart, vecToSample);
            // The sine gives the distance from the axis. A sample 5 from the start and 30 degrees
            // off lies 2.5 away, and with a radius of 0.5 it asks for a capsule radius of 3.5.
            const float fOffAxis = std::sin(DegToRad(fAngle)) * vecToSample.Length();
            capsule.m_fRadius = std::max(capsule.m_fRadius, fOffAxis + 2.0f * vSamples[i].m_fRadius);
        }
    }

    // Both ends move by the same vector, so the sink shifts the capsule without changing its
    // length or tilt.
    const RylVector3 vecSink = GetEffectiveSink() * vMain.front().m_matFrame.Row(2);
    capsule.m_vecStart -= vecSink;
    capsule.m_vecEnd -= vecSink;
    return capsule;
}

void CSpineNode::AccumulateAnchor(SAnchorSum& anchor) const
{
    if (!IsPresent())
        return;
    // Only branches at wind level 1 add to the sum and the count. The count must rise with each
    // position, or an average taken from the two would be off.
    if (m_nWindLevel == 1)
    {
        anchor.m_vecSum += m_vecStartPos;
        ++anchor.m_nCount;
        anchor.m_fLongest = std::max(anchor.m_fLongest, m_sShape.m_fSpineLength);
    }
    CNode::AccumulateAnchor(anchor);
}

// The points at which branches meet.
void CSpineNode::CollectSpinePoints(std::vector<RylVector3>& vPoints) const
{
    if (m_bDeleted || m_bPruned)
        return;

    const std::vector<SSpinePoint>& vMain = GetMainSamples();
    // A branch counts as a meeting point only when its parent is a spine node too, so one that
    // grows from another kind of node adds no point for its base.
    if (!vMain.empty() && dynamic_cast<const CSpineNode*>(GetParentNode()))
        vPoints.push_back(vMain.front().m_vecPosition);
    if (!vMain.empty() && m_sShape.m_bForked)
    {
        const std::vector<SSpinePoint>& vLeft = m_vLods.front().Part(c_nLeftArm).m_vSamples;
        const std::vector<SSpinePoint>& vRight = m_vLods.front().Part(c_nRightArm).m_vSamples;
        // The fork's point is the average of the main part's end and both arm starts. If either
        // arm is empty, the point is left out.
        if (!vLeft.empty() && !vRight.empty())
            vPoints.push_back(
                0.3333f * (vMain.back().m_vecPosition + vLeft.front().m_vecPosition + vRight.front().m_vecPosition));
    }
    CNode::CollectSpinePoints(vPoints);
}

// Appends to the list without clearing it, and adds only this node's own bones at the requested
// detail. Children are not visited.
void CSpineNode::CollectBones(int nLod, std::vector<SBone>& vBones) const
{
    const SSpineLod* pLod = FindLod(nLod);
    if (!pLod || IsHidden())
        return;
    for (const auto& pPart : GetParts(*pLod))
        vBones.insert(vBones.end(), pPart->m_vBones.begin(), pPart->m_vBones.end());
}

SSpineExport CSpineNode::GetSpineExportData(int nPart) const
{
    constexpr float c_fKnotRadius = 5.0f;
    SSpineExport data;
    if (m_vLods.empty() || nPart < 0 || nPart >= m_sShape.GetPartCount())
        return data;

    // These entries come first in the shared lists. With 12 samples and 4 knots there are 12
    // positions but 16 radii and 16 frames, and those of the knots start at index 12.
    for (const SSpinePoint& sample : m_vLods.front().Part(nPart).m_vSamples)
    {
        data.m_vPositions.push_back(sample.m_vecPosition);
        data.m_vRadii.push_back(sample.m_fRadius);
        data.m_vFrames.push_back(sample.m_matFrame);
    }

    const GrownSpine& vSpine = m_avSpinePoints[nPart];
    std::vector<int> vKnots;
    // The knots are indices into vSpine, the grown spine, and not into the samples above. That is
    // why their frames are read from vSpine.
    SimplifyPolylineByCurvature(GetPositions(vSpine), data.m_vPath, vKnots, 1.0f, EHandleStyle::Corner, false);
    for (const int nKnot : vKnots)
    {
        data.m_vRadii.push_back(c_fKnotRadius);
        data.m_vFrames.push_back(vSpine[nKnot].m_matFrame);
    }
    return data;
}
