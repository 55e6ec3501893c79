/*
 * Replaces the look of a QSlider with a gradient through the stops and a marker at the value.
 * Painting turns the value into a position and the mouse handler turns a position back into a
 * value, both counting from the left or from the bottom.
 */
#include "widgets/ColorSlider.h"

#include "widgets/ColorButton.h"

#include <QMouseEvent>
#include <QPainter>

CColorSlider::CColorSlider(Qt::Orientation eOrientation, QWidget* pParent) : QSlider(eOrientation, pParent)
{
    if (eOrientation == Qt::Horizontal)
        setMinimumWidth(40);
    else
        setMaximumWidth(16);
}

void CColorSlider::SetStops(std::vector<QColor> vStops)
{
    m_vStops = std::move(vStops);
    update();
}

void CColorSlider::paintEvent(QPaintEvent*)
{
    const bool bHorizontal = orientation() == Qt::Horizontal;
    const QRect bar = rect().adjusted(0, 0, -1, -1);

    QPainter painter(this);
    if (m_vStops.front().alpha() < 255)
        PaintCheckerboard(painter, bar, Qt::white, Qt::gray);

    QLinearGradient gradient(bar.bottomLeft(), bHorizontal ? bar.bottomRight() : bar.topLeft());
    // Three stops land at 0, 0.5 and 1. A single stop would divide by zero, hence the minimum of
    // two.
    for (size_t i = 0; i < m_vStops.size(); ++i)
        gradient.setColorAt(double(i) / double(m_vStops.size() - 1), m_vStops[i]);
    painter.setBrush(gradient);
    painter.setPen(Qt::darkGray);
    painter.drawRect(bar);

    const int nExtent = bHorizontal ? bar.width() : bar.height();
    // With an extent of 100 and a range of 0 to 255, the value 51 gives 20. The inner maximum
    // guards against an empty range.
    const int nAt = std::max(nExtent * (value() - minimum()) / std::max(maximum() - minimum(), 1), 1);
    const QLine marker =
        bHorizontal ? QLine(nAt, 0, nAt, bar.height()) : QLine(0, nExtent - nAt, bar.width(), nExtent - nAt);
    for (const QPen& pen : {QPen(Qt::darkGray, 3), QPen(Qt::white, 1)})
    {
        painter.setPen(pen);
        painter.drawLine(marker);
    }
}

void CColorSlider::mouseMoveEvent(QMouseEvent* pEvent)
{
    const int nRange = maximum() - minimum();
    const QPoint pt = pEvent->pos();
    // At a width of 100, x = 40 gives 102 of 255. Positions outside the widget overshoot, and
    // setValue bounds them to the range.
    setValue(minimum() +
             (orientation() == Qt::Horizontal ? nRange * pt.x() / width() : nRange * (height() - pt.y()) / height()));
    pEvent->accept();
}
