/*
 * Builds the handles by which a placed node is dragged and turned. Each one starts in MakeHandle,
 * which copies the node, centre and size from the maker; Ring, Arrow and MakeLine then set what
 * differs. The two sets aim their handles by turning frames, because a handle follows the z axis
 * of its frame.
 */
#include "model/nodes/shared/PlacedHandles.h"

#include "model/graph/Node.h"
#include "model/nodes/shared/Orientation.h"

namespace
{
constexpr float c_fPixelsPerUnit = 500.0f;
constexpr float c_fSizeDrag = 10.0f;

CNodeManipulator MakeHandle(const SHandleMaker& maker, ENodeManipulatorKind eKind, const RylMatrix3& matFrame,
                            RylProperty* pProperty)
{
    CNodeManipulator handle;
    handle.m_eKind = eKind;
    handle.m_pNode = maker.m_pNode;
    handle.m_pProperty = pProperty;
    handle.m_matFrame = matFrame;
    handle.m_vecPosition = maker.m_vecCentre;
    handle.m_fSize = maker.m_fSize;
    return handle;
}

CNodeManipulator MakeLine(const SHandleMaker& maker, const RylMatrix3& matFrame, const RylVector3& vecEnd)
{
    CNodeManipulator handle = MakeHandle(maker, ENodeManipulatorKind::Line, matFrame, nullptr);
    handle.m_vecEnd = vecEnd;
    // A line's size is its own length, not the size shared by the other handles.
    handle.m_fSize = Distance(maker.m_vecCentre, vecEnd);
    return handle;
}
} // namespace

RylMatrix3 Turned(RylMatrix3 matFrame, const RylVector3& vecOwnAxis, float fDegrees)
{
    matFrame.RotateAxisAngle(vecOwnAxis, fDegrees);
    return matFrame;
}

CNodeManipulator SHandleMaker::Ring(ENodeManipulatorKind eKind, const RylMatrix3& matFrame, RylProperty* pProperty,
                                    float fSign) const
{
    CNodeManipulator handle = MakeHandle(*this, eKind, matFrame, pProperty);
    // A sign of -1 gives a scale of -500, so the same drag changes the value the other way.
    handle.m_fValueScale = c_fPixelsPerUnit * fSign;
    handle.m_bPixelChange = true;
    return handle;
}

CNodeManipulator SHandleMaker::Arrow(const RylMatrix3& matFrame, RylProperty* pProperty, float fValueScale) const
{
    CNodeManipulator handle = MakeHandle(*this, ENodeManipulatorKind::Arrow, matFrame, pProperty);
    // The arrow starts one handle size out from the centre: with size 2 and z pointing up, it sits
    // 2 above.
    handle.m_vecPosition += matFrame.Row(2) * m_fSize;
    handle.m_fValueScale = fValueScale;
    return handle;
}

// The set has a fixed order and length, so a caller that refreshes handles by index finds each in
// its old place. The position is a share of the parent's length, hence that length as the scale of
// its arrow. The distance arrow points from the centre to the node; if the two coincide, the
// rotation is the identity and the arrow keeps the node's own z axis. The size arrow points
// against z, clear of the position arrow.
std::vector<CNodeManipulator> SHandleMaker::PlacementSet(const RylMatrix3& matFrame, const RylVector3& vecNode,
                                                         RylProperty* pAngle, RylProperty* pDistance,
                                                         RylProperty* pSize) const
{
    const SCommonProperties& common = *m_pNode->GetCommonProperties();
    const CNode* pParent = m_pNode->GetParentNode();
    const RylMatrix3& matOwn = m_pNode->GetStartFrame();
    return {Ring(ENodeManipulatorKind::RingWithDisc, matFrame, common.m_pRotation),
            Ring(ENodeManipulatorKind::Ring, Turned(matFrame, c_vecUnitY, -90.0f), pAngle, -1.0f),
            Arrow(matFrame, common.m_pPosition, pParent ? pParent->GetLength() : 1.0f),
            Arrow(matOwn * RotationTowards(matOwn.Row(2), vecNode - m_vecCentre, 1.0f), pDistance),
            Arrow(Turned(matFrame, c_vecUnitX, 180.0f), pSize, c_fSizeDrag),
            MakeLine(*this, matFrame, vecNode)};
}

std::vector<CNodeManipulator> SHandleMaker::OrientationSet(const RylMatrix3& matFrame, RylProperty* pAboutX,
                                                           RylProperty* pAboutY, RylProperty* pAboutZ,
                                                           RylProperty* pSize) const
{
    const SCommonProperties& common = *m_pNode->GetCommonProperties();
    // These turns lay the z axis along the frame's x and y axes, so that one ring and one arrow
    // can serve each axis.
    const RylMatrix3 matAlongX = Turned(matFrame, c_vecUnitY, 90.0f);
    const RylMatrix3 matAlongY = Turned(matFrame, c_vecUnitX, -90.0f);
    return {Ring(ENodeManipulatorKind::RingWithDisc, matAlongX, pAboutX),
            Ring(ENodeManipulatorKind::Ring, matAlongY, pAboutY),
            Ring(ENodeManipulatorKind::Ring, matFrame, pAboutZ),
            Arrow(matAlongX, common.m_pX),
            Arrow(matAlongY, common.m_pY),
            Arrow(matFrame, common.m_pZ),
            Arrow(Turned(matFrame, c_vecUnitX, 180.0f), pSize, c_fSizeDrag)};
}
