/*
 * Paints the image, the fitted triangles and the pivot over a checkerboard. Points are in texture
 * space, with (0, 0) at the bottom left and (1, 1) at the top right of the image. GetImageRect
 * serves both painting and dragging, so the pivot is drawn where the mouse put it.
 */
#include "editors/assets/cutout/OptimalMeshWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{
constexpr int c_nCheckerSide = 7;

QBrush Checkerboard()
{
    // Two lighter squares on the diagonal make a tile of 14 by 14 pixels that repeats as a
    // checkerboard.
    QImage tile(2 * c_nCheckerSide, 2 * c_nCheckerSide, QImage::Format_RGB32);
    tile.fill(QColor::fromRgbF(0.35f, 0.35f, 0.35f));
    QPainter painter(&tile);
    for (const int nX : {0, c_nCheckerSide})
        painter.fillRect(nX, c_nCheckerSide - nX, c_nCheckerSide, c_nCheckerSide, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    return QImage(tile);
}
} // namespace

COptimalMeshWidget::COptimalMeshWidget(QWidget* pParent) : QWidget(pParent)
{
    setMinimumSize(50, 50);
    setToolTip(tr("Click and drag to move pivot point"));
}

void COptimalMeshWidget::SetTexture(const QImage& image)
{
    m_image = image;
    update();
}

void COptimalMeshWidget::SetGeometry(const SCutoutFit& fit)
{
    m_sFit = fit;
    update();
}

QRectF COptimalMeshWidget::GetImageRect() const
{
    // An image of 200 by 100 in a widget of 300 by 300 becomes 300 by 150, with its top at 75.
    QRectF area({}, QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio));
    area.moveCenter(QRectF(rect()).center());
    return area;
}

void COptimalMeshWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Checkerboard());
    // Darkens the surround, so that the image's own checkerboard stands out.
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    if (m_image.isNull())
        return;

    const QRectF area = GetImageRect();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillRect(area, Checkerboard());
    painter.drawImage(area, m_image);

    const auto toPixels = [&](const RylVector2& vecAt) {
        return area.bottomLeft() + QPointF(vecAt.x * area.width(), -vecAt.y * area.height());
    };
    painter.setPen(Qt::cyan);
    QPolygonF triangle;
    for (const uint32_t uiPoint : m_sFit.m_vTriangles)
    {
        triangle << toPixels(m_sFit.m_vPoints[uiPoint]);
        // The exchange empties the triangle for the next three points.
        if (triangle.size() == 3)
            painter.drawPolygon(std::exchange(triangle, {}));
    }

    painter.setPen(QPen(Qt::white, 2.0));
    painter.setBrush(Qt::black);
    painter.drawEllipse(toPixels(m_vecPivot), 4.5, 4.5);
}

void COptimalMeshWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!pEvent->buttons().testFlag(Qt::LeftButton) || m_image.isNull())
        return;
    const QRectF area = GetImageRect();
    const QPointF pt = pEvent->position() - area.bottomLeft();
    // Reverses toPixels of paintEvent; a drag beyond the image is held at its edge.
    m_vecPivot = {std::clamp(float(pt.x() / area.width()), 0.0f, 1.0f),
                  std::clamp(float(-pt.y() / area.height()), 0.0f, 1.0f)};
    update();
    emit PivotMoved();
}
