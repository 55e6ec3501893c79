// Who gets the mouse: a border, a node's handle, the gizmo, a dragged object, a stroke, or else the projection.
#include "display/3dDisplaySystem.h"

#include "model/TreeModel.h"
#include "model/graph/Node.h"

namespace
{
constexpr float c_fLongestMove = 300.0f; // pixels; a longer one is the pointer jumping to another screen

bool IsDown(EMouseAction eAction)
{
    return SysApp().IsMouseButtonDown(eAction);
}

EViewCursor GetSplitterCursor(const SSplitterHit& splitter)
{
    if (splitter.m_bUpright && splitter.m_bLevel)
        return EViewCursor::SizeAll;
    return splitter.m_bUpright ? EViewCursor::SplitLeftRight : EViewCursor::SplitUpDown;
}
} // namespace

// ---- Buttons ----

void C3dDisplaySystem::MousePress(const RylMouseState& mouse)
{
    // Stored before anything else, since the helpers below read the pointer from m_cMouse and not
    // from a parameter.
    m_cMouse = mouse;
    // A drag whose release never arrived must not carry on with this press.
    m_cTransformManipulator.ResetDrag();
    m_sDraggedSplitter = m_cLayout.HitTestSplitter(mouse.GetPosition());
    // A border takes the press of any button. The projection hears nothing of it, so the later
    // release finds no left button down there and neither clicks nor selects.
    if (m_sDraggedSplitter)
    {
        m_owner.SetViewCursor(GetSplitterCursor(m_sDraggedSplitter));
        return;
    }

    // The press shows nothing new unless it moved the active viewport or took hold of a handle; the drag that follows
    // draws its own frames.
    const EViewportPosition eWasActive = GetActiveViewport();
    // Must precede the manipulators and the coordinates, which both refer to the active viewport.
    m_cLayout.SetActive(m_cLayout.DetermineProjection(mouse.GetPosition()));
    UpdateManipulators();
    const auto [x, y] = ConvertMouseToProjectionCoordinates();
    bool bChanged = GetActiveViewport() != eWasActive;
    if (mouse.GetButton() == EMouseButton::Left)
        bChanged |= PressLeftButton();
    else if (mouse.GetButton() == EMouseButton::Middle)
        GetActiveProjection().MiddlePress(x, y, mouse);
    if (bChanged)
        SysApp().RequestRedraw();
}

bool C3dDisplaySystem::PressLeftButton()
{
    m_bClickCancelled = false;
    const SCameraView& view = GetActiveView();
    // Nodes' handles are tried before the gizmo. Whichever takes the press keeps it from the
    // projection and from picking, so dragging a handle cannot also select something.
    if (m_cNodeManipulators.BeginDrag(view, m_cMouse.GetPosition(), m_model.GetOwner()) ||
        m_cTransformManipulator.BeginDrag(view, m_cMouse.GetPosition(), m_model.GetOwner()))
        return true;

    const auto [x, y] = ConvertMouseToProjectionCoordinates();
    GetActiveProjection().LeftPress(x, y, m_cMouse);
    // With the navigation button down as well, the drag is meant for the view, so nothing is to be
    // grabbed.
    if (IsDown(EMouseAction::Navigate))
        return false;
    // What lies under the pointer is known only when the next frame answers the request. With the
    // navigation key the press begins a stroke instead, except in focus mode, where it asks for
    // nothing.
    if (!IsNavigationKeyHeld())
        RequestPick(EPickPurpose::Press);
    else if (!m_owner.IsInFocusMode())
        RequestPick(EPickPurpose::Stroke);
    return false;
}

