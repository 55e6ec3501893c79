// A horizontal wheel without ends: it reports how far the mouse drags it and holds no value of its own.
#pragma once

#include <QPixmap>
#include <QWidget>

class CThumbWheel : public QWidget
{
    Q_OBJECT

public:
    explicit CThumbWheel(QWidget* pParent = nullptr);

    // The ridges that the last move passed, with its sign. Integer values move by these.
    int GetWholeSteps() const { return m_nWholeSteps; }

signals:
    // Every start is followed by an end, also when the wheel is hidden during the drag.
    void SignalStartSpin();
    void SignalEndSpin();
    // In pixels, ten times as many while Shift is held.
    void SignalValueChanged(int nDelta);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void CountWholeSteps(int nDelta);
    void EndDrag();
    QColor ShadeAt(int nX, int nBase) const;

    int m_nOffset = 0; // where the ridges stand
    int m_nPreviousX = 0;
    int m_nStepRemainder = 0;
    int m_nWholeSteps = 0;
    bool m_bDragging = false;
    QPixmap m_background; // the cylinder without ridges; null when it must be painted again
};
