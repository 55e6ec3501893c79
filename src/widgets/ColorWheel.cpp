/*
 * Shows and edits a colour with a ring for the hue and a square inside it for saturation and
 * value. Painting and mouse handling share one transform to wheel units, where the outer radius is
 * 1 and y points up, so what is drawn and what is hit agree. A press decides whether the ring or
 * the square is being dragged, later moves go to DragTo, and the release ends it. The square turns
 * with the hue, so DragTo has to undo that rotation first.
 */
#include "widgets/ColorWheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <numbers>

namespace
{
constexpr double c_fInnerRadius = 0.7;
constexpr double c_fPureRadius = 0.9; // beyond it lie the hues at full saturation and value
// Puts the square's corners exactly on the inner circle: half a side is 0.7 / 1.414, about 0.495.
constexpr double c_fHalfSquare = c_fInnerRadius / std::numbers::sqrt2;
constexpr int c_nCornerHue = 45; // at this hue the square stands upright; greys are shown with it

QPen PixelPen(const QColor& color, double fWidth)
{
    QPen pen(color, fWidth, Qt::SolidLine, Qt::RoundCap);
    // A cosmetic pen keeps its width in pixels; otherwise a width of 1 would be scaled up to the
    // wheel's whole radius.
    pen.setCosmetic(true);
    return pen;
}

QBrush HueRing(float fSaturation, float fValue)
{
    // The gradient runs clockwise in the wheel's units.
    QConicalGradient gradient(0.0, 0.0, 0.0);
    // The hues are counted backwards to make up for the direction: stop 1 gets 300 degrees. The
    // first and last stops are both hue 0, which closes the ring without a seam.
    for (int i = 0; i <= 6; ++i)
        gradient.setColorAt(i / 6.0, QColor::fromHsvF(float((6 - i) % 6) / 6.0f, fSaturation, fValue));
    return gradient;
}

QBrush Fade(const QPointF& ptFrom, const QColor& from, const QPointF& ptTo, const QColor& to)
{
    QLinearGradient gradient(ptFrom, ptTo);
    gradient.setStops({{0.0, from}, {1.0, to}});
    return gradient;
}
} // namespace

CColorWheel::CColorWheel(QWidget* pParent) : QWidget(pParent)
{
    setMinimumSize(100, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CColorWheel::SetColor(const QColor& color)
{
    m_Color = color;
    update();
}

QTransform CColorWheel::GetWheelTransform() const
{
    const double fHalf = std::min(width(), height()) / 2.0;
    // The negative y scale turns the axis upwards. In a 200 x 200 widget the scale is 99, which
    // leaves a pixel of margin for the outline.
    return QTransform::fromTranslate(width() / 2.0, fHalf).scale(fHalf - 1.0, 1.0 - fHalf);
}

int CColorWheel::GetHue() const
{
    // Qt reports -1 as the hue of a grey.
    return m_Color.hsvHue() < 0 ? c_nCornerHue : m_Color.hsvHue();
}

void CColorWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(GetWheelTransform());
    PaintRings(painter);
    // The square's upper right corner lies at 45 degrees, so turning by the difference points it
    // at the hue: 120 turns it by 75.
    painter.rotate(GetHue() - c_nCornerHue);
    PaintSquare(painter);
}

void CColorWheel::PaintRings(QPainter& painter) const
{
    // The discs are painted from large to small, each covering the middle of the one before, so
    // the order leaves two rings and a plain centre.
    const std::pair<double, QBrush> aDiscs[] = {{1.0, HueRing(1.0f, 1.0f)},
                                                {c_fPureRadius, HueRing(m_Color.hsvSaturationF(), m_Color.valueF())},
                                                {c_fInnerRadius, palette().window()}};
    painter.setPen(PixelPen(Qt::black, 1.0));
    for (const auto& [fRadius, brush] : aDiscs)
    {
        painter.setBrush(brush);
        painter.drawEllipse(QPointF(), fRadius, fRadius);
    }
}

void CColorWheel::PaintSquare(QPainter& painter) const
{
    const QPointF ptCorner(c_fHalfSquare, c_fHalfSquare);
    const QRectF square(-ptCorner, ptCorner);
    // With y upwards, topLeft is the corner seen at the lower left. White to hue runs along the
    // saturation, then black fades out as the value rises.
    painter.fillRect(square, Fade(square.topLeft(), Qt::white, square.topRight(), QColor::fromHsv(GetHue(), 255, 255)));
    painter.setBrush(Fade(square.topLeft(), Qt::black, square.bottomLeft(), QColor(0, 0, 0, 0)));
    painter.drawRect(square);

    for (const QPen& pen : {PixelPen(Qt::white, 3.5), PixelPen(Qt::black, 1.0)})
    {
        painter.setPen(pen);
        painter.drawLine(ptCorner, ptCorner * (c_fPureRadius / c_fInnerRadius));
    }

    // Full saturation and value land on the corner at the hue, none on the opposite one. The point
    // is mapped to pixels before the transform is reset, so the marker stays round and unrotated.
    const QPointF ptMarker =
        painter.transform().map(QPointF(m_Color.hsvSaturationF(), m_Color.valueF()) * square.width() - ptCorner);
    painter.resetTransform();
    for (const QPen& pen : {PixelPen(Qt::white, 10.0), PixelPen(Qt::black, 7.5), PixelPen(m_Color.rgb(), 6.0)})
    {
        painter.setPen(pen);
        painter.drawPoint(ptMarker);
    }
}

void CColorWheel::mousePressEvent(QMouseEvent* pEvent)
{
    const QPointF pt = GetWheelTransform().inverted().map(pEvent->position());
    const double fRadius = std::hypot(pt.x(), pt.y());
    if (pEvent->button() != Qt::LeftButton || fRadius > 1.0)
        return;
    // The choice holds until the release, so a drag may leave its area and still change the same
    // thing.
    m_eDrag = fRadius < c_fInnerRadius ? EDrag::Square : EDrag::Hue;
    DragTo(pt, fRadius > c_fPureRadius);
}

void CColorWheel::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_eDrag != EDrag::None)
        DragTo(GetWheelTransform().inverted().map(pEvent->position()), false);
}

void CColorWheel::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_eDrag = EDrag::None;
}

void CColorWheel::DragTo(const QPointF& ptWheel, bool bSnapToPure)
{
    int nHue = GetHue();
    int nSaturation = bSnapToPure ? 255 : m_Color.hsvSaturation();
    int nValue = bSnapToPure ? 255 : m_Color.value();
    if (m_eDrag == EDrag::Hue)
    {
        // atan2 gives -180 to 180 degrees; adding 360 before the remainder makes -90 into 270.
        nHue = (int(qRadiansToDegrees(std::atan2(ptWheel.y(), ptWheel.x()))) + 360) % 360;
    }
    else
    {
        // Dividing by the side gives -0.5 to 0.5 within the square, so 0.25 becomes a saturation
        // of 191. Points dragged outside are clamped to its edge.
        const QPointF pt = QTransform().rotate(c_nCornerHue - nHue).map(ptWheel) / (2.0 * c_fHalfSquare);
        nSaturation = std::clamp(int((pt.x() + 0.5) * 255.0), 0, 255);
        nValue = std::clamp(int((pt.y() + 0.5) * 255.0), 0, 255);
    }
    // Building the colour from HSV keeps the hue even when the saturation reaches 0, so the square
    // does not jump back to the hue for greys in mid-drag.
    SetColor(QColor::fromHsv(nHue, nSaturation, nValue, m_Color.alpha()));
    emit colorChanged(m_Color);
}