void C3dDisplaySystem::MouseRelease(const RylMouseState& mouse)
{
    m_cMouse = mouse;
    m_sDraggedSplitter = {};
    bool bChanged = false;
    // When a node's handle was dragged, the gizmo is not even asked; the reset below covers both
    // cases.
    if (m_cNodeManipulators.EndDrag() || m_cTransformManipulator.IsDragging())
    {
        m_cTransformManipulator.ResetDrag();
        UpdateManipulators();
        bChanged = true;
    }

    if (mouse.GetButton() == EMouseButton::Left)
        bChanged |= ReleaseLeftButton();
    else if (mouse.GetButton() == EMouseButton::Middle)
        GetActiveProjection().MiddleRelease(mouse);

    // Has to follow ReleaseLeftButton, which asks the translator whether it moved to tell a
    // finished object drag from a click.
    bChanged |= m_cTranslator.HasMoved();
    m_cTranslator.Reset();
    if (bChanged)
        SysApp().RequestRedraw();
}

// True when the picture changes with the release itself; a click's pick asks for its own frame.
bool C3dDisplaySystem::ReleaseLeftButton()
{
    // No frame came between the press and now, and there is nothing left to take hold of.
    CancelPicks(EPickPurpose::Press);
    CancelPicks(EPickPurpose::Stroke);

    // Otherwise the press went to a border or a handle.
    CProjection& projection = GetActiveProjection();
    if (!projection.IsLeftDown())
        return false;

    const auto [x, y] = ConvertMouseToProjectionCoordinates();
    // Called before the other uses are weighed, so that the projection learns of the release on
    // every path below.
    const bool bClicked = projection.LeftRelease(x, y, m_cMouse);
    // With V or F the drag has turned the light or the fan.
    const bool bUsedOtherwise = m_bClickCancelled || m_cStroke.GetNode() || m_cTranslator.HasMoved() ||
                                SysApp().IsKeyDown('V') || SysApp().IsKeyDown('F');
    // Stops only after the stroke's node was looked at above. While the navigation key is held the
    // stroke outlives the button, and MouseMove ends it once the key is up.
    if (!IsNavigationKeyHeld())
        m_cStroke.Stop();
    if (bUsedOtherwise)
        return true;

    // A click must wait for a pick in the next frame, whereas the box of a dragged selection is
    // evaluated at once.
    if (bClicked)
        RequestPick(EPickPurpose::Click);
    else if (const auto box = projection.GetSelectionBox())
        SelectInBox(*box);
    // A plane view draws the rectangle of a selection while it is dragged.
    return !bClicked && IsActiveProjectionOrtho();
}

void C3dDisplaySystem::MouseDoubleClick(const RylMouseState& mouse)
{
    m_cMouse = mouse;
    if (mouse.GetButton() == EMouseButton::Middle)
    {
        // Activates the viewport under the pointer first, so that this is the one the toggle works
        // on.
        m_cLayout.SetActive(m_cLayout.DetermineProjection(mouse.GetPosition()));
        m_cLayout.ToggleSingleViewport();
    }
    else if (mouse.GetButton() != EMouseButton::Left)
    {
        return;
    }
    else if (!m_hoverPoint)
    {
        // No hover point means empty space, a light or the fan.
        ZoomAll(/*bAllViewports=*/false);
    }
    else if (!SysApp().IsAltDown())
    {
        ZoomToHoverPoint();
    }
    else if (auto* pNode = dynamic_cast<CNode*>(m_pHoverObject))
    {
        // With Alt, only a node starts a focus; over another object the double click merely
        // redraws.
        SysApp().SelectAll(false);
        m_model.BeginComputeFocus({pNode});
    }
    SysApp().RequestRedraw();
}

void C3dDisplaySystem::MouseWheel(const RylMouseState& mouse, int nDelta)
{
    m_cMouse = mouse;
    // The key is tested first, so that a wheel turn with it held does not detach the view from a
    // scene camera. A locked camera ignores the wheel.
    if (IsNavigationKeyHeld() || !DetachFromSceneCamera())
        return;
    GetActiveProjection().MouseWheel(nDelta, mouse);
    SysApp().RequestRedraw();
}

// ---- Moves ----

