// What a drag of the gizmo does to its objects. Every step starts again from the values that they had at the press.
#include "display/manipulators/TransformManipulator.h"

#include "display/ViewMath.h"
#include "framework/app/Messages.h"
#include "gl/Ryl3dCamera.h"
#include "model/ModelOwner.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
constexpr float c_fTumbleDegreesPerPixel = 0.3f;
constexpr float c_fScalePerPixel = 0.1f;

float Snap(float fValue, const SSnapSetting& snap)
{
    // Rounds to the nearest multiple of the unit: with a unit of 0.5, 1.3 becomes floor(2.6 + 0.5)
    // * 0.5 = 1.5. A unit of zero or less leaves the value alone and never reaches the division.
    return snap.m_bEnabled && snap.m_fUnit > 0.0f ? std::floor(fValue / snap.m_fUnit + 0.5f) * snap.m_fUnit : fValue;
}

RylVector3 Snap(const RylVector3& vec, const SSnapSetting& snap)
{
    return {Snap(vec.x, snap), Snap(vec.y, snap), Snap(vec.z, snap)};
}

// Such an ancestor is dragged too, and takes the object along.
bool HasSelectedAncestor(const RylDisplayObject& object, bool bNeedsTranslation)
{
    // The walk starts at the parent, so the object's own selection does not count. With
    // bNeedsTranslation, a selected ancestor without a translation is passed over and the search
    // goes on above it.
    for (const RylDisplayObject* pAncestor = object.GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
    {
        if (pAncestor->IsSelected() && (!bNeedsTranslation || pAncestor->HasTranslation()))
            return true;
    }
    return false;
}

bool IsAimedCamera(const RylDisplayObject* pObject)
{
    const auto* pCamera = dynamic_cast<const Ryl3dCamera*>(pObject);
    return pCamera && pCamera->HasTarget();
}

RylMatrix4 MakeRotation(const RylVector3& vecAxis, float fDegrees)
{
    RylMatrix4 mat;
    mat.RotateAxisAngle(vecAxis, fDegrees);
    return mat;
}

// The readouts start with "r" for a change and "a" for the resulting value.
std::string Describe(const char* pszPrefix, const RylVector3& vec)
{
    return FormatString("%s[%4.2f, %4.2f, %4.2f]", pszPrefix, vec.x, vec.y, vec.z);
}

std::string Describe(const char* pszPrefix, const RylAxisAngle& rotation)
{
    const RylVector3& vecAxis = rotation.m_vecAxis;
    return FormatString("%s[%g deg (%4.2f, %4.2f, %4.2f)]", pszPrefix, rotation.m_fAngle, vecAxis.x, vecAxis.y,
                        vecAxis.z);
}
} // namespace

bool CTransformManipulator::BeginDrag(const SCameraView& view, const RylVector2& vecPixel, CModelOwner& undo)
{
    ResetDrag();
    m_eGrabbed = HitTest(view, vecPixel);
    if (IsDragging() && m_eMode == EManipulatorMode::Translate)
    {
        ChooseDragPlane(view);
        // Translate measures from the point under the press. If the press misses the plane there
        // is no such point, so the drag is refused before any undo is recorded.
        if (!HitDragPlane(view, vecPixel))
            ResetDrag();
    }
    if (!IsDragging())
        return false;

    m_vecPressPixel = vecPixel;
    // Recorded once per drag, before a step writes to the objects. A control point is recorded
    // through its owner node.
    for (const SManipulatedObject& object : m_vObjects)
    {
        if (const auto* pPoint = dynamic_cast<const CControlPoint*>(object.m_pObject))
            undo.RecordUndo(pPoint->GetOwnerNode(), "cp manipulation");
        else
            undo.RecordUndo(object.m_pObject, "manipulation");
    }
    return true;
}

void CTransformManipulator::ResetDrag()
{
    m_eGrabbed = EHandleKind::None;
    m_vecDragOffset = {};
    m_matTumble = RylMatrix4();
    m_strRelativeReadout.clear();
    m_strAbsoluteReadout.clear();
}

void CTransformManipulator::Drag(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta,
                                 const SSnapSettings& snap)
{
    switch (GetHandleInfo(m_eGrabbed).m_eMode)
    {
    case EManipulatorMode::Translate:
        Translate(view, vecPixel, snap.m_sTranslation);
        break;
    case EManipulatorMode::Rotate:
        Rotate(view, vecPixel, vecDelta, snap.m_sRotation);
        break;
    case EManipulatorMode::Scale:
        Scale(vecPixel, vecDelta, snap.m_sScale);
        break;
    case EManipulatorMode::None:
        break;
    }
}

