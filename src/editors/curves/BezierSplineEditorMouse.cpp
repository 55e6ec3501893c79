/*
 * Turns mouse and wheel input into selections, drags, view changes and the context menu, with
 * m_eMode deciding what a move or a release means. A press leaves Hover, the first real move turns
 * Pressed into an item or box drag, and a release leads back to Hover, or to Pan while the middle
 * button is still down. Scale differs: a press ends it and releases leave it alone. Both pixel
 * conversions read m_rectView, so a view change shifts picking, dragging and painting together.
 */
#include "editors/curves/BezierSplineEditor.h"

#include "framework/app/RylMouseState.h"

#include <QMenu>
#include <QMouseEvent>

namespace
{
constexpr double c_fPickPixels = 10.0;
constexpr float c_fClosestZoom = 0.1f; // of the larger extent, for the wheel and the zoom drag
constexpr float c_fMinExtent = 0.001f;
constexpr float c_fMaxExtent = 1e6f;
} // namespace

// Pixel y grows downwards and curve y upwards, hence the count from m_vecMax.y: in a view from 0
// to 1 that is 200 pixels high, y 0.25 lands on pixel 150.
QPointF CBezierSplineEditor::ToPixels(const RylVector2& vecCurve) const
{
    return {(vecCurve.x - m_rectView.m_vecMin.x) / m_rectView.GetWidth() * float(width()),
            (m_rectView.m_vecMax.y - vecCurve.y) / m_rectView.GetHeight() * float(height())};
}

RylVector2 CBezierSplineEditor::ToCurveUnits(const QPointF& ptPixels) const
{
    return {m_rectView.m_vecMin.x + m_rectView.GetWidth() * float(ptPixels.x() / width()),
            m_rectView.m_vecMax.y - m_rectView.GetHeight() * float(ptPixels.y() / height())};
}

// A view that is too thin, too large or of negative extent is dropped and the old one stays, which
// keeps the divisions in ToPixels away from zero.
void CBezierSplineEditor::SetView(const RylRect& view)
{
    const auto isUsable = [](float fExtent) { return fExtent > c_fMinExtent && fExtent < c_fMaxExtent; };
    if (isUsable(view.GetWidth()) && isUsable(view.GetHeight()))
        m_rectView = view;
    update();
}

// A positive amount zooms out.
void CBezierSplineEditor::ZoomView(float fAmount)
{
    // The floor of 0.1 keeps one large step from collapsing or flipping the view.
    const float fFactor = std::max(1.0f + (GetReverseNavigation().m_bZooming ? -fAmount : fAmount), 0.1f);
    if (fFactor < 1.0f && std::max(m_rectView.GetWidth(), m_rectView.GetHeight()) <= c_fClosestZoom)
        return;
    const RylVector2 vecHalf = m_rectView.GetSize() * (0.5f * fFactor);
    SetView({m_rectView.GetCenter() - vecHalf, m_rectView.GetCenter() + vecHalf});
}

void CBezierSplineEditor::wheelEvent(QWheelEvent* pEvent)
{
    ZoomView(0.001f * float(pEvent->angleDelta().y()));
}

void CBezierSplineEditor::UpdateHover()
{
    m_hover.reset();
    double fNearest = c_fPickPixels;
    for (const SCurveEditItem& item : m_cPoints.GetItems())
    {
        const double fDistance = QLineF(ToPixels(m_cPoints.GetPosition(item)), m_ptMouse).length();
        // On a tie the earlier item stays, so a point wins over its own handles.
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            m_hover = item;
        }
    }
}

// A handle is always the only selected item.
void CBezierSplineEditor::SelectHovered(bool bToggle, bool bKeepOthers)
{
    // Read first, because DeselectHandles may clear the very flag it asks for. Pressing an already
    // selected point keeps the others selected, so a group can be dragged by one of its members.
    const bool bWasSelected = m_hover && m_cPoints.IsSelected(*m_hover);
    m_cPoints.DeselectHandles();
    if (!(bKeepOthers || bWasSelected) || (m_hover && m_hover->IsHandle()))
        ClearSelection();
    if (m_hover)
        m_cPoints.Select(*m_hover, !(bToggle && bWasSelected));
}

void CBezierSplineEditor::mousePressEvent(QMouseEvent* pEvent)
{
    m_ptMouse = pEvent->position();
    if (!m_pSplineProperty)
        return;
    if (m_eMode == EMode::Scale)
    {
        m_eMode = EMode::Hover;
        ApplyCurve();
        return SyncFromCurve();
    }

    SyncFromCurve();
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    if (pEvent->button() == Qt::MiddleButton || (bLeft && pEvent->modifiers().testFlag(Qt::AltModifier)))
    {
        if (m_eMode != EMode::DragItems)
            m_eMode = m_eMode == EMode::Hover ? EMode::Pan : EMode::ZoomDrag;
    }
    else if (bLeft)
    {
        m_eMode = m_eMode == EMode::Pan ? EMode::ZoomDrag : EMode::Pressed;
        m_ptPress = m_ptMouse;
    }
    else if (pEvent->button() == Qt::RightButton && m_eMode == EMode::Hover)
    {
        ShowContextMenu();
    }
}

void CBezierSplineEditor::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // Qt sends a quick second press as a double-click, so those not meant for points are passed
    // on; otherwise a fast second middle press would not pan.
    if (pEvent->button() != Qt::LeftButton || m_eMode != EMode::Hover || !m_pSplineProperty)
        return mousePressEvent(pEvent);

    m_ptMouse = pEvent->position();
    UpdateHover();
    if (m_hover)
        RunEdit(&CCurvePoints::ToggleHandles);
    else
        InsertPointOnCurve();
}