bool C3dDisplaySystem::MouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool& bIgnored,
                                 float fDragScale)
{
    const bool bSelect = IsDown(EMouseAction::Select);
    const bool bNavigate = IsDown(EMouseAction::Navigate);
    const bool bContext = IsDown(EMouseAction::Context);
    // Comes before the jump test, so that even a dropped move can end a stroke.
    if (!bSelect && !IsNavigationKeyHeld())
        m_cStroke.Stop();
    // An unanswered hover request refers to an older position; at most the newest is worth a pick.
    CancelPicks(EPickPurpose::Hover);
    // A dropped move leaves m_cMouse at the last accepted position. A step of exactly 300 still
    // counts.
    if (std::abs(vecDelta.x) > c_fLongestMove)
    {
        bIgnored = true;
        return false;
    }

    m_cMouse = mouse;
    RepairManipulators();
    if (!bSelect && !bNavigate && !bContext)
        return Hover();

    // The order settles who owns the drag: a border, then a grabbed object, then the viewport.
    // Pressing the navigation button during an object drag hands the moves to the viewport until
    // it is let go.
    if (bSelect && m_sDraggedSplitter)
        m_cLayout.MoveSplit(m_sDraggedSplitter, vecDelta);
    else if (bSelect && !bNavigate && m_cTranslator.IsActive())
    {
        // Takes the pointer's position and not the step, unlike the drags in DragInViewport.
        m_cTranslator.Drag(GetActiveView(), mouse.GetPosition());
        // The property bar shows where the objects are, as it does after a drag of the gizmo.
        if (m_cTranslator.HasMoved())
            SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    }
    else if (bSelect || bNavigate || SysApp().IsMayaAltNavigation())
        DragInViewport(vecDelta, fDragScale);
    return true;
}

// True when the picture changes.
bool C3dDisplaySystem::Hover()
{
    const RylVector2& vecPixel = m_cMouse.GetPosition();
    const EViewportPosition eUnderPointer = m_cLayout.DetermineProjection(vecPixel);
    bool bChanged = eUnderPointer != GetActiveViewport();
    if (bChanged)
    {
        // Merely moving the pointer into another viewport makes it active, and the tests below
        // then use its view.
        m_cLayout.SetActive(eUnderPointer);
        UpdateManipulators();
    }

    bChanged |= m_cNodeManipulators.UpdateHover(vecPixel, GetActiveView());
    if (!m_cNodeManipulators.IsHovering())
    {
        const EHandleKind eBefore = m_cTransformManipulator.GetHoveredHandle();
        // The compound assignment evaluates its right side even when bChanged is already true, so
        // the hit test is not skipped. A redraw is due only if the handle differs from the one
        // before.
        bChanged |= m_cTransformManipulator.HitTest(GetActiveView(), vecPixel) != eBefore;
    }

    // Borders come first, as in MousePress, so the cursor announces what a press would take hold
    // of.
    if (const SSplitterHit splitter = m_cLayout.HitTestSplitter(vecPixel))
        m_owner.SetViewCursor(GetSplitterCursor(splitter));
    else if (m_cNodeManipulators.IsHovering())
        m_owner.SetViewCursor(EViewCursor::SizeAll);
    else
        SetCursorShape(m_cTransformManipulator.GetHoveredHandle());

    if (m_sSettings.m_bHoverEnabled)
        RequestPick(EPickPurpose::Hover);
    // A pick is answered only by a frame, so with hovering enabled each move must ask for one.
    return bChanged || m_sSettings.m_bHoverEnabled;
}

