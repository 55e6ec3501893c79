// A slider painted with the colours that moving it would give. A click sets the value under the pointer.
#pragma once

#include <QSlider>

#include <vector>

class CColorSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CColorSlider(Qt::Orientation eOrientation, QWidget* pParent = nullptr);

    // Two or more colours, evenly spaced from the minimum to the maximum.
    void SetStops(std::vector<QColor> vStops);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override { mouseMoveEvent(pEvent); }
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    std::vector<QColor> m_vStops = {Qt::black, Qt::white};
};
