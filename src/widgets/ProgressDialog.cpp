/*
 * Shows a text above a progress bar in a window-modal dialog, fed through SetProgress. The button,
 * where there is one, and Escape both lead to Cancel.
 */
#include "widgets/ProgressDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CProgressDialog::CProgressDialog(QWidget* pParent, int nMaximum, bool bWithCancel)
    : QDialog(pParent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_pwBar(new QProgressBar), m_pwLabel(new QLabel),
      m_bCancelable(bWithCancel)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(250, bWithCancel ? 110 : 75);

    m_pwLabel->setAlignment(Qt::AlignCenter);
    m_pwLabel->setTextFormat(Qt::PlainText);
    m_pwLabel->setWordWrap(true);
    // A maximum of 0 or less becomes 0, which Qt shows as a busy bar; SetProgress then changes the
    // text alone.
    m_pwBar->setRange(0, std::max(nMaximum, 0));
    m_pwBar->setTextVisible(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(6, 6, 6, 6);
    pLayout->addWidget(m_pwLabel);
    pLayout->addWidget(m_pwBar);
    if (bWithCancel)
    {
        auto* pwCancel = new QPushButton(tr("Cancel"));
        connect(pwCancel, &QPushButton::clicked, this, &CProgressDialog::Cancel);
        pLayout->addWidget(pwCancel);
    }
}

void CProgressDialog::SetProgress(int nValue, const QString& strText)
{
    if (m_pwBar->maximum() > 0)
        m_pwBar->setValue(nValue);
    m_pwLabel->setText(strText);
}

void CProgressDialog::reject()
{
    // Escape arrives here, and since the base class is not called, it does not close the dialog by
    // itself.
    if (m_bCancelable)
        Cancel();
}
