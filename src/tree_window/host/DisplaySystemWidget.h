// Puts a display system on the screen: paints it, and turns Qt's events into its operations. Those run with the
// widget's context current, and get positions in device pixels counted from the bottom left.
#pragma once

#include "framework/app/RylMouseState.h"

#include <QOpenGLWidget>

#include <array>
#include <memory>

class CQtGuiLayer;
class RylDisplaySystem;

class CDisplaySystemWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    // The surface has the application's default format.
    explicit CDisplaySystemWidget(std::unique_ptr<RylDisplaySystem> pDisplaySystem, QWidget* pwParent = nullptr);
    ~CDisplaySystemWidget() override;

    RylDisplaySystem* GetDisplaySystem() const { return m_pDisplaySystem.get(); }

    // True while any of these widgets paints. Nothing may run the event loop then, not even to show progress.
    static bool IsAnyPainting() { return s_nPainting > 0; }

    // In the display system's pixels.
    RylVector2 ToViewPosition(const QPointF& ptWidget) const;

protected:
    void initializeGL() override;
    void resizeGL(int nWidth, int nHeight) override;
    void paintGL() override;

    bool event(QEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    // Nothing on the view shows the focus, so its coming and going paints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    QSize GetPixelSize() const;
    bool IsBusy() const;
    // False when the display system takes no input now.
    bool BeginInput();
    void DrawPass();
    void UpdateMouseState(const QMouseEvent& event);
    void DispatchButtonChanges(const QMouseEvent& event);

    static inline int s_nPainting = 0;

    std::unique_ptr<RylDisplaySystem> m_pDisplaySystem;
    CQtGuiLayer* m_pLayer; // the same object, when it is one
    RylMouseState m_cMouse;
    std::array<bool, 3> m_abButtonDown{}; // as last dispatched
    bool m_bReanchor = false;             // the next move only notes where the pointer is
    bool m_bPainting = false;
};
