/*
 * Grows a straight stick along row 2 of its start frame and counts each piece of work done on it.
 * Compute settles the position and length, from which BuildGeometry derives the extents and
 * PlaceChild the spots for children. Calculate turns a changed length edit into a dirty node.
 */
#include "support/model/StickNode.h"

#include "model/graph/Generator.h"
#include "model/graph/PropertyRecord.h"

#include <omp.h>

namespace
{
constexpr float c_fBranchingAngle = 50.0f;

const CPropertyTable& GetStickTable()
{
    using namespace Records;
    static const SPropertyRecord c_aRecords[] = {
        Curve(EStick::Length, "Stick:Length").Value(10).Variance(2).Min(0).Seed(0).DirtiesNode(),
        Real(EStick::Radius, "Stick:Radius").Value(0.5).Min(0).DirtiesGeometry(),
        Text(EStick::Note, "Stick:Note"),
        Flag(EStick::Flag, "Stick:Flag"),
    };
    // Seed(0) in the record of the length refers to the first name in this list.
    static const CPropertyTable c_table(c_aRecords, {"Random Seeds:Stick"});
    return c_table;
}
} // namespace

CStickNode::CStickNode() : CNode(GetStickTable()) {}

void CStickNode::Calculate()
{
    CNode::Calculate();
    if (m_bRebuildingNodeEdits || !HasProperties() || !Edit(EStick::Length).IsOffsetChanged())
        return;
    // An edit that returns to no offset still dirties the node, but does not mark it as edited; a
    // mark set earlier stays.
    m_bEdited |= !Edit(EStick::Length).HasNoOffset();
    SetDirty();
}

void CStickNode::Compute()
{
    ++m_nComputes;
    // Without a valid start position the length is 0, so the tip falls on the start.
    m_fLength = ComputeStartPosition() ? Edit(EStick::Length).GetFloat() * GetSizeScalar() : 0.0f;
}

void CStickNode::BuildGeometry()
{
    ++m_nGeometryBuilds;
    m_bHasSkin = m_bValidPosition;

    RylBoundingBox box;
    const float fRadius = Edit(EStick::Radius).GetFloat();
    if (m_bHasSkin)
    {
        // Both ends are padded by the radius on every axis: a stick from z = 0 to 10 with radius
        // 0.5 spans -0.5 to 10.5.
        for (const RylVector3& vecEnd : {m_vecStartPos, GetTip()})
        {
            box.Grow(vecEnd - RylVector3(fRadius, fRadius, fRadius));
            box.Grow(vecEnd + RylVector3(fRadius, fRadius, fRadius));
        }
    }
    SetExtents(box);
}

bool CStickNode::PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const
{
    // The percentage is a fraction: 0.5 on a stick of length 10 places the child 5 along it.
    // Likewise a turn of 0.25 is 90 degrees.
    const float fDistance = m_fLength * request.m_fPercent;
    spot.m_vecPosition = m_vecStartPos + m_matStart.Row(2) * fDistance;
    spot.m_matFrame = m_matStart;
    spot.m_matFrame.RotateZ(request.m_fTurn * 360.0f);
    spot.m_matFrame.RotateX(c_fBranchingAngle);
    spot.m_matStartInverse = spot.m_matFrame;
    spot.m_fPathDistance = m_fPathDistance + fDistance;
    return true;
}

std::vector<int> CStickNode::GetCollections() const
{
    std::vector<int> vMeshIds;
    m_pGenerator->GetEnabledCollections(vMeshIds);
    return vMeshIds;
}

void CStickNode::CollectUsedCollections(AssetIdSet& setMeshIds) const
{
    for (const int nMeshId : GetCollections())
        setMeshIds.insert(nMeshId);
    CNode::CollectUsedCollections(setMeshIds);
}

void CStickNode::DirtyForMeshes(const AssetIdSet& setMeshIds)
{
    if (UsesAnyMesh(false, setMeshIds))
        SetDirty();
    CNode::DirtyForMeshes(setMeshIds);
}

bool CStickNode::UsesAnyMesh(bool /*bInitialCompute*/, const AssetIdSet& setMeshIds) const
{
    return std::ranges::any_of(GetCollections(), [&](int nMeshId) { return setMeshIds.contains(nMeshId); });
}

void CStickNode::AddToCollections()
{
    // A stick without enabled collections is not counted.
    if (GetCollections().empty())
        return;
    ++m_nCollectionAdditions;
    // This is 1 outside a parallel region, so it shows whether the call came from a team of
    // threads.
    m_nCollectionThreads = omp_get_num_threads();
}
