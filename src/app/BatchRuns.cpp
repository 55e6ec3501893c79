#include "app/BatchRuns.h"

#include "app/ComputeCommand.h"
#include "app/MainWindow.h"
#include "app/documents/DocumentTabs.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ScreenshotRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QOpenGLWidget>
#include <QRegularExpression>

#include <sstream>

namespace
{
std::string MakeAbsolute(const std::string& strPath)
{
    return QFileInfo(QString::fromStdString(strPath)).absoluteFilePath().toStdString();
}

// Has the view make its context and draw a first frame.
bool PrepareView(MainWindow& mainWindow, CTreeWindow& window)
{
    mainWindow.setAttribute(Qt::WA_DontShowOnScreen);
    mainWindow.show();
    QApplication::processEvents();
    window.Redraw();
    if (!static_cast<QOpenGLWidget*>(window.GetHostWidget())->grabFramebuffer().isNull())
        return true;
    Printf("<error>There is no OpenGL context to render with.\n");
    return false;
}

bool RunJob(MainWindow& mainWindow, const SImageJob& job, const std::string& strFolder)
{
    // A job list may come from anyone, and its images go beside it.
    if (!StaysInFolder(strFolder, job.m_strImage))
    {
        Printf("<error>The image [%s] would be written outside the folder of the job list.\n", job.m_strImage);
        return false;
    }
    // Before the model is read and grown.
    if (const std::string strWhy = ExplainImageTooLarge(job.m_nSize, job.m_nSize); !strWhy.empty())
    {
        Printf("<error>%s\n", strWhy);
        return false;
    }
    CTreeWindow* pWindow = mainWindow.GetTabs().CreateTreeWindow(AbsolutePathFrom(strFolder, job.m_strModel));
    if (!pWindow)
        return false;

    CTreeWindow::PresetScreenshotDialog(job.m_nSize, job.m_uiBackground);
    const bool bRendered =
        PrepareView(mainWindow, *pWindow) && pWindow->RenderScreenshot(AbsolutePathFrom(strFolder, job.m_strImage));
    mainWindow.GetFiles().Close(*pWindow);
    return bRendered;
}
} // namespace

std::optional<SImageJob> ParseImageJob(std::string_view strLine)
{
    static const QRegularExpression s_job(R"(^([^\t]+)\t([^\t]+)\t([1-9]\d{0,4})\t([[:xdigit:]]{6})\s*$)");
    const QRegularExpressionMatch match = s_job.match(QString::fromUtf8(strLine));
    if (!match.hasMatch())
        return std::nullopt;

    const QRgb color = match.captured(4).toUInt(nullptr, 16);
    return SImageJob{match.captured(1).toStdString(), match.captured(2).toStdString(), match.captured(3).toInt(),
                     qRgb(qBlue(color), qGreen(color), qRed(color))};
}

EExitStatus RunImageBatch(MainWindow& mainWindow, const std::string& strJobList)
{
    const std::optional<std::string> strJobs = ReadWholeFile(strJobList);
    if (!strJobs)
    {
        Printf("<error>The job list [%s] cannot be read%s.\n", strJobList, TakeReadFailureNote());
        return EExitStatus::Failure;
    }

    const std::string strFolder = GetPath(MakeAbsolute(strJobList));
    EExitStatus eStatus = EExitStatus::Success;
    std::istringstream lines(*strJobs);
    std::string strLine;
    for (int nLine = 1; std::getline(lines, strLine); ++nLine)
    {
        const std::optional<SImageJob> job = ParseImageJob(strLine);
        if (Trim(strLine).empty() || (job && RunJob(mainWindow, *job, strFolder)))
            continue;
        Printf("<error>%s, line %d: %s\n", strJobList, nLine,
               job ? "the job failed" : "expected model, image, size and RRGGBB, with tabs between");
        eStatus = EExitStatus::Failure;
    }
    return eStatus;
}

EExitStatus RunStoreProcess(MainWindow& mainWindow, const SCommandLine& command)
{
    CTreeWindow* pWindow = mainWindow.GetTabs().CreateTreeWindow(MakeAbsolute(command.m_strModel));
    if (!pWindow || !ApplyEdits(pWindow->m_cTreeModel, command.m_vEdits) || !PrepareView(mainWindow, *pWindow))
        return EExitStatus::Failure;

    // Some stages, such as starting the compiler, only print their failure.
    const int nErrorsBefore = mainWindow.GetErrorCount();
    const bool bStored = pWindow->RunStoreProcess(MakeAbsolute(command.m_strStoreFolder));
    return bStored && mainWindow.GetErrorCount() == nErrorsBefore ? EExitStatus::Success : EExitStatus::Failure;
}
