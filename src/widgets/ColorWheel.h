// A ring of hues around a square of saturation and value, which turns to point at the hue.
#pragma once

#include <QColor>
#include <QWidget>

class CColorWheel : public QWidget
{
    Q_OBJECT

public:
    explicit CColorWheel(QWidget* pParent = nullptr);

    // Emits nothing.
    void SetColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    enum class EDrag
    {
        None,
        Hue,
        Square
    };

    // From the wheel's own units (radius 1, y upwards) to pixels.
    QTransform GetWheelTransform() const;
    int GetHue() const;
    void PaintRings(QPainter& painter) const;
    void PaintSquare(QPainter& painter) const;
    void DragTo(const QPointF& ptWheel, bool bSnapToPure);

    QColor m_Color = Qt::gray;
    EDrag m_eDrag = EDrag::None;
};
