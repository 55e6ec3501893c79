// The progress of one long operation at a time. Most end at once, so the dialog appears only after a while, and only
// then are events let in: it keeps the user from editing meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <string>

class CProgressDialog;
class QWidget;

class CProgressDisplay
{
public:
    explicit CProgressDisplay(QWidget& mainWindow);
    ~CProgressDisplay();

    // False while another operation runs.
    bool Begin(const std::string& strTitle, int nMaximum, bool bCancelButton);
    // False once the user has cancelled.
    bool Update(int nValue, const std::string& strText);
    // The same, keeping the value and the text.
    bool Poll();
    void End();
    bool IsRunning() const { return m_bRunning; }

private:
    QWidget& m_mainWindow;
    std::unique_ptr<CProgressDialog> m_pwDialog;
    QElapsedTimer m_cSinceUpdate;
    QString m_strTitle;
    int m_nMaximum = 0;
    int m_nValue = 0;
    QString m_strText;
    bool m_bCancelButton = false;
    bool m_bRunning = false;
};
