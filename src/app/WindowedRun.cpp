#include "app/WindowedRun.h"

#include "app/BatchRuns.h"
#include "app/ComputeCommand.h"
#include "app/MainWindow.h"
#include "app/documents/DocumentTabs.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Theme.h"

#include <QApplication>

namespace
{
void OpenFirstDocuments(MainWindow& mainWindow, const SCommandLine& command)
{
    CFileCommands& files = mainWindow.GetFiles();
    files.OfferRecovery();
    if (!command.m_strModel.empty())
    {
        CTreeWindow* pWindow = files.OpenFile(QString::fromStdString(command.m_strModel));
        if (pWindow && !command.m_vEdits.empty())
        {
            ApplyEdits(pWindow->m_cTreeModel, command.m_vEdits);
            pWindow->MarkRecovered(pWindow->GetFilename());
        }
    }
    if (mainWindow.GetTabs().count() == 0)
        files.New();
}
} // namespace

EExitStatus RunWindowed(const SCommandLine& command)
{
    ApplyTheme();
    if (!command.m_strJobList.empty() || !command.m_strStoreFolder.empty())
    {
        MainWindow unseen(ERunMode::Batch);
        return command.m_strJobList.empty() ? RunStoreProcess(unseen, command)
                                            : RunImageBatch(unseen, command.m_strJobList);
    }

    MainWindow mainWindow;
    // Before the window shows: Qt makes a window anew when it gets its first OpenGL widget.
    OpenFirstDocuments(mainWindow, command);
    mainWindow.show();
    QApplication::exec();
    return EExitStatus::Success;
}