void C3dDisplaySystem::DragInViewport(const RylVector2& vecDelta, float fDragScale)
{
    const RylVector2& vecPixel = m_cMouse.GetPosition();
    if (m_cNodeManipulators.Drag(GetActiveView(), vecPixel, vecDelta))
    {
        m_model.Invalidate();
        SysApp().RequestRedraw();
    }
    else if (m_cTransformManipulator.IsDragging())
    {
        // The snap steps are those of the active viewport's grid, so the same drag can snap
        // differently in another view.
        const RylGrid& grid = GetActive().m_cGrid;
        m_cTransformManipulator.Drag(GetActiveView(), vecPixel, vecDelta,
                                     {grid.GetTransSnap(), grid.GetRotSnap(), grid.GetScaleSnap()});
        // Goes by the grabbed handle, because the pointer may leave it during the drag.
        SetCursorShape(m_cTransformManipulator.GetGrabbedHandle());
        SysApp().UpdatePropertyBar(/*bRebuild=*/false, /*bImmediate=*/false);
    }
    else if (m_cStroke.IsDrawing())
    {
        m_cStroke.AddHandDrawnPoint(GetActiveView(), vecPixel);
    }
    else if (!IsNavigationKeyHeld() && DetachFromSceneCamera())
    {
        const auto [x, y] = ConvertMouseToProjectionCoordinates();
        // Set before the move that it applies to.
        GetActiveProjection().SetDragScale(fDragScale);
        GetActiveProjection().MouseMove(x, y, vecDelta, m_cMouse);
        // The view may have moved under the pointer, so what lies there has to be found again.
        if (m_sSettings.m_bHoverEnabled)
            RequestPick(EPickPurpose::Hover);
    }
}

void C3dDisplaySystem::SetCursorShape(EHandleKind eHandle)
{
    // None is dealt with first, so that GetHandleInfo is asked only about real handles.
    if (eHandle == EHandleKind::None)
        m_owner.SetViewCursor(EViewCursor::Arrow);
    else if (GetHandleInfo(eHandle).m_eMode == EManipulatorMode::Rotate)
        m_owner.SetViewCursor(EViewCursor::Rotate);
    else
        m_owner.SetViewCursor(EViewCursor::SizeAll);
}

// ---- Questions about the pointer ----

std::pair<int, int> C3dDisplaySystem::ConvertMouseToProjectionCoordinates() const
{
    // Measured from the lower left corner of the full rectangle, letterbox bars included: in a
    // viewport at (400, 300) the pixel (450, 320) becomes (50, 20). A drag that leaves the
    // viewport can give negative values.
    const SViewportRect rect = m_cLayout.GetRect(GetActiveViewport());
    return {m_cMouse.GetX() - rect.m_nX, m_cMouse.GetY() - rect.m_nY};
}

bool C3dDisplaySystem::IsMouseOverViewportLabel(const RylMouseState* pMouse) const
{
    const RylMouseState& mouse = pMouse ? *pMouse : m_cMouse;
    const SViewportRect rect = m_cLayout.GetRect(GetActiveViewport());
    const int nFromLeft = mouse.GetX() - rect.m_nX;
    // The label hangs from the top edge while y counts upwards: in a viewport from 300 to 600, a
    // pointer at 590 is 10 below the top. Only the active viewport's label is tested.
    const int nFromTop = rect.m_nY + rect.m_nHeight - mouse.GetY();
    return nFromLeft >= 0 && nFromLeft <= GetActiveProjection().GetLabelWidth() && nFromTop >= 0 &&
           nFromTop <= CProjection::c_nLabelHeight;
}

SWorldSegment C3dDisplaySystem::GetMouseRay() const
{
    // Depth 0 is the near plane and 1 the far one.
    const auto vecNear = Unproject(GetActiveView(), m_cMouse.GetPosition(), 0.0f);
    const auto vecFar = Unproject(GetActiveView(), m_cMouse.GetPosition(), 1.0f);
    if (vecNear && vecFar)
        return {*vecNear, *vecFar};

    Printf("<warning> Failed to compute automatic force location\n");
    // Callers get a usable segment even when a point cannot be computed: a line of length 20 along
    // y through the origin.
    return {{0.0f, -10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
}
