/*
 * Paints the canvas from back to front: ground and frame, grid, the faint picture from before a
 * drag or scaling, variance band, shadows, curve, handles and points, and last the selection box.
 * The curve is sampled from the property while handles and points come from m_cPoints, so the two
 * can differ while a dragged point is at a place that was not accepted. The helpers called after
 * the property check in paintEvent rely on it. DrawDot replaces the painter's pen and brush, so
 * lines are drawn before dots.
 */
#include "editors/curves/BezierSplineEditor.h"

#include <QGuiApplication>
#include <QPainter>

namespace
{
constexpr double c_fWidestGridGap = 100.0;
constexpr double c_fNarrowestGridGap = 8.0;
constexpr QPointF c_ptShadowOffset(2.0, 2.0);
const QColor c_shadow(0, 0, 0, 40);

void DrawDot(QPainter& painter, const QPointF& pt, double fDiameter, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(pt, fDiameter / 2.0, fDiameter / 2.0);
}

// Where the grid lines cross an axis of that many pixels, given the pixel of 0 and the pixels per unit.
std::vector<double> GetGridLines(double fOrigin, double fUnit, int nPixels)
{
    // fUnit has to be above zero, or the second loop never ends. A unit of 300 pixels is halved to
    // 75 and one of 5 becomes 50; halving stops above 50, so at most one of the loops does
    // anything.
    double fGap = fUnit;
    while (fGap > c_fWidestGridGap)
        fGap /= 2.0;
    while (fGap < c_fNarrowestGridGap)
        fGap *= 10.0;

    std::vector<double> vLines;
    // Steps back from the origin to the first line: origin 250 with a gap of 75 gives 25, then
    // 100, 175 and 250. A negative origin starts less than one gap outside the canvas.
    for (double fAt = std::fmod(fOrigin, fGap); fAt < nPixels; fAt += fGap)
        vLines.push_back(fAt);
    return vLines;
}
} // namespace

void CBezierSplineEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window().color());
    // The canvas looks let into the window: a shadow under its left and top edges.
    const QPolygonF frame{QPointF(0.0, height()), c_ptShadowOffset, QPointF(width(), c_ptShadowOffset.y())};
    painter.setPen(QPen(c_shadow, 5.0));
    painter.drawPolyline(frame);
    if (!m_pSplineProperty)
        return;

    // Drawn before antialiasing is switched on, which could blur the thin grid lines.
    PaintGrid(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintReference(painter);
    PaintVariance(painter);

    const QPolygonF line = SampleCurve(GetCurve());
    PaintShadows(painter, line);
    painter.setPen(QPen(GetCurveColor(*m_pSplineProperty.Get(), m_bProfile), 1.5));
    painter.drawPolyline(line);
    PaintItems(painter);

    if (m_eMode == EMode::DragBox)
    {
        // A paint event carries no modifiers, so the keyboard state is asked. Red announces that a
        // release with Alt zooms into the box instead of selecting.
        const bool bZooms = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
        painter.setPen(QPen(QColor::fromRgbF(0.7f, bZooms ? 0.0f : 0.7f, 0.0f), 1.0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(ToPixels(GetBox().m_vecMin), ToPixels(GetBox().m_vecMax)));
    }
}

QPolygonF CBezierSplineEditor::SampleCurve(const RylBezierSpline& curve, float fRaise) const
{
    const bool bClamp = IsCurveClamped(*m_pSplineProperty.Get(), m_bProfile);
    QPolygonF line;
    for (int i = 0; i <= width(); ++i)
    {
        // The samples span x from 0 to 1 whatever the view, and the loop's <= includes x = 1. In a
        // view 0.1 wide they lie ten pixels apart.
        const float fX = float(i) / float(width());
        const float fY = curve.Evaluate(fX) + fRaise;
        // Clamped after the raise, so the edges of the variance band stop at 0 and 1 as well.
        line << ToPixels({fX, bClamp ? std::clamp(fY, 0.0f, 1.0f) : fY});
    }
    return line;
}

void CBezierSplineEditor::PaintGrid(QPainter& painter) const
{
    const QRectF unit(ToPixels({0.0f, 1.0f}), ToPixels({1.0f, 0.0f}));
    const QColor ground = palette().window().color();
    const QColor light = ground.lighter(150);
    painter.fillRect(unit, light);

    // Halfway between the ground and the unit square, so the lines show on both.
    painter.setPen(QColor((ground.red() + light.red()) / 2, (ground.green() + light.green()) / 2,
                          (ground.blue() + light.blue()) / 2));
    for (const double fX : GetGridLines(unit.left(), width() / double(m_rectView.GetWidth()), width()))
        painter.drawLine(QLineF(fX, 0.0, fX, height()));
    for (const double fY : GetGridLines(unit.top(), height() / double(m_rectView.GetHeight()), height()))
        painter.drawLine(QLineF(0.0, fY, width(), fY));
}

void CBezierSplineEditor::PaintReference(QPainter& painter) const
{
    if (m_eMode == EMode::Scale)
    {
        const double fY = ToPixels({0.0f, m_fScalePivot}).y();
        painter.setPen(QColor::fromRgbF(0.6f, 0.6f, 0.0f));
        painter.drawLine(QLineF(0.0, fY, width(), fY));
    }
    else if (m_eMode != EMode::DragItems)
    {
        // The ghost is set for a drag or a scaling; in other modes it may be left over from an
        // earlier one.
        return;
    }

    const QColor faint(255, 255, 255, 40);
    painter.setPen(faint);
    painter.drawPolyline(SampleCurve(m_cGhost.ToCurve()));
    for (const SCurveEditPoint& point : m_cGhost.GetPoints())
        DrawDot(painter, ToPixels(point.m_vecPosition), 7.0, faint);
}

void CBezierSplineEditor::PaintVariance(QPainter& painter) const
{
    // Brings the variance to the curve's own units, since the band is drawn around unscaled curve
    // heights.
    const float fSpread = std::abs(m_pSplineProperty->GetVariance() / GetValueScale());
    if (m_bProfile || !m_pSplineProperty->HasFlag(ESplineFlag::HasVariance) || fSpread == 0.0f)
        return;

    QPolygonF band = SampleCurve(GetCurve(), fSpread);
    // The upper edge from right to left and then the lower one from left to right make one closed
    // outline; without the reversal the polygon would cross itself.
    std::reverse(band.begin(), band.end());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.7f, 1.0f, 0.8f, 0.15f));
    painter.drawPolygon(band << SampleCurve(GetCurve(), -fSpread));
}

