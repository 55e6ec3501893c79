// The mouse and the keyboard at this moment, whichever widget their events go to.
#pragma once

#include "framework/app/RylSysApp.h"

#include <QObject>

#include <set>

class QKeyEvent;

// What the held buttons and modifiers mean. The default scheme navigates with Alt and the left button.
bool IsMouseActionHeld(EMouseAction eAction, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       EControlScheme eScheme);

class CInputState : public QObject
{
    Q_OBJECT

public:
    CInputState();

    Qt::KeyboardModifiers GetModifiers() const { return m_modifiers; }
    // Letters are given in upper case.
    bool IsKeyDown(char cKey) const { return m_setKeys.contains(cKey); }
    static bool IsAnyButtonDown();
    // True while the left button is held after a press on a control rather than in a view.
    bool IsDraggingControl() const;

signals:
    // A button or a key was released, or something was dropped.
    void GestureEnded();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnKey(const QKeyEvent& event, bool bDown);

    std::set<int> m_setKeys;
    Qt::KeyboardModifiers m_modifiers;
    bool m_bPressedInView = false;
};
