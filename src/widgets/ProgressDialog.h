// Shows how far a long operation has come. Cancel only raises a flag: the owner stops and closes the dialog.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class CProgressDialog : public QDialog
{
    Q_OBJECT

public:
    // With a maximum below 1 the bar only shows that work goes on.
    CProgressDialog(QWidget* pParent, int nMaximum, bool bWithCancel);

    void SetProgress(int nValue, const QString& strText);
    bool WasCanceled() const { return m_bCanceled; }

public slots:
    void Cancel() { m_bCanceled = true; }
    // Escape must not hide the dialog, which is what keeps the user from editing meanwhile.
    void reject() override;

private:
    QProgressBar* m_pwBar;
    QLabel* m_pwLabel;
    bool m_bCancelable;
    bool m_bCanceled = false;
};
