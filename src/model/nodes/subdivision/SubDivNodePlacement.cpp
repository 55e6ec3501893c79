// What children and tools ask of a subdivision branch's spine. Every answer comes from the segment points.
#include "model/nodes/shared/SpineMath.h"
#include "model/nodes/shared/WindValues.h"
#include "model/nodes/subdivision/SubDivNode.h"

bool CSubDivNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    const std::optional<SSpineSegment> segment = FindSpineSegment(GetMainSamples(), request.m_fPercent);
    // A branch whose join failed carries no children, even if it has segments. The spot is then
    // left untouched.
    if (m_bJoinFailed || !segment)
        return false;

    PlaceOnSegment(*segment, 0, request, spot);
    return true;
}

SRadiusAt CSubDivNode::GetRadiusAt(float fPercent, uint32_t) const
{
    const std::optional<SSpineSegment> segment = FindSpineSegment(GetMainSamples(), fPercent);
    // Without a segment the radius is 0. Both returned values are equal, and the seed plays no
    // part.
    const float fRadius = segment ? c_fChildRadiusShare * segment->Interpolate(&SSpinePoint::m_fRadius) : 0.0f;
    return {fRadius, fRadius};
}

SNodeWindData CSubDivNode::GetWindDataAtPercent(float fPercent, uint32_t) const
{
    return InterpolateWindData(FindSpineSegment(GetMainSamples(), fPercent), m_nWindLevel);
}

void CSubDivNode::AccumulateAnchor(SAnchorSum& anchor) const
{
    // An absent branch returns before the base class is called, so nothing from there is added
    // either.
    if (!IsPresent())
        return;
    // Only trunks count towards the anchor. The sum and the count grow together, so that a mean
    // position can be formed from them.
    if (m_nWindLevel == 1)
    {
        anchor.m_vecSum += m_vecStartPos;
        ++anchor.m_nCount;
        anchor.m_fLongest = std::max(anchor.m_fLongest, m_fLength);
    }
    CNode::AccumulateAnchor(anchor);
}

// ---- Hand drawing ----

std::optional<SSpinePick> CSubDivNode::PickSpine(const SSpinePickRequest& request) const
{
    const float fPercent = FindClosestPointOnSpine(GetMainSamples(), request.m_vecPoint).m_fPercent;
    SPlacementSpot spot;
    // A negative share means that no closest point was found. Going through PlaceChild makes a
    // pick obey the same refusals as a child, so a branch with a failed join cannot be picked.
    if (fPercent < 0.0f || !PlaceChild({.m_fPercent = fPercent}, spot))
        return std::nullopt;

    const std::optional<float> fTurn = PickTurnAboutSpine(request, spot.m_vecPosition, spot.m_matFrame);
    if (!fTurn)
        return std::nullopt;
    return SSpinePick{fPercent, *fTurn};
}

RylMatrix3 CSubDivNode::GetHandDrawnFrame() const
{
    // BeginGrowth multiplies this tilt onto the start frame, so the procedural spine leans by the
    // same angle.
    return RylMatrix3::Rotation(-c_vecUnitX, GetStartAngle());
}

std::optional<SHandDrawnAnchor> CSubDivNode::GetHandDrawnStart() const
{
    const std::span<const SSkinVertex> vertices = m_asSurfaces[SUBDIV_BRANCH_SKIN].m_cSkin.Vertices();
    // The skin stays empty until the cage node has subdivided, so segment points alone are not
    // enough for an anchor: its position and texture coordinate come from the first bark vertex.
    if (vertices.empty() || GetMainSamples().empty())
        return std::nullopt;
    return SHandDrawnAnchor{vertices.front().m_vecPosition, vertices.front().m_vecBaseUv.x,
                            GetMainSamples().front().m_matFrame.Row(0)};
}
