/*
 * Makes the spin boxes, combos, buttons and groups of the asset panes with shared sizes and steps,
 * and lays labelled fields out in a grid. The widgets come back without a parent, so they belong
 * to the caller until a layout or parent takes them. CFieldGrid pairs each field with a
 * CFieldLabel that follows its enabled state.
 */
#include "editors/assets/PaneWidgets.h"

#include "widgets/NoWheelComboBox.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>

namespace
{
class CFieldLabel : public QLabel
{
public:
    CFieldLabel(const QString& strText, QWidget* pwField) : QLabel(strText)
    {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setBuddy(pwField);
        pwField->installEventFilter(this);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The event arrives after the field has changed, so isEnabled() already gives the new
        // state.
        if (pEvent->type() == QEvent::EnabledChange)
            setEnabled(static_cast<QWidget*>(pWatched)->isEnabled());
        // False lets the field handle the event as well.
        return false;
    }
};
} // namespace

QIcon AssetBarIcon(const QString& strName)
{
    return AppIcon("Asset Bars/" + strName + ".png");
}

CDoubleSpinBox* CreateSpinBox(double fMin, double fMax)
{
    auto* pwBox = new CDoubleSpinBox;
    pwBox->setDecimals(3);
    pwBox->setSingleStep(0.001);
    pwBox->setRange(fMin, fMax);
    // Its own hint is the width of the longest number in the range.
    pwBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    pwBox->setMinimumWidth(52);
    return pwBox;
}

QComboBox* CreateCombo(const QStringList& vItems)
{
    auto* pwCombo = new CNoWheelComboBox;
    pwCombo->addItems(vItems);
    pwCombo->setMinimumWidth(60);
    return pwCombo;
}

CColorButton* CreateColorButton(const QString& strName)
{
    auto* pwButton = new CColorButton;
    pwButton->setAccessibleName(strName);
    pwButton->setMinimumWidth(36);
    return pwButton;
}

QPushButton* CreateSmallButton(const QString& strIcon, const QString& strText, const QString& strTip)
{
    auto* pwButton = new QPushButton(strText);
    if (!strIcon.isEmpty())
        pwButton->setIcon(AssetBarIcon(strIcon));
    pwButton->setToolTip(strTip);
    pwButton->setFixedSize(25, 23);
    // Otherwise Enter, pressed in a dialog, could click this button.
    pwButton->setAutoDefault(false);
    return pwButton;
}

QGroupBox* CreateGroup(const QString& strTitle, const QString& strTip)
{
    auto* pwGroup = new QGroupBox(strTitle);
    pwGroup->setToolTip(strTip);
    return pwGroup;
}

CFieldGrid::CFieldGrid(QWidget* pParent, int nFieldsPerRow) : QGridLayout(pParent), m_nFieldsPerRow(nFieldsPerRow)
{
    const int nMargin = qobject_cast<QGroupBox*>(pParent) ? 4 : 0;
    setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    setHorizontalSpacing(5);
    setVerticalSpacing(3);
}

void CFieldGrid::AddField(const QString& strLabel, const QString& strTip, QWidget* pwField)
{
    // Each field takes two columns, label then field. With two fields per row, the fourth field
    // (m_nFields is 3) lands in row 1, with its label in column 2 and itself in column 3.
    const int nRow = m_nFields / m_nFieldsPerRow;
    const int nColumn = 2 * (m_nFields++ % m_nFieldsPerRow);
    auto* pwLabel = new CFieldLabel(strLabel, pwField);
    pwLabel->setToolTip(strTip);
    pwField->setToolTip(strTip);
    addWidget(pwLabel, nRow, nColumn);
    addWidget(pwField, nRow, nColumn + 1);
    // Only the field columns stretch, so the labels keep their natural width.
    setColumnStretch(nColumn + 1, 1);
}
