/*
 * Turns horizontal drags into pixel distances and draws a cylinder whose ridges move along. Press,
 * move, release and hiding share m_bDragging, which pairs each start signal with one end. A move
 * counts its whole steps before it emits SignalValueChanged, so a receiver can read GetWholeSteps
 * in its slot.
 */
#include "widgets/ThumbWheel.h"

#include "framework/app/RylSysApp.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace
{
constexpr int c_nRidgeSpacing = 20;
constexpr int c_nCylinderBrightness = 50;
} // namespace

CThumbWheel::CThumbWheel(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::FocusPolicy(Qt::TabFocus | Qt::ClickFocus));
}

void CThumbWheel::mousePressEvent(QMouseEvent* pEvent)
{
    m_nPreviousX = pEvent->pos().x();
    // Another button pressed during a drag starts no second spin.
    if (!std::exchange(m_bDragging, true))
        emit SignalStartSpin();
}

void CThumbWheel::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bDragging)
        return;
    const int nX = pEvent->pos().x();
    const int nDelta = (nX - std::exchange(m_nPreviousX, nX)) * (SysApp().IsShiftDown() ? 10 : 1);
    m_nOffset += nDelta;
    CountWholeSteps(nDelta);
    emit SignalValueChanged(nDelta);
    update();
}

void CThumbWheel::CountWholeSteps(int nDelta)
{
    m_nWholeSteps = 0;
    // A move against the remainder only clears it: after 15, a move of -30 counts no step.
    if (nDelta == 0 || nDelta * m_nStepRemainder < 0)
    {
        m_nStepRemainder = 0;
        return;
    }
    // A remainder of exactly one spacing waits for the next move.
    m_nStepRemainder += nDelta;
    // Taking 1 off towards zero makes a step need more than 20 pixels: 15 + 10 = 25 gives 24 / 20
    // = 1 and leaves 5, while exactly 20 gives 19 / 20 = 0.
    m_nWholeSteps = (m_nStepRemainder - (nDelta > 0 ? 1 : -1)) / c_nRidgeSpacing;
    m_nStepRemainder -= m_nWholeSteps * c_nRidgeSpacing;
}

void CThumbWheel::mouseReleaseEvent(QMouseEvent*)
{
    EndDrag();
}

void CThumbWheel::hideEvent(QHideEvent*)
{
    EndDrag();
}

void CThumbWheel::EndDrag()
{
    if (std::exchange(m_bDragging, false))
        emit SignalEndSpin();
}

QColor CThumbWheel::ShadeAt(int nX, int nBase) const
{
    const double fRoundness = isEnabled() ? 60.0 : 0.0;
    const int nShade = int(std::sin(nX / (contentsRect().width() - 1.0) * std::numbers::pi) * fRoundness + nBase);
    return QColor(int(nShade * 0.9), int(nShade * 0.95), nShade);
}

void CThumbWheel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    // ShadeAt divides by the width less one.
    if (area.width() < 2)
        return;

    if (m_background.isNull())
    {
        m_background = QPixmap(area.size());
        QPainter cylinder(&m_background);
        for (int nX = 0; nX < area.width(); ++nX)
            cylinder.fillRect(nX, 0, 1, area.height(), ShadeAt(nX, c_nCylinderBrightness));
    }

    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);

    const int nRidgeBrightness = isEnabled() ? 38 : 45;
    for (int nX = m_nOffset % c_nRidgeSpacing; nX < area.width(); nX += c_nRidgeSpacing)
    {
        // A negative offset gives a negative remainder. At -1 the second column of the two-pixel
        // ridge still shows; further left nothing does.
        if (nX >= -1)
            painter.fillRect(nX, 0, 2, area.height(), ShadeAt(std::max(nX, 0), nRidgeBrightness));
    }

    painter.setPen(QColor(nRidgeBrightness, nRidgeBrightness, nRidgeBrightness));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.drawRect(area.adjusted(1, 1, -2, -2));
}

void CThumbWheel::resizeEvent(QResizeEvent*)
{
    m_background = {};
}

void CThumbWheel::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::EnabledChange)
        m_background = {};
    QWidget::changeEvent(pEvent);
}
