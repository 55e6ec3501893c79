// The handles of a selected leaf.
#include "model/TreeModel.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/PlacedHandles.h"

namespace
{
// The values are the remainders of the model's manipulator mode, so their order is the order in
// which the sets come round.
enum class EHandleSet
{
    None = 0,
    Placement = 1,
    Orientation = 2,
    Count
};
} // namespace

std::vector<CNodeManipulator> CLeafNode::MakeManipulators()
{
    const CTreeModel& model = *GetTreeModel();
    // The mode may count past the last set: a mode of 4 wraps to 1, the placement handles.
    const auto eSet = static_cast<EHandleSet>(model.m_iManipulatorMode % static_cast<int>(EHandleSet::Count));
    // A quarter of the leaf's width, held between 1 and 10 percent of the model's size, so that
    // tiny and huge leaves both stay easy to grab.
    const float fSize =
        Clamp(0.25f * m_fWidth, 0.01f * model.m_fModelSize, 0.1f * model.m_fModelSize) * model.m_fManipulatorSizeScale;
    const auto EditOf = [&](ELeaf eRecord) { return Edit(eRecord).GetLinkedProperty(); };

    const SPlacementSpot spot = FindHandleSpot(m_vecPosition);
    if (eSet == EHandleSet::Placement)
    {
        return SHandleMaker{this, spot.m_vecPosition, fSize}.PlacementSet(
            spot.m_matFrame, m_vecPosition, EditOf(ELeaf::Angle), EditOf(ELeaf::Distance), EditOf(ELeaf::Size));
    }
    if (eSet == EHandleSet::Orientation)
    {
        // These handles sit at the leaf itself, while the placement handles start from the spot on
        // the parent.
        return SHandleMaker{this, m_vecPosition, fSize}.OrientationSet(spot.m_matFrame, EditOf(ELeaf::UpRotation),
                                                                       EditOf(ELeaf::RightRotation),
                                                                       EditOf(ELeaf::OutRotation), EditOf(ELeaf::Size));
    }
    return {};
}
