// The small parts from which the asset panes' forms are put together.
#pragma once

#include "widgets/ColorButton.h"
#include "widgets/DoubleSpinBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

QIcon AssetBarIcon(const QString& strName);

// Three decimals, in steps of a thousandth.
CDoubleSpinBox* CreateSpinBox(double fMin, double fMax);
QComboBox* CreateCombo(const QStringList& vItems);
// The name appears in the title of the colour dialog.
CColorButton* CreateColorButton(const QString& strName);
// A small square button. The icon is named without folder and extension; without one the button shows the text.
QPushButton* CreateSmallButton(const QString& strIcon, const QString& strText, const QString& strTip);
QGroupBox* CreateGroup(const QString& strTitle, const QString& strTip = {});

// Labelled fields, which fill its rows from left to right. A label is enabled while its field is.
class CFieldGrid : public QGridLayout
{
public:
    explicit CFieldGrid(QWidget* pParent = nullptr, int nFieldsPerRow = 1);

    template <class TWidget>
    TWidget* Add(const QString& strLabel, const QString& strTip, TWidget* pwField)
    {
        AddField(strLabel, strTip, pwField);
        return pwField;
    }

private:
    void AddField(const QString& strLabel, const QString& strTip, QWidget* pwField);

    int m_nFieldsPerRow;
    int m_nFields = 0;
};
