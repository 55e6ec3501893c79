// A display system that also takes the key and drag-and-drop events of the Qt widget that hosts it.
#pragma once

#include "gl/RylDisplaySystem.h"

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QWidget;

class CQtGuiLayer : public RylDisplaySystem
{
public:
    virtual void KeyPressEvent(QKeyEvent* /*pEvent*/) {}
    virtual void KeyReleaseEvent(QKeyEvent* /*pEvent*/) {}
    virtual void DragMoveEvent(QDragMoveEvent* /*pEvent*/) {}
    virtual void DropEvent(QDropEvent* /*pEvent*/) {}

    // While this holds, the host keeps showing the last frame and passes on no input.
    virtual bool IsBusy() const { return false; }

    // Null until a widget hosts the layer.
    QWidget* GetHostWidget() const { return m_pwHost; }
    void SetHostWidget(QWidget* pwHost) { m_pwHost = pwHost; }

private:
    QWidget* m_pwHost = nullptr;
};
