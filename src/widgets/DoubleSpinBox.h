// A number field that is scrubbed by dragging its step buttons up and down, and that leaves the mouse wheel to the
// sheet around it. Any text may be typed; it is read when editing finishes, and a number is clamped into the range.
#pragma once

#include <QDoubleSpinBox>

class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* pParent = nullptr);
    ~CDoubleSpinBox() override;

    QValidator::State validate(QString& strText, int& nPosition) const override;
    double valueFromText(const QString& strText) const override;
    QString textFromValue(double fValue) const override;
    void stepBy(int nSteps) override;

signals:
    // Every start is followed by an end, also when the field is hidden during the drag.
    void StartSpin();
    void EndSpin();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void EndDrag();

    QPoint m_ptPress;
    double m_fDragValue = 0.0; // keeps the fractions that the field's decimals would lose
    bool m_bDragging = false;
    bool m_bStepped = false; // by keys, since editing last finished
};