void CBezierSplineEditor::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPointF ptBefore = std::exchange(m_ptMouse, pEvent->position());
    if (!m_pSplineProperty || m_ptMouse == ptBefore)
        return;
    // The next real move uses up the flag in whatever mode, but is swallowed only while scaling.
    if (std::exchange(m_bSkipNextMove, false) && m_eMode == EMode::Scale)
        return;
    if (m_eMode == EMode::Pressed)
        BeginLeftDrag(pEvent->modifiers());

    const auto fPixelsUp = float(ptBefore.y() - m_ptMouse.y());
    switch (m_eMode)
    {
    case EMode::DragItems:
        DragItems(pEvent->modifiers().testFlag(Qt::ShiftModifier));
        break;
    case EMode::Pan: {
        const float fSign = GetReverseNavigation().m_bPanning ? -1.0f : 1.0f;
        // Both positions are converted with the old view, so without reversal the spot under the
        // mouse stays under it.
        const RylVector2 vecShift = (ToCurveUnits(ptBefore) - ToCurveUnits(m_ptMouse)) * fSign;
        SetView({m_rectView.m_vecMin + vecShift, m_rectView.m_vecMax + vecShift});
        break;
    }
    case EMode::ZoomDrag:
        ZoomView(0.01f * fPixelsUp);
        break;
    case EMode::Scale:
        DragScale(fPixelsUp);
        break;
    case EMode::Hover:
        UpdateHover();
        break;
    default:
        break;
    }

    // A number that is being typed into a box is left alone.
    if (hasFocus())
        UpdateXYBoxes();
    update();
}

void CBezierSplineEditor::BeginLeftDrag(Qt::KeyboardModifiers modifiers)
{
    SelectHovered(false, modifiers.testFlag(Qt::ControlModifier));
    m_eMode = m_hover ? EMode::DragItems : EMode::DragBox;
    if (!m_hover)
        return;
    // Copied after the selection is settled, since DragItems starts from this copy on each move
    // and shifts what is selected in it.
    m_cGhost = m_cPoints;
    m_eAxisLock = EAxisLock::None;
    emit AboutToChange();
}

void CBezierSplineEditor::DragItems(bool bLockAxis)
{
    // Measured from the press and applied to the ghost, so rounding does not add up from move to
    // move.
    const QPointF ptMoved = m_ptMouse - m_ptPress;
    // The axis is chosen once and held until Shift is let go: 30 pixels across and 10 up gives
    // Horizontal, and y then stays put even if the mouse climbs later.
    if (!bLockAxis)
        m_eAxisLock = EAxisLock::None;
    else if (m_eAxisLock == EAxisLock::None)
        m_eAxisLock = std::abs(ptMoved.y()) < std::abs(ptMoved.x()) ? EAxisLock::Horizontal : EAxisLock::Vertical;

    const RylVector2 vecOffset = ToCurveUnits(m_ptMouse) - ToCurveUnits(m_ptPress);
    CCurvePoints before = std::exchange(m_cPoints, m_cGhost);
    m_cPoints.MoveSelection({m_eAxisLock == EAxisLock::Vertical ? 0.0f : vecOffset.x,
                             m_eAxisLock == EAxisLock::Horizontal ? 0.0f : vecOffset.y});

    // A handle stops where the curve would fold; a point follows the mouse and snaps back on release.
    if (!ApplyCurve() && m_hover && m_hover->IsHandle())
        m_cPoints = std::move(before);
}

RylRect CBezierSplineEditor::GetBox() const
{
    RylRect box;
    box.Grow(ToCurveUnits(m_ptPress));
    box.Grow(Min(Max(ToCurveUnits(m_ptMouse), m_rectView.m_vecMin), m_rectView.m_vecMax));
    return box;
}

void CBezierSplineEditor::mouseReleaseEvent(QMouseEvent* pEvent)
{
    // buttons() no longer holds the released button: letting go of the left one in a zoom drag
    // falls back to panning, letting go of the middle one ends it.
    if (m_eMode == EMode::Pan || m_eMode == EMode::ZoomDrag)
        m_eMode = pEvent->buttons().testFlag(Qt::MiddleButton) ? EMode::Pan : EMode::Hover;
    else if (pEvent->button() == Qt::LeftButton && m_eMode != EMode::Scale)
        ReleaseLeft(pEvent->modifiers());
}

void CBezierSplineEditor::ReleaseLeft(Qt::KeyboardModifiers modifiers)
{
    const bool bControl = modifiers.testFlag(Qt::ControlModifier);
    // Reset first, so code reached through CurveChanged already finds Hover. The release after a
    // press that ended the scaling finds Hover too and only syncs.
    const EMode eEnded = std::exchange(m_eMode, EMode::Hover);
    if (eEnded == EMode::Pressed)
        SelectHovered(bControl, bControl);
    else if (eEnded == EMode::DragBox && modifiers.testFlag(Qt::AltModifier))
        SetView(GetBox());
    else if (eEnded == EMode::DragBox)
        m_cPoints.SelectInBox(GetBox(), bControl);
    else if (eEnded == EMode::DragItems)
        emit CurveChanged(false); // the dialog may have held the changes back during the drag
    SyncFromCurve();
}

void CBezierSplineEditor::ShowContextMenu()
{
    if (m_hover)
        m_cPoints.Select(*m_hover, true);
    // Comes after the hovered item is selected, so a hovered handle does not stay selected and the
    // menu starts with points alone.
    m_cPoints.DeselectHandles();
    update();

    auto* pMenu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this call and delete itself.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    FillContextMenu(*pMenu);
    pMenu->popup(mapToGlobal(m_ptMouse.toPoint()));
}
