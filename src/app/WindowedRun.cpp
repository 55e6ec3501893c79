/*
 * Starts the program with its main window, either unseen for a batch or on the screen for a user.
 * RunWindowed sets the theme first and then picks the path from the command line. On the
 * interactive path, recovered or blank documents come before the window is shown, and the named
 * model is read only after the window is exposed.
 */
#include "app/WindowedRun.h"

#include "app/BatchRuns.h"
#include "app/ComputeCommand.h"
#include "app/MainWindow.h"
#include "app/documents/DocumentTabs.h"
#include "framework/app/HeapSettings.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

namespace
{
// Until the window is on the screen, for a few seconds at most.
void WaitUntilExposed(const QWidget& window)
{
    constexpr int c_nMillisecondsAtMost = 5000;
    QTimer wakeUp;
    // WaitForMoreEvents blocks until something happens. The timer supplies an event every 20 ms,
    // so the loop gets to test the clock even if the window is never exposed.
    wakeUp.start(20);
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !clock.hasExpired(c_nMillisecondsAtMost))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents(); // its first paint
}
} // namespace

void SleepIdleWorkers(char* argv[])
{
    RestartWithSetting("OMP_WAIT_POLICY", "passive", argv);
}

void ShowAndOpenFirstDocuments(MainWindow& mainWindow, const SCommandLine& command)
{
    CFileCommands& files = mainWindow.GetFiles();
    // Comes before the tab count is tested, so that a recovered document spares the blank one.
    files.OfferRecovery();
    // A view is there before the window shows: Qt makes the window anew when it gets its first OpenGL widget.
    if (mainWindow.GetTabs().count() == 0)
        files.New();
    mainWindow.show();
    if (command.m_strModel.empty())
        return;

    WaitUntilExposed(mainWindow);
    CTreeWindow* pWindow = files.OpenFile(QString::fromStdString(command.m_strModel));
    if (pWindow && !command.m_vEdits.empty())
    {
        // Edits need a loaded model, so a failed or cancelled OpenFile skips them.
        ApplyEdits(pWindow->m_cTreeModel, command.m_vEdits);
        pWindow->MarkRecovered(pWindow->GetFilename());
    }
}

EExitStatus RunWindowed(const SCommandLine& command)
{
    ApplyTheme();
    if (!command.m_strJobList.empty() || !command.m_strStoreFolder.empty())
    {
        MainWindow unseen(ERunMode::Batch);
        // If the command line names both a job list and a store folder, the job list wins.
        return command.m_strJobList.empty() ? RunStoreProcess(unseen, command)
                                            : RunImageBatch(unseen, command.m_strJobList);
    }

    MainWindow mainWindow;
    ShowAndOpenFirstDocuments(mainWindow, command);
    QApplication::exec();
    return EExitStatus::Success;
}