// ---- Translating ----

// Of the planes that hold the handle's axes, the one that faces the viewer most.
void CTransformManipulator::ChooseDragPlane(const SCameraView& view)
{
    const RylVector3& vecAxes = GetHandleInfo(m_eGrabbed).m_vecAxes;
    const RylVector3 vecView = ToLocal(view.m_vecDirection, GetDisplayFrame().GetBasis());
    float fBest = -1.0f;
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        // A plane holds the handle's axes if its normal is an axis that the handle does not use.
        // For a handle along x and a local view direction of (0.2, -0.5, 0.8), x is skipped and z
        // beats y, so the plane is z = 0.
        if (vecAxes[nAxis] != 0.0f || std::abs(vecView[nAxis]) <= fBest)
            continue;
        fBest = std::abs(vecView[nAxis]);
        m_sDragPlane = {RylMatrix3().Row(nAxis), 0.0f};
    }
}

std::optional<RylVector3> CTransformManipulator::HitDragPlane(const SCameraView& view, const RylVector2& vecPixel) const
{
    // The ray is brought into the work frame, where the plane passes through the origin. A hit
    // that is not finite counts as a miss.
    const auto ray = GetPixelRay(view, vecPixel, m_matWorkFrame);
    RylVector3 vecHit;
    if (ray && RayPlaneIntersectPositive(m_sDragPlane, *ray, vecHit) && vecHit.IsFinite())
        return vecHit;
    return std::nullopt;
}

void CTransformManipulator::Translate(const SCameraView& view, const RylVector2& vecPixel, const SSnapSetting& snap)
{
    // Both pixels are cast through the current view, so their difference is the whole move since
    // the press. If either misses, the objects stay where the last step put them.
    const auto vecHit = HitDragPlane(view, vecPixel);
    const auto vecPressHit = HitDragPlane(view, m_vecPressPixel);
    if (!vecHit || !vecPressHit)
        return;

    // Drops the motion that the handle does not allow: with an x handle, a difference of (2, 0.7,
    // 0) leaves (2, 0, 0).
    const RylVector3 vecMove = ComponentProduct(*vecHit - *vecPressHit, GetHandleInfo(m_eGrabbed).m_vecAxes);
    m_strRelativeReadout = Describe("r", vecMove);
    m_vecDragOffset = m_matWorkFrame.TransformDirection(vecMove);

    // By index, here and below: changing a control point may rebuild its curve, which takes objects away.
    for (size_t i = 0; i < m_vObjects.size(); ++i)
    {
        // A copy, because a reference into the list could dangle once the setter below changes the
        // list.
        const SManipulatedObject object = m_vObjects[i];
        if (m_eSystem == ECoordinateSystem::Local && IsAimedCamera(object.m_pObject))
        {
            Printf("<warning> Cameras that orient based on position can not be transformed with manipulators in "
                   "\"Local\" mode.\n");
            continue;
        }
        if (HasSelectedAncestor(*object.m_pObject, /*bNeedsTranslation=*/true))
            continue;

        // One object follows the gizmo. Of several, each goes along its own axes, or its parent's.
        RylVector3 vecLocalMove = vecMove;
        // The translation is relative to the parent, so the world move goes through the parent's
        // inverse frame. Several objects in parent mode take vecMove unchanged.
        if (m_eSystem == ECoordinateSystem::Global || m_vObjects.size() == 1)
            vecLocalMove = GetParentFrame(*object.m_pObject).Inverted().TransformDirection(m_vecDragOffset);
        else if (m_eSystem == ECoordinateSystem::Local)
            vecLocalMove = object.m_matRotation.TransformDirection(vecMove);

        // The resulting position is snapped, not the move, and in all three components: with a
        // unit of 1, (0.3, 2.4, 0) moved by 0.4 along x becomes (1, 2, 0).
        const RylVector3 vecTranslation = Snap(object.m_vecTranslation + vecLocalMove, snap);
        m_strAbsoluteReadout = Describe("a", vecTranslation);
        object.m_pObject->SetTranslation(vecTranslation);
    }
}

// ---- Rotating ----

