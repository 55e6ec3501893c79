// A combo box that takes the mouse wheel only while it has the focus, so that wheeling over a sheet scrolls the sheet.
#pragma once

#include <QComboBox>

class CNoWheelComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CNoWheelComboBox(QWidget* pParent = nullptr);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
};
