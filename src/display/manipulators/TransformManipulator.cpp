// Where the gizmo stands, and which of its handles lies under the pointer.
#include "display/manipulators/TransformManipulator.h"

#include "display/OverlayDraw.h"
#include "display/ViewMath.h"
#include "framework/app/Messages.h"
#include "model/forces/RylLight.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/wind/Fan.h"

namespace
{
using enum EManipulatorMode;

// In pixels.
constexpr float c_fGrabDistance = 5.0f;
constexpr float c_fCornerInset = 32.0f;
constexpr float c_fFanBelowLight = 65.0f;

// In the order of EHandleKind.
constexpr SHandleInfo c_aHandles[] = {
    {"none", None, {0, 0, 0}},
    {"translate [x]", Translate, {1, 0, 0}},
    {"translate [y]", Translate, {0, 1, 0}},
    {"translate [z]", Translate, {0, 0, 1}},
    {"translate [xy]", Translate, {1, 1, 0}},
    {"translate [yz]", Translate, {0, 1, 1}},
    {"translate [xz]", Translate, {1, 0, 1}},
    {"rotate [x]", Rotate, {1, 0, 0}},
    {"rotate [y]", Rotate, {0, 1, 0}},
    {"rotate [z]", Rotate, {0, 0, 1}},
    {"rotate [tumble]", Rotate, {0, 0, 0}},
    {"scale [x]", Scale, {1, 0, 0}},
    {"scale [y]", Scale, {0, 1, 0}},
    {"scale [z]", Scale, {0, 0, 1}},
    {"scale [xy]", Scale, {1, 1, 0}},
    {"scale [yz]", Scale, {0, 1, 1}},
    {"scale [xz]", Scale, {1, 0, 1}},
    {"scale [xyz]", Scale, {1, 1, 1}},
};

// The handles of each mode, in the order in which they win the pointer.
std::vector<EHandleKind> GetArmHandles(EManipulatorMode eMode)
{
    using enum EHandleKind;
    // Any mode but Translate gets the scale handles, so Rotate has to be dealt with before this is
    // called.
    if (eMode == Translate)
        return {TranslateX, TranslateY, TranslateZ, TranslateXY, TranslateYZ, TranslateXZ};
    return {ScaleX, ScaleY, ScaleZ, ScaleXYZ, ScaleXY, ScaleYZ, ScaleXZ};
}

bool CanActOn(EManipulatorMode eMode, const RylDisplayObject& object)
{
    // None matches no object, so in that mode the gizmo stays empty.
    return (eMode == Translate && object.HasTranslation()) || (eMode == Rotate && object.HasRotation()) ||
           (eMode == Scale && object.HasScale());
}

const CControlPoint* AsControlPoint(const RylDisplayObject* pObject)
{
    return dynamic_cast<const CControlPoint*>(pObject);
}
} // namespace

const SHandleInfo& GetHandleInfo(EHandleKind eKind)
{
    // The kind is the index into the table and is not checked, so a new kind needs its row at the
    // same place.
    return c_aHandles[static_cast<size_t>(eKind)];
}

RylMatrix4 GetParentFrame(const RylDisplayObject& object)
{
    return object.GetParent() ? object.GetParent()->GetWorldMatrix() : RylMatrix4();
}

void CTransformManipulator::SetMode(EManipulatorMode eMode)
{
    if (eMode < EManipulatorMode::None || eMode > EManipulatorMode::Scale)
        eMode = EManipulatorMode::None;
    // Setting the same mode again keeps the objects and a running drag.
    if (std::exchange(m_eMode, eMode) == eMode)
        return;
    ResetDrag();
    m_vObjects.clear();
    m_eHovered = EHandleKind::None;
}

void CTransformManipulator::SetCoordinateSystem(ECoordinateSystem eSystem)
{
    const bool bKnown = eSystem == ECoordinateSystem::Parent || eSystem == ECoordinateSystem::Local;
    m_eSystem = bKnown ? eSystem : ECoordinateSystem::Global;
}

// ---- Placing ----

