// Shows an image under the triangles fitted to it, and lets the user drag the pivot.
#pragma once

#include "assets/cutout/CutoutFit.h"

#include <QImage>
#include <QWidget>

class COptimalMeshWidget : public QWidget
{
    Q_OBJECT

public:
    explicit COptimalMeshWidget(QWidget* pParent = nullptr);

    void SetTexture(const QImage& image);
    void SetGeometry(const SCutoutFit& fit);
    const RylVector2& GetPivot() const { return m_vecPivot; } // in texture space

    QSize sizeHint() const override { return {260, 260}; }

signals:
    void PivotMoved();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;

private:
    QRectF GetImageRect() const;

    QImage m_image;
    SCutoutFit m_sFit;
    RylVector2 m_vecPivot{0.5f, 0.5f};
};
