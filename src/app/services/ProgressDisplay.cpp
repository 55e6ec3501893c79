/*
 * Shows a long operation's progress from within that operation, which calls Update or Poll as it
 * works. Begin starts a clock, and the dialog is made by the first poll after two seconds; from
 * then on it is refreshed, and events are processed, at most every quarter of a second. End
 * removes it.
 */
#include "app/services/ProgressDisplay.h"

#include "app/services/GlContexts.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "widgets/ProgressDialog.h"

#include <QApplication>

namespace
{
constexpr int c_nMillisecondsUntilShown = 2000;
constexpr int c_nMillisecondsBetweenUpdates = 250;
} // namespace

CProgressDisplay::CProgressDisplay(QWidget& mainWindow) : m_mainWindow(mainWindow) {}

CProgressDisplay::~CProgressDisplay() = default;

bool CProgressDisplay::Begin(const std::string& strTitle, int nMaximum, bool bCancelButton)
{
    // A nested Begin changes nothing of the running operation.
    if (std::exchange(m_bRunning, true))
        return false;
    m_strTitle = QString::fromStdString(strTitle);
    m_nMaximum = nMaximum;
    m_bCancelButton = bCancelButton;
    m_nValue = 0;
    m_strText.clear();
    m_cSinceUpdate.start();
    return true;
}

bool CProgressDisplay::Update(int nValue, const std::string& strText)
{
    m_nValue = nValue;
    m_strText = QString::fromStdString(strText);
    return Poll();
}

bool CProgressDisplay::Poll()
{
    const int nInterval = m_pwDialog ? c_nMillisecondsBetweenUpdates : c_nMillisecondsUntilShown;
    // Events let in during a paint could start another paint inside it, so the update waits for a
    // later poll.
    if (m_bRunning && m_cSinceUpdate.hasExpired(nInterval) && !CDisplaySystemWidget::IsAnyPainting())
    {
        // Processing events lets views paint, which changes the caller's OpenGL context.
        const CGlContextGuard context;
        if (!m_pwDialog)
        {
            QWidget* pwModal = QApplication::activeModalWidget();
            m_pwDialog =
                std::make_unique<CProgressDialog>(pwModal ? pwModal : &m_mainWindow, m_nMaximum, m_bCancelButton);
            m_pwDialog->setWindowTitle(m_strTitle);
            m_pwDialog->setWindowModality(Qt::ApplicationModal);
            m_pwDialog->show();
        }
        m_pwDialog->SetProgress(m_nValue, m_strText);
        QApplication::processEvents();
        m_cSinceUpdate.start();
    }
    // Without a dialog there is nothing to cancel, so the answer is true.
    return !m_pwDialog || !m_pwDialog->WasCanceled();
}

void CProgressDisplay::End()
{
    m_bRunning = false;
    if (!m_pwDialog)
        return;
    const CGlContextGuard context;
    m_pwDialog.reset();
}