void CTransformManipulator::Update(const SCameraView& view, const std::vector<RylDisplayObject*>& vSelected)
{
    // A drag is measured from the stored start values and the work frame, so neither may be
    // renewed before it ends.
    if (IsDragging())
        return;

    CollectObjects(vSelected);
    // PlaceOnObjects divides by the number of objects and reads the first one, so it must not run
    // on an empty list.
    if (m_vObjects.empty())
    {
        m_eHovered = EHandleKind::None;
        return;
    }
    PlaceOnObjects();
    if (IsOverlayTarget())
        PlaceInCorner(view);
}

void CTransformManipulator::CollectObjects(const std::vector<RylDisplayObject*>& vSelected)
{
    m_vObjects.clear();
    for (RylDisplayObject* pObject : vSelected)
    {
        if (!CanActOn(m_eMode, *pObject))
            continue;
        // The first point of a curve is fixed to the parent branch.
        if (const CControlPoint* pPoint = AsControlPoint(pObject); pPoint && pPoint->GetIndex() < 1)
            break;

        // The rotation is also kept as a matrix, because PlaceOnObjects falls back on it when the
        // work frame cannot be used.
        RylMatrix4 matRotation;
        matRotation.Rotate(pObject->GetRotation());
        m_vObjects.push_back({pObject, pObject->GetTranslation(), pObject->GetScale(), matRotation});
    }

    // A tangent handle has nothing to turn about itself.
    const CControlPoint* pOnly = m_vObjects.size() == 1 ? AsControlPoint(m_vObjects.front().m_pObject) : nullptr;
    if (pOnly && !pOnly->IsMainPoint() && m_eMode == EManipulatorMode::Rotate)
        m_vObjects.clear();
}

void CTransformManipulator::PlaceOnObjects()
{
    RylVector3 vecSum;
    const CControlPoint* pFirstKnot = nullptr;
    for (const SManipulatedObject& object : m_vObjects)
    {
        vecSum += object.m_pObject->GetWorldMatrix().GetTranslation();
        const CControlPoint* pPoint = AsControlPoint(object.m_pObject);
        if (pPoint && pPoint->IsMainPoint() && (!pFirstKnot || pPoint->GetIndex() < pFirstKnot->GetIndex()))
            pFirstKnot = pPoint;
    }
    // The selected knot with the lowest index takes the gizmo if there is one. Otherwise it stands
    // at the mean of the world positions: objects at x = 2 and x = 6 put it at x = 4.
    m_vecCenter = pFirstKnot ? pFirstKnot->GetTranslation() : vecSum / float(m_vObjects.size());

    const RylDisplayObject& first = *m_vObjects.front().m_pObject;
    const bool bOwnAxes = m_eSystem == ECoordinateSystem::Local || m_eMode == EManipulatorMode::Scale;
    // The default axes remain when several objects are held, so Parent and Local matter for a
    // single one. Scale uses a single object's own axes in every system.
    m_matWorkFrame = RylMatrix4();
    if (m_vObjects.size() == 1 && bOwnAxes)
        m_matWorkFrame = first.GetWorldMatrix();
    else if (m_vObjects.size() == 1 && m_eSystem == ECoordinateSystem::Parent)
        m_matWorkFrame = GetParentFrame(first);

    // An object that was scaled flat must keep the handles that can make it thick again.
    if (!std::isnormal(m_matWorkFrame.GetBasis().Determinant()))
        m_matWorkFrame = m_vObjects.front().m_matRotation;
    // The translation comes last, since the assignments above replace the whole matrix.
    m_matWorkFrame.SetTranslation(m_vecCenter);
}

