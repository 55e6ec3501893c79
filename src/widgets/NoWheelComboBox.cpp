/*
 * Keeps the wheel from changing a combo box by accident, and widens the popup to fit its entries.
 */
#include "widgets/NoWheelComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QWheelEvent>

CNoWheelComboBox::CNoWheelComboBox(QWidget* pParent) : QComboBox(pParent)
{
    // Without wheel focus here, wheeling over the box cannot give it the focus that wheelEvent
    // tests for.
    setFocusPolicy(Qt::FocusPolicy(Qt::TabFocus | Qt::ClickFocus));
    setMaxVisibleItems(100);
}

void CNoWheelComboBox::showPopup()
{
    view()->setMinimumWidth(std::max(view()->sizeHintForColumn(0), 0));
    if (isEditable())
        lineEdit()->deselect();
    QComboBox::showPopup();
}

void CNoWheelComboBox::wheelEvent(QWheelEvent* pEvent)
{
    if (hasFocus())
        QComboBox::wheelEvent(pEvent);
    else
        pEvent->ignore();
}
