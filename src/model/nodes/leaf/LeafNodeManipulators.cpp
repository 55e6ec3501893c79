// The handles of a selected leaf.
#include "framework/app/Messages.h"
#include "model/TreeModel.h"
#include "model/graph/NodeManipulator.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/shared/Orientation.h"

namespace
{
enum class EHandleSet
{
    None = 0,
    Placement = 1,
    Orientation = 2,
    Count
};

constexpr float c_fPixelsPerUnit = 500.0f;
constexpr float c_fSizeDrag = 10.0f;

// Makes handles of one size round one point. A handle acts about, or along, the z axis of its frame.
struct SHandleMaker
{
    CNodeManipulator Make(ENodeManipulatorKind eKind, const RylMatrix3& matFrame, RylProperty* pProperty) const
    {
        CNodeManipulator handle;
        handle.m_eKind = eKind;
        handle.m_pNode = m_pNode;
        handle.m_pProperty = pProperty;
        handle.m_matFrame = matFrame;
        handle.m_vecPosition = m_vecCentre;
        handle.m_fSize = m_fSize;
        return handle;
    }

    CNodeManipulator Ring(ENodeManipulatorKind eKind, const RylMatrix3& matFrame, RylProperty* pProperty,
                          float fSign = 1.0f) const
    {
        CNodeManipulator handle = Make(eKind, matFrame, pProperty);
        handle.m_fValueScale = c_fPixelsPerUnit * fSign;
        handle.m_bPixelChange = true;
        return handle;
    }

    CNodeManipulator Arrow(const RylMatrix3& matFrame, RylProperty* pProperty, float fValueScale = 1.0f) const
    {
        CNodeManipulator handle = Make(ENodeManipulatorKind::Arrow, matFrame, pProperty);
        handle.m_vecPosition += matFrame.Row(2) * m_fSize;
        handle.m_fValueScale = fValueScale;
        return handle;
    }

    CNodeManipulator Line(const RylMatrix3& matFrame, const RylVector3& vecEnd) const
    {
        CNodeManipulator handle = Make(ENodeManipulatorKind::Line, matFrame, nullptr);
        handle.m_vecEnd = vecEnd;
        handle.m_fSize = Distance(m_vecCentre, vecEnd);
        return handle;
    }

    CNode* m_pNode;
    RylVector3 m_vecCentre;
    float m_fSize;
};

RylMatrix3 Turned(RylMatrix3 matFrame, const RylVector3& vecOwnAxis, float fDegrees)
{
    matFrame.RotateAxisAngle(vecOwnAxis, fDegrees);
    return matFrame;
}
} // namespace

// The handles follow the spot on the parent, before the leaf's own angle and offsets.
SPlacementSpot CLeafNode::FindHandleSpot() const
{
    const CNode* pParent = GetParentNode();
    SPlacementSpot spot;
    if (pParent && pParent->GetLength() > 0.0f &&
        pParent->PlaceChild({.m_fPercent = Clamp01(GetPositionOffset() + m_fAbsoluteStartPercent),
                             .m_fTurn = GetRotationOffset() + m_fAngleStartPercent,
                             .m_uiSeedId = m_uiSeedId,
                             .m_pGenerator = m_pGenerator},
                            spot))
        return spot;
    return {m_vecPosition, m_matStart, m_matStart};
}

std::vector<CNodeManipulator> CLeafNode::MakeManipulators()
{
    using enum ENodeManipulatorKind;
    const CTreeModel& model = *GetTreeModel();
    const auto eSet = static_cast<EHandleSet>(model.m_iManipulatorMode % static_cast<int>(EHandleSet::Count));
    const float fSize =
        Clamp(0.25f * m_fWidth, 0.01f * model.m_fModelSize, 0.1f * model.m_fModelSize) * model.m_fManipulatorSizeScale;
    const SCommonProperties& common = *m_pCommonProperties;
    const auto EditOf = [&](ELeaf eRecord) { return Edit(eRecord).GetLinkedProperty(); };

    const SPlacementSpot spot = FindHandleSpot();
    const RylMatrix3& matAlongZ = spot.m_matFrame;
    const RylMatrix3 matAgainstZ = Turned(matAlongZ, c_vecUnitX, 180.0f);
    if (eSet == EHandleSet::Placement)
    {
        const SHandleMaker maker{this, spot.m_vecPosition, fSize};
        const RylMatrix3 matToLeaf =
            m_matStart * RotationTowards(m_matStart.Row(2), m_vecPosition - spot.m_vecPosition, 1.0f);
        return {maker.Ring(RingWithDisc, matAlongZ, common.m_pRotation),
                maker.Ring(Ring, Turned(matAlongZ, c_vecUnitY, -90.0f), EditOf(ELeaf::Angle), -1.0f),
                maker.Arrow(matAlongZ, common.m_pPosition, GetParentNode() ? GetParentNode()->GetLength() : 1.0f),
                maker.Arrow(matToLeaf, EditOf(ELeaf::Distance)),
                maker.Arrow(matAgainstZ, EditOf(ELeaf::Size), c_fSizeDrag),
                maker.Line(matAlongZ, m_vecPosition)};
    }
    if (eSet == EHandleSet::Orientation)
    {
        const SHandleMaker maker{this, m_vecPosition, fSize};
        const RylMatrix3 matAlongX = Turned(matAlongZ, c_vecUnitY, 90.0f);
        const RylMatrix3 matAlongY = Turned(matAlongZ, c_vecUnitX, -90.0f);
        return {maker.Ring(RingWithDisc, matAlongX, EditOf(ELeaf::UpRotation)),
                maker.Ring(Ring, matAlongY, EditOf(ELeaf::RightRotation)),
                maker.Ring(Ring, matAlongZ, EditOf(ELeaf::OutRotation)),
                maker.Arrow(matAlongX, common.m_pX),
                maker.Arrow(matAlongY, common.m_pY),
                maker.Arrow(matAlongZ, common.m_pZ),
                maker.Arrow(matAgainstZ, EditOf(ELeaf::Size), c_fSizeDrag)};
    }
    return {};
}

void CLeafNode::AddManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    m_nFirstManipulator = -1;
    if (m_vLods.empty() || !HasProperties())
        return;
    CNode::AddManipulators(vManipulators);
    std::ranges::move(MakeManipulators(), std::back_inserter(vManipulators));
}

void CLeafNode::UpdateManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    if (m_nFirstManipulator < 0)
        return;
    m_bManipulatorsStale = false;

    int nIndex = m_nFirstManipulator;
    for (CNodeManipulator& handle : MakeManipulators())
    {
        if (nIndex >= std::ssize(vManipulators))
        {
            Printf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n", GetName(), nIndex);
            return;
        }
        vManipulators[nIndex++] = std::move(handle);
    }
}