void CTransformManipulator::PlaceInCorner(const SCameraView& view)
{
    const SViewportRect& rect = view.m_sViewport;
    // When no corner position can be found, here or below, the gizmo stays where PlaceOnObjects
    // put it.
    if (rect.m_nWidth <= 0 || rect.m_nHeight <= 0)
        return;

    const bool bFan = dynamic_cast<const CFan*>(m_vObjects.front().m_pObject) != nullptr;
    // In a viewport of 800 by 600 at the origin, a light's gizmo stands at (768, 568) and the
    // fan's at (768, 503).
    const RylVector2 vecPixel(float(rect.m_nX + rect.m_nWidth) - c_fCornerInset,
                              float(rect.m_nY + rect.m_nHeight) - c_fCornerInset - (bFan ? c_fFanBelowLight : 0.0f));
    const auto ray = GetPixelRay(view, vecPixel);
    if (!ray)
    {
        Printf("<error>Failed to compute overlay manipulator position\n");
        return;
    }

    // Halfway between the clip planes, neither of them cuts the rings.
    const float fAhead = view.m_bOrthographic ? 0.0f : 0.5f * (view.m_fNear + view.m_fFar);
    const RylVector3 vecAhead = view.m_vecPosition + view.m_vecDirection * fAhead;
    // The dot product projects vecAhead onto the ray, whose direction must have unit length for
    // this. With clip planes at 1 and 101, vecAhead lies 51 in front of a perspective viewer.
    m_vecCenter = ray->PointAt(Dot(vecAhead - ray->m_vecOrigin, ray->m_vecDirection));
    // The object's orientation is kept, but its scale is dropped from the work frame.
    m_matWorkFrame = GetDisplayFrame();
    m_matWorkFrame.SetTranslation(m_vecCenter);
}

void CTransformManipulator::RemoveObject(const RylBase* pObject)
{
    if (std::erase_if(m_vObjects, [&](const SManipulatedObject& object) { return object.m_pObject == pObject; }) > 0)
        ResetDrag();
}

bool CTransformManipulator::IsOverlayTarget() const
{
    // With no object or several, pOnly is null; both casts then give null and the answer is false.
    const RylDisplayObject* pOnly = m_vObjects.size() == 1 ? m_vObjects.front().m_pObject : nullptr;
    return dynamic_cast<const RylLight*>(pOnly) || dynamic_cast<const CFan*>(pOnly);
}

float CTransformManipulator::ComputeSize(const SCameraView& view) const
{
    const float fStep = (view.m_fFar - view.m_fNear) / 1000.0f;
    // Measures how many pixels a small step to the right covers at the center, so that the gizmo
    // keeps its size on the screen at any distance. If a step of 1 covers 20 pixels, an arm of 100
    // pixels is 5 units long, a ring has radius 3.5, and in the corner 1.75.
    const float fPixels =
        Distance(ProjectToPixel(view, m_vecCenter), ProjectToPixel(view, m_vecCenter + view.m_vecRight * fStep));
    // A step that covers no pixels counts as one unit per pixel, which avoids a division by zero.
    const float fLength = m_fSizeFactor * c_fArmPixels * (fPixels > 0.0f ? fStep / fPixels : 1.0f);
    return fLength * (m_eMode == EManipulatorMode::Rotate ? c_fRingFraction : 1.0f) * (IsOverlayTarget() ? 0.5f : 1.0f);
}

RylMatrix4 CTransformManipulator::GetDisplayFrame() const
{
    // The work frame may be scaled. Without this step the handles would be stretched or skewed
    // along with the object.
    RylMatrix4 mat = m_matWorkFrame;
    mat.Orthonormalize();
    return mat;
}

std::vector<RylVector3> CTransformManipulator::MakeRing(int nAxis, float fRadius)
{
    constexpr RylMatrix3 c_matAxes;
    // Taking the next two axes in cyclic order gives the right-handed sense: the ring about z runs
    // from x to y, and the one about x from y to z.
    return MakeCircle({}, c_matAxes.Row((nAxis + 1) % 3) * fRadius, c_matAxes.Row((nAxis + 2) % 3) * fRadius,
                      c_nRingSegments);
}

// ---- Hit testing ----

