// A display system that also takes the key and drag-and-drop events of the Qt widget that hosts it.
#pragma once

#include "gl/RylDisplaySystem.h"

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;

class CQtGuiLayer : public RylDisplaySystem
{
public:
    virtual void KeyPressEvent(QKeyEvent* /*pEvent*/) {}
    virtual void KeyReleaseEvent(QKeyEvent* /*pEvent*/) {}
    virtual void DragMoveEvent(QDragMoveEvent* /*pEvent*/) {}
    virtual void DropEvent(QDropEvent* /*pEvent*/) {}
};
