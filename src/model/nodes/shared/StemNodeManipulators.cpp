// The handles through which the user drags the properties of a selected branch.
#include "framework/app/Messages.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/nodes/shared/StemNode.h"

using enum ENodeManipulatorKind;

float CStemNode::FitHandleSize(float fBulk) const
{
    const CTreeModel& model = *GetTreeModel();
    // The size follows the branch but stays between 2 and 5 percent of the model. In a model of
    // size 100, a bulk of 10 gives 5 and a bulk of 1 gives 2. The user's scale is applied after
    // the clamp and so can leave that range.
    return Clamp(fBulk, 0.02f * model.m_fModelSize, 0.05f * model.m_fModelSize) * model.m_fManipulatorSizeScale;
}

CNodeManipulator CStemNode::MakeHandle(ENodeManipulatorKind eKind, RylProperty* pProperty, const RylMatrix3& matFrame,
                                       const RylVector3& vecPosition, float fSize, float fValueScale)
{
    CNodeManipulator handle;
    handle.m_eKind = eKind;
    handle.m_pNode = this;
    handle.m_pProperty = pProperty;
    handle.m_matFrame = matFrame;
    // An arrow is pushed along the third row of its frame by its own size, while a ring stays
    // centred on the given position.
    handle.m_vecPosition = eKind == Arrow ? vecPosition + fSize * matFrame.Row(2) : vecPosition;
    handle.m_fSize = fSize;
    handle.m_fValueScale = fValueScale;
    // Rings are scaled in pixels per unit of the property, arrows in model units per unit of the
    // property.
    handle.m_bPixelChange = eKind != Arrow;
    return handle;
}

std::vector<CNodeManipulator> CStemNode::MakePlacementHandles(const RylVector3& vecPosition, float fSize)
{
    const CNode* pParent = GetParentNode();
    // The ring of the start angle is turned a quarter about Y, so that it doesn't coincide with
    // the ring of the rotation. The arrow is scaled by the parent's length, so dragging it that
    // far changes the position by 1. Without a parent the scale is 1.
    return {
        MakeHandle(RingWithDisc, m_pCommonProperties->m_pRotation, m_matStart, vecPosition, fSize,
                   c_fRingPixelsPerUnit),
        MakeHandle(Ring, Edit(m_sRecords.m_nStartAngle).GetLinkedProperty(),
                   RylMatrix3::Rotation(c_vecUnitY, -90.0f) * m_matStart, vecPosition, fSize, c_fRingPixelsPerUnit),
        MakeHandle(Arrow, m_pCommonProperties->m_pPosition, m_matStart, vecPosition, fSize,
                   pParent ? pParent->GetLength() : 1.0f),
    };
}

std::vector<CNodeManipulator> CStemNode::MakeManipulators()
{
    constexpr float c_fUnitsPerStrength = 10.0f;
    // The mode is a set of bits, and bit 0 must be on for these handles. Without properties or
    // main samples there is nothing to drag or no place to put a handle.
    if (!HasProperties() || GetMainSamples().empty() || !(GetTreeModel()->m_iManipulatorMode & 1))
        return {};

    // The order, shape handles first and then one arrow for each force, has to be the same on each
    // call, because UpdateManipulators replaces the handles by index.
    std::vector<CNodeManipulator> vHandles = MakeShapeHandles();
    for (const SForceProperty& force : m_vForceProperties)
    {
        // The arrow runs through the force.
        const float fRadius = force.m_pForce->GetBoundingRadius();
        vHandles.push_back(MakeHandle(Arrow, force.m_pProperty, RylMatrix3::Rotation(c_vecUnitY, 90.0f), {},
                                      2.0f * fRadius, c_fUnitsPerStrength));
        // Replaces the position from MakeHandle, which was worked out from an empty one. With a
        // radius of 3, the arrow has size 6 and is placed 3 units back along X from the force.
        vHandles.back().m_vecPosition = force.m_pForce->GetTranslation() - fRadius * c_vecUnitX;
    }
    return vHandles;
}

void CStemNode::AddManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    const std::vector<CNodeManipulator> vHandles = MakeManipulators();
    // Reset before the early return, so that UpdateManipulators leaves a node without handles
    // alone.
    m_nFirstManipulator = -1;
    if (vHandles.empty())
        return;

    // The base class has its turn while the list still ends where this node's handles will begin.
    CNode::AddManipulators(vManipulators);
    vManipulators.insert(vManipulators.end(), vHandles.begin(), vHandles.end());
    MarkManipulatorsMade();
}

void CStemNode::UpdateManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    if (!AreManipulatorsStale() || m_nFirstManipulator < 0 || m_nFirstManipulator >= std::ssize(vManipulators))
        return;

    int nIndex = m_nFirstManipulator;
    for (CNodeManipulator& handle : MakeManipulators())
    {
        // The node may have more handles now than when they were added, for example after gaining
        // a force. The next slot then belongs to another node, so the update stops there instead
        // of overwriting it, and the handles stay marked as stale.
        if (nIndex >= std::ssize(vManipulators) || vManipulators[nIndex].m_pNode != this)
        {
            Printf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n", GetName(), nIndex);
            return;
        }
        vManipulators[nIndex++] = std::move(handle);
    }
    MarkManipulatorsMade();
}