std::vector<CTransformManipulator::SHitSegment> CTransformManipulator::BuildHitSegments(const SCameraView& view) const
{
    const float fLength = ComputeSize(view);
    const RylMatrix4 matFrame = GetDisplayFrame();
    std::vector<SHitSegment> vSegments;
    const auto Add = [&](const RylVector3& vecFrom, const RylVector3& vecTo, EHandleKind eKind) {
        const SHitSegment segment{ProjectToPixel(view, vecFrom, matFrame), ProjectToPixel(view, vecTo, matFrame),
                                  eKind};
        // An arm that is seen end-on cannot be dragged along.
        if (Distance(segment.m_vecStart, segment.m_vecEnd) > 0.01f)
            vSegments.push_back(segment);
    };

    if (m_eMode == EManipulatorMode::Rotate)
    {
        const auto IsInFront = [&](const RylVector3& vecPoint) {
            // TransformDirection leaves out the translation, so the depth is relative to the
            // gizmo's center. The slack keeps the whole of a ring that faces the viewer, where
            // rounding would otherwise drop parts of it.
            return Dot(matFrame.TransformDirection(vecPoint), view.m_vecDirection) <= 1e-3f * fLength;
        };
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            const std::vector<RylVector3> vRing = MakeRing(nAxis, fLength);
            for (size_t i = 0; i + 1 < vRing.size(); ++i)
            {
                // The cast relies on RotateX, RotateY and RotateZ following one another in the
                // enum.
                if (IsInFront(vRing[i]) && IsInFront(vRing[i + 1]))
                    Add(vRing[i], vRing[i + 1], EHandleKind(int(EHandleKind::RotateX) + nAxis));
            }
        }
        return vSegments;
    }

    for (const EHandleKind eKind : GetArmHandles(m_eMode))
    {
        // An arm runs to the origin; a bracket has a short leg along each of its axes.
        const RylVector3& vecAxes = GetHandleInfo(eKind).m_vecAxes;
        // The axes hold zeros and ones, so the exact comparison picks out single axes. For a
        // length of 10, the x arm runs from (0, 0, 0) to (10, 0, 0), while the xy bracket has its
        // corner at (10, 10, 0) and legs from (9, 10, 0) and (10, 9, 0).
        const float fLeg = vecAxes.LengthSquared() == 1.0f ? fLength : c_fBracketFraction * fLength;
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            if (vecAxes[nAxis] != 0.0f)
                Add(vecAxes * fLength - RylMatrix3().Row(nAxis) * fLeg, vecAxes * fLength, eKind);
        }
    }
    return vSegments;
}

EHandleKind CTransformManipulator::HitTest(const SCameraView& view, const RylVector2& vecPixel)
{
    m_eHovered = EHandleKind::None;
    // In a perspective view the center must lie ahead of the viewer, or nothing can be hit.
    const bool bBehindViewer = !view.m_bOrthographic && Dot(m_vecCenter - view.m_vecPosition, view.m_vecDirection) <= 0;
    if (m_vObjects.empty() || bBehindViewer)
        return m_eHovered;

    for (const SHitSegment& segment : BuildHitSegments(view))
    {
        // The first segment within reach wins, not the nearest, so the order of the handles
        // matters. Where the three arms meet at the center, x is taken before y and z.
        if (DistanceToSegment(vecPixel, segment.m_vecStart, segment.m_vecEnd) < c_fGrabDistance)
        {
            // For an arm or a bracket leg this points outwards, away from the center. It keeps its
            // value when a later test hits nothing.
            m_vecHandleDirection = segment.m_vecEnd - segment.m_vecStart;
            return m_eHovered = segment.m_eKind;
        }
    }

    // The tumble area is a filled disc of 100 * 0.7 + 5 = 75 pixels at a size factor of 1. It is
    // tried last because it lies under the rings, which would otherwise be out of reach.
    const float fTumbleRadius = m_fSizeFactor * c_fArmPixels * c_fRingFraction + c_fGrabDistance;
    if (m_eMode == EManipulatorMode::Rotate && Distance(vecPixel, ProjectToPixel(view, m_vecCenter)) < fTumbleRadius)
        m_eHovered = EHandleKind::RotateTumble;
    return m_eHovered;
}