void CTransformManipulator::Rotate(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta,
                                   const SSnapSetting& snap)
{
    RylMatrix4 matTurn;
    if (m_eGrabbed == EHandleKind::RotateTumble)
    {
        const RylVector2 vecDegrees = vecDelta * c_fTumbleDegreesPerPixel;
        // Unlike a ring's turn, the tumble is built up from the deltas, each applied after the
        // earlier ones and about the view's axes at that step. A delta of 10 in x adds 3 degrees;
        // snapping plays no part.
        m_matTumble =
            m_matTumble * MakeRotation(view.m_vecRight, -vecDegrees.y) * MakeRotation(view.m_vecUp, vecDegrees.x);
        matTurn = m_matTumble;
        m_strRelativeReadout = "r[free rotate]";
    }
    else
    {
        // A degree for each pixel along the piece of the ring that was grabbed.
        const RylAxisAngle turn{GetHandleInfo(m_eGrabbed).m_vecAxes,
                                Snap(Dot(vecPixel - m_vecPressPixel, m_vecHandleDirection.Normalized()), snap)};
        // The angle is the total since the press. Along a handle direction of (0.6, 0.8), a drag
        // of (10, 5) gives 6 + 4 = 10 degrees, which a snap unit of 15 rounds to 15.
        matTurn.Rotate(turn);
        m_strRelativeReadout = Describe("r", turn);
    }

    for (size_t i = 0; i < m_vObjects.size(); ++i)
    {
        const SManipulatedObject object = m_vObjects[i];
        if (!HasSelectedAncestor(*object.m_pObject, /*bNeedsTranslation=*/false))
            ApplyRotation(object, matTurn);
    }
}

void CTransformManipulator::ApplyRotation(const SManipulatedObject& object, const RylMatrix4& matTurn)
{
    RylDisplayObject& target = *object.m_pObject;
    if (m_eSystem != ECoordinateSystem::Global)
    {
        // Products apply from left to right: a turn in front of the stored rotation is about the
        // object's own axes, one behind it about the parent's. A tumble goes behind even in local
        // mode, since its axes come from the view.
        const bool bAboutOwnAxis = m_eSystem == ECoordinateSystem::Local && m_eGrabbed != EHandleKind::RotateTumble;
        const RylMatrix4 matRotation = bAboutOwnAxis ? matTurn * object.m_matRotation : object.m_matRotation * matTurn;
        m_strAbsoluteReadout = Describe("a", matRotation.GetAxisAngle());
        target.SetRotation(matRotation.GetAxisAngle());
        return;
    }

    const RylMatrix4 matParent = GetParentFrame(target);
    // Rebuilt from the stored press values, because earlier steps have already turned the object
    // itself.
    const RylMatrix4 matWorld = RylMatrix4::Scaling(object.m_vecScale) * object.m_matRotation *
                                RylMatrix4::Translation(object.m_vecTranslation) * matParent;
    // The gizmo of the light or the fan stands in a corner, and they must not swing about that.
    const RylVector3 vecPivot = IsOverlayTarget() ? matWorld.GetTranslation() : m_vecCenter;
    // Brings the pivot to the origin, turns, moves back and makes the result relative to the
    // parent. With a pivot of (5, 0, 0), a half turn about z takes an object from (7, 0, 0) to (3,
    // 0, 0).
    target.SetMatrix(matWorld * RylMatrix4::Translation(-vecPivot) * matTurn * RylMatrix4::Translation(vecPivot) *
                     matParent.Inverted());
}

// ---- Scaling ----

void CTransformManipulator::Scale(const RylVector2& vecPixel, const RylVector2& vecDelta, const SSnapSetting& snap)
{
    const float fGrowth = (vecPixel.y - m_vecPressPixel.y) * c_fScalePerPixel;
    // Here the change is snapped, not the result, and it is added, not multiplied: without
    // snapping, 15 pixels on an x handle take a scale of (2, 1, 1) to (3.5, 1, 1).
    const RylVector3 vecChange = Snap(GetHandleInfo(m_eGrabbed).m_vecAxes * fGrowth, snap);
    m_strRelativeReadout = Describe("r", vecChange);

    for (size_t i = 0; i < m_vObjects.size(); ++i)
    {
        const SManipulatedObject object = m_vObjects[i];
        if (HasSelectedAncestor(*object.m_pObject, /*bNeedsTranslation=*/false))
            continue;
        if (auto* pPoint = dynamic_cast<CControlPoint*>(object.m_pObject))
        {
            // Gets this step's move alone, not the growth since the press, and without snapping.
            pPoint->ScaleHandles(vecDelta.y * c_fScalePerPixel);
            continue;
        }
        m_strAbsoluteReadout = Describe("a", object.m_vecScale + vecChange);
        object.m_pObject->SetScale(object.m_vecScale + vecChange);
    }
}
