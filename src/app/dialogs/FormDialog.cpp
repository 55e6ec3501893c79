/*
 * Builds a dialog row by row and ties each value field to a variable of the caller. The methods
 * that take a variable show its present value and store a writer that holds a reference to it. Run
 * shows the dialog and calls the writers after OK, so the variables must live until Run returns.
 * New rows go to the layout in m_pForm, which UsePage exchanges for that of a tab.
 */
#include "app/dialogs/FormDialog.h"

#include "widgets/DoubleSpinBox.h"
#include "widgets/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

CFormDialog::CFormDialog(const QString& strTitle, QWidget* pwParent) : QDialog(pwParent), m_pForm(new QFormLayout)
{
    setWindowTitle(strTitle);
    setMinimumWidth(320);

    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(m_pForm);
    pLayout->addWidget(pwButtons);
}

void CFormDialog::UsePage(const QString& strName)
{
    if (!m_pwPages)
    {
        // The tabs become a row of the form in use so far, so fields added before the first page
        // stand above them.
        m_pwPages = new QTabWidget;
        m_pForm->addRow(m_pwPages);
    }
    // Only the last tab is compared. Repeating its name goes on with that page, but coming back to
    // an earlier name makes a second tab with the same name.
    if (m_pwPages->tabText(m_pwPages->count() - 1) == strName)
        return;

    auto* pwPage = new QWidget;
    m_pForm = new QFormLayout(pwPage);
    m_pwPages->addTab(pwPage, strName);
}

QCheckBox* CFormDialog::AddCheck(const QString& strLabel, bool& bValue)
{
    auto* pwCheck = new QCheckBox(strLabel);
    pwCheck->setChecked(bValue);
    m_pForm->addRow(pwCheck);
    m_vWriters.push_back([pwCheck, &bValue] { bValue = pwCheck->isChecked(); });
    return pwCheck;
}

QWidget* CFormDialog::AddNumber(const QString& strLabel, int& nValue, int nMin, int nMax)
{
    auto* pwNumber = new QSpinBox;
    // The range comes before the value, because the box moves a value outside it to the nearest
    // limit. OK then writes that limit back.
    pwNumber->setRange(nMin, nMax);
    pwNumber->setValue(nValue);
    m_pForm->addRow(strLabel, pwNumber);
    m_vWriters.push_back([pwNumber, &nValue] { nValue = pwNumber->value(); });
    return pwNumber;
}

QWidget* CFormDialog::AddNumber(const QString& strLabel, float& fValue, float fMin, float fMax)
{
    auto* pwNumber = new CDoubleSpinBox;
    pwNumber->setDecimals(4);
    pwNumber->setRange(fMin, fMax);
    // A range from 0 to 1 steps by 0.005 and one from 0.001 to 1000 by 0.1. A span of exactly 10
    // still takes the small step.
    pwNumber->setSingleStep(fMax - fMin > 10.0f ? 0.1 : 0.005); // the box rounds its value to the step
    pwNumber->setValue(fValue);
    m_pForm->addRow(strLabel, pwNumber);
    m_vWriters.push_back([pwNumber, &fValue] {
        // Text that is still being typed may not be the box's value yet, so it is parsed before
        // the value is read.
        pwNumber->interpretText();
        fValue = float(pwNumber->value());
    });
    return pwNumber;
}

QComboBox* CFormDialog::AddChoice(const QString& strLabel, int& nIndex, const QStringList& vNames)
{
    auto* pwChoice = new QComboBox;
    pwChoice->addItems(vNames);
    // The index must name a row of vNames. With one outside the list nothing is selected, and OK
    // writes back -1.
    pwChoice->setCurrentIndex(nIndex);
    m_pForm->addRow(strLabel, pwChoice);
    m_vWriters.push_back([pwChoice, &nIndex] { nIndex = pwChoice->currentIndex(); });
    return pwChoice;
}

QLineEdit* CFormDialog::AddText(const QString& strLabel, QString& strValue)
{
    auto* pwText = new QLineEdit(strValue);
    pwText->selectAll();
    m_pForm->addRow(strLabel, pwText);
    m_vWriters.push_back([pwText, &strValue] { strValue = pwText->text().trimmed(); });
    return pwText;
}

void CFormDialog::AddFile(const QString& strLabel, QString& strPath)
{
    auto* pwPath = new QLineEdit(strPath);
    auto* pwBrowse = new QPushButton(tr("Browse..."));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press Browse.
    pwBrowse->setAutoDefault(false);
    // The label is captured by copy, since the click comes long after the caller's string may be
    // gone.
    connect(pwBrowse, &QPushButton::clicked, this, [=, this] {
        const QString strChosen = Shell().GetOpenFileName(this, strLabel, "All files (*)", pwPath->text());
        // An empty answer means that nothing was chosen, and the old path stays.
        if (!strChosen.isEmpty())
            pwPath->setText(strChosen);
    });

    auto* pRow = new QHBoxLayout;
    pRow->addWidget(pwPath);
    pRow->addWidget(pwBrowse);
    m_pForm->addRow(strLabel, pRow);
    m_vWriters.push_back([pwPath, &strPath] { strPath = pwPath->text(); });
}

void CFormDialog::AddRow(QWidget* pwLabel, QWidget* pwField)
{
    // Stores no writer: the caller keeps the widgets and reads them itself after Run.
    m_pForm->addRow(pwLabel, pwField);
}

bool CFormDialog::Run()
{
    // The search also finds the line edit inside a number box. Focus with the tab reason selects
    // the text, so typing replaces it.
    if (auto* pwFirst = findChild<QLineEdit*>(); pwFirst && !m_pwPages)
        pwFirst->setFocus(Qt::TabFocusReason);
    if (exec() != Accepted)
        return false;
    for (const auto& write : m_vWriters)
        write();
    return true;
}
