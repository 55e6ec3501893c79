/*
 * Tracks held keys, modifiers and where the last mouse press landed by filtering the events of the
 * whole application. The filter never consumes an event, so the widgets still get theirs. Button
 * states are asked of Qt when needed, while keys and modifiers are kept from the events and
 * dropped when a window loses activation.
 */
#include "app/services/InputState.h"

#include "tree_window/host/DisplaySystemWidget.h"

#include <QApplication>
#include <QKeyEvent>

namespace
{
constexpr std::pair<Qt::Key, Qt::KeyboardModifier> c_aModifierKeys[] = {
    {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier}};
}

bool IsMouseActionHeld(EMouseAction eAction, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                       EControlScheme eScheme)
{
    const bool bLeft = buttons.testFlag(Qt::LeftButton);
    const bool bLeftNavigates = bLeft && modifiers.testFlag(Qt::AltModifier) && eScheme == EControlScheme::Default;
    switch (eAction)
    {
    case EMouseAction::Select:
        // With Alt and the left button in the default scheme, adding Shift makes both Select and
        // Navigate hold; without Shift only Navigate does. In another scheme the left button
        // selects whatever the modifiers.
        return bLeftNavigates ? modifiers.testFlag(Qt::ShiftModifier) : bLeft;
    case EMouseAction::Navigate:
        return bLeftNavigates || buttons.testAnyFlags(Qt::MiddleButton | Qt::XButton1 | Qt::XButton2);
    case EMouseAction::Context:
        return buttons.testFlag(Qt::RightButton);
    }
    return false;
}

CInputState::CInputState()
{
    qApp->installEventFilter(this);
}

bool CInputState::IsAnyButtonDown()
{
    return QApplication::mouseButtons() != Qt::NoButton;
}

bool CInputState::IsDraggingControl() const
{
    return QApplication::mouseButtons().testFlag(Qt::LeftButton) && !m_bPressedInView;
}

bool CInputState::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        OnKey(*static_cast<QKeyEvent*>(pEvent), pEvent->type() == QEvent::KeyPress);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The cast gives null for anything but a view, so a press on a control clears the flag. It
        // keeps its value after the release, which is why IsDraggingControl also asks for the
        // button.
        m_bPressedInView = qobject_cast<CDisplaySystemWidget*>(pWatched) != nullptr;
        [[fallthrough]];
    case QEvent::MouseMove:
    case QEvent::Wheel:
        m_modifiers = static_cast<QInputEvent*>(pEvent)->modifiers();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        emit GestureEnded();
        break;
    case QEvent::WindowDeactivate: // the releases will go to another window
        m_setKeys.clear();
        m_modifiers = {};
        break;
    default:
        break;
    }
    return false;
}

void CInputState::OnKey(const QKeyEvent& event, bool bDown)
{
    // Repeats can arrive as release and press pairs, which would end the gesture while the key is
    // still held.
    if (event.isAutoRepeat())
        return;

    // Platforms differ in whether the event of a modifier key already counts that key.
    m_modifiers = event.modifiers();
    for (const auto& [eKey, eModifier] : c_aModifierKeys)
    {
        // Pressing Shift sets its flag even if the event left it out, and releasing it clears the
        // flag even if the event still has it.
        if (event.key() == eKey)
            m_modifiers.setFlag(eModifier, bDown);
    }

    if (bDown)
    {
        m_setKeys.insert(event.key());
        return;
    }
    // Erased before the signal, so that listeners already see the key as up.
    m_setKeys.erase(event.key());
    emit GestureEnded();
}
