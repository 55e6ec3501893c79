// The handles of a selected zone.
#include "assets/AssetMesh.h"
#include "model/TreeModel.h"
#include "model/nodes/shared/PlacedHandles.h"
#include "model/nodes/zone/ZoneNode.h"

namespace
{
enum class EHandleSet
{
    None = 0,
    Orientation = 1,
    Placement = 2,
    Count
};

constexpr float c_fReachWithoutMesh = 5.0f;
} // namespace

// Half the mesh's scale, or the disc radius, is held between 1% and 10% of the model size. In a
// model of size 200, a radius of 50 gives 20 before m_fManipulatorSizeScale is applied.
float CZoneNode::GetHandleSize() const
{
    float fReach = m_fRadius;
    if (m_bMeshMode)
    {
        const SAssetMesh* pMesh = FindMesh();
        fReach = pMesh ? 0.5f * GetMeshScale(*pMesh, pMesh->Lods[0]) : c_fReachWithoutMesh;
    }
    const CTreeModel& model = *GetTreeModel();
    return Clamp(fReach, 0.01f * model.m_fModelSize, 0.1f * model.m_fModelSize) * model.m_fManipulatorSizeScale;
}

std::vector<CNodeManipulator> CZoneNode::MakeManipulators()
{
    // The mode wraps round the three values: 3 gives None again and 4 gives Orientation. None
    // falls through to the empty list at the end.
    const auto eSet = static_cast<EHandleSet>(GetTreeModel()->m_iManipulatorMode % static_cast<int>(EHandleSet::Count));
    const auto EditOf = [&](EZone eRecord) { return Edit(eRecord).GetLinkedProperty(); };

    const SPlacementSpot spot = FindHandleSpot(m_vecCenter);
    if (eSet == EHandleSet::Orientation)
    {
        return SHandleMaker{this, m_vecCenter, GetHandleSize()}.OrientationSet(
            spot.m_matFrame, EditOf(EZone::OutRotation), EditOf(EZone::RightRotation), EditOf(EZone::UpRotation),
            EditOf(EZone::Size));
    }
    if (eSet == EHandleSet::Placement)
    {
        // These handles stand at the spot, while the orientation set stands at the zone's centre,
        // so the centre is passed separately here.
        return SHandleMaker{this, spot.m_vecPosition, GetHandleSize()}.PlacementSet(
            spot.m_matFrame, m_vecCenter, EditOf(EZone::Angle), EditOf(EZone::Distance), EditOf(EZone::Size));
    }
    return {};
}