void CBezierSplineEditor::PaintShadows(QPainter& painter, const QPolygonF& line) const
{
    painter.setPen(QPen(c_shadow, 3.0));
    painter.drawPolyline(line.translated(c_ptShadowOffset));
    for (const auto& [vecAt, vecHandle, abSelected] : m_cPoints.GetPoints())
    {
        if (vecHandle != RylVector2())
            painter.drawLine(
                QLineF(ToPixels(vecAt - vecHandle), ToPixels(vecAt + vecHandle)).translated(c_ptShadowOffset));
    }
    // Wider than the dots painted over them later, which measure 8 and 11 pixels with their rims.
    for (const SCurveEditItem& item : m_cPoints.GetItems())
        DrawDot(painter, ToPixels(m_cPoints.GetPosition(item)) + c_ptShadowOffset, item.IsHandle() ? 10 : 13, c_shadow);
}

void CBezierSplineEditor::PaintItems(QPainter& painter) const
{
    painter.setPen(QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    for (const auto& [vecAt, vecHandle, abSelected] : m_cPoints.GetPoints())
        painter.drawLine(ToPixels(vecAt - vecHandle), ToPixels(vecAt + vecHandle));

    // Points lie over handles.
    std::vector<SCurveEditItem> vItems = m_cPoints.GetItems();
    std::ranges::stable_partition(vItems, &SCurveEditItem::IsHandle);
    for (const SCurveEditItem& item : vItems)
    {
        const QPointF pt = ToPixels(m_cPoints.GetPosition(item));
        const double fSize = item.IsHandle() ? 6.0 : 9.0;
        const QColor normal = item.IsHandle() ? QColor(153, 153, 255) : QColor(0, 217, 0);
        const QColor hovered = item.IsHandle() ? QColor(128, 179, 255) : QColor(0, 255, 0);
        // Largest first: a selected point gets 14 pixels of yellow, 11 of dark rim and 9 of its
        // own colour, so the selection shows as a ring.
        if (m_cPoints.IsSelected(item))
            DrawDot(painter, pt, fSize + 5.0, Qt::yellow);
        DrawDot(painter, pt, fSize + 2.0, QColor(0, 0, 0, 128));
        DrawDot(painter, pt, fSize, item == m_hover ? hovered : normal);
    }
}
