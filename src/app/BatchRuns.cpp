#include "app/BatchRuns.h"

#include "app/ComputeCommand.h"
#include "app/MainWindow.h"
#include "app/documents/DocumentTabs.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ScreenshotRenderer.h"

#include <QApplication>
#include <QByteArrayView>
#include <QFileInfo>
#include <QOpenGLWidget>
#include <QRegularExpression>

#include <fstream>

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

// Answers the image's folder when it does not exist but would lie inside the job list's folder: the nearest folder
// above it that exists stays inside. Answers nothing otherwise.
std::string FindMissingFolderInside(const std::string& strFolder, const std::string& strImage)
{
    const std::string strAbsolute = AbsolutePathFrom(strFolder, strImage);
    const QString strMissing = QFileInfo(QString::fromStdString(strAbsolute)).path();
    QFileInfo ancestor(strMissing);
    // A link counts as there, even one that leads nowhere: what it leads to is for the escape check to judge.
    if (ancestor.exists() || ancestor.isSymLink())
        return {};
    while (!ancestor.exists() && !ancestor.isSymLink() && !ancestor.isRoot())
        ancestor.setFile(ancestor.path());
    if (!StaysInFolder(strFolder, (ancestor.filePath() + "/probe").toStdString()))
        return {};
    return strImage.substr(0, strImage.find_last_of("/\\"));
}

bool RunJob(MainWindow& mainWindow, const SImageJob& job, const std::string& strFolder)
{
    // A job list may come from anyone, and its images go beside it.
    if (!StaysInFolder(strFolder, job.m_strImage))
    {
        if (const std::string strMissing = FindMissingFolderInside(strFolder, job.m_strImage); !strMissing.empty())
            Printf("<error>The image [%s] cannot be written: the folder [%s] does not exist.\n",
                   ShowInMessage(job.m_strImage), ShowInMessage(strMissing));
        else
            Printf("<error>The image [%s] would be written outside the folder of the job list.\n",
                   ShowInMessage(job.m_strImage));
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
    // A tree that the compute left incomplete is no picture of the model. The compute said what it left out.
    CTreeModel& model = pWindow->m_cTreeModel;
    if (!model.ComputeAndCull() || model.m_cComputeBudget.LeftSomethingOut())
    {
        mainWindow.GetFiles().Close(*pWindow);
        return false;
    }

    CTreeWindow::PresetScreenshotDialog(job.m_nSize, job.m_uiBackground);
    const bool bRendered =
        PrepareView(mainWindow, *pWindow) && pWindow->RenderScreenshot(AbsolutePathFrom(strFolder, job.m_strImage));
    mainWindow.GetFiles().Close(*pWindow);
    return bRendered;
}
} // namespace

std::optional<SImageJob> ParseImageJob(std::string_view strLine, std::string* pstrWhy)
{
    const auto Refuse = [pstrWhy](std::string strWhy) {
        if (pstrWhy)
            *pstrWhy = std::move(strWhy);
        return std::nullopt;
    };
    // Read as text, a byte that is not UTF-8 would turn into another character, and the job would name another file.
    if (!QByteArrayView(strLine.data(), qsizetype(strLine.size())).isValidUtf8())
        return Refuse("the line is not valid UTF-8");
    static const QRegularExpression s_job(R"(^([^\t]+)\t([^\t]+)\t([1-9]\d{0,4})\t([[:xdigit:]]{6})\s*$)");
    const QRegularExpressionMatch match = s_job.match(QString::fromUtf8(strLine));
    if (!match.hasMatch())
        return Refuse("expected model, image, size and RRGGBB, with tabs between");

    SImageJob job{match.captured(1).toStdString(), match.captured(2).toStdString()};
    // Another program would take a path up to its first NUL, which is not the path that was checked.
    for (const auto& [pstrPath, pszWhat] : {std::pair{&job.m_strModel, "model"}, {&job.m_strImage, "image"}})
    {
        if (const std::string strFault = FindPathFault(*pstrPath); !strFault.empty())
            return Refuse(FormatString("the %s [%s] cannot be used: %s", pszWhat, ShowInMessage(*pstrPath), strFault));
    }
    const QRgb color = match.captured(4).toUInt(nullptr, 16);
    job.m_nSize = match.captured(3).toInt();
    job.m_uiBackground = qRgb(qBlue(color), qGreen(color), qRed(color));
    return job;
}

bool ReadJobLine(std::istream& in, SJobLine& line)
{
    line.m_strText.clear();
    line.m_bTooLong = false;
    std::streambuf& buffer = *in.rdbuf();
    bool bAny = false;
    for (int nCharacter = buffer.sbumpc(); nCharacter != std::streambuf::traits_type::eof();
         nCharacter = buffer.sbumpc())
    {
        bAny = true;
        if (nCharacter == '\n')
            return true;
        if (line.m_strText.size() < c_uiLongestJobLine)
            line.m_strText += static_cast<char>(nCharacter);
        else
            line.m_bTooLong = true;
    }
    return bAny;
}

EExitStatus RunImageBatch(MainWindow& mainWindow, const std::string& strJobList)
{
    // Read line by line: a list may be larger than anything the program should hold.
    const std::string strShownList = ShowInMessage(strJobList);
    std::string strWhyNot = FindPathFault(strJobList);
    std::ifstream file;
    if (strWhyNot.empty() && !FileExists(strJobList))
        strWhyNot = QFileInfo::exists(QString::fromStdString(strJobList)) ? "it is not a file" : "it does not exist";
    else if (strWhyNot.empty())
    {
        file.open(strJobList, std::ios::binary);
        if (!file)
            strWhyNot = "it cannot be opened";
    }
    if (!strWhyNot.empty())
    {
        Printf("<error>The job list [%s] cannot be read: %s.\n", strShownList, strWhyNot);
        return EExitStatus::Failure;
    }

    const std::string strFolder = GetPath(MakeAbsolute(strJobList));
    EExitStatus eStatus = EExitStatus::Success;
    SJobLine line;
    for (int nLine = 1; ReadJobLine(file, line); ++nLine)
    {
        std::string strWhy = "the job failed";
        if (line.m_bTooLong)
            strWhy = FormatString("the line is longer than the %d bytes that a job may take", c_uiLongestJobLine);
        else if (Trim(line.m_strText).empty())
            continue;
        else if (const std::optional<SImageJob> job = ParseImageJob(line.m_strText, &strWhy))
        {
            // A job that said why it failed needs no second line that says only that it did.
            const int nErrorsBefore = mainWindow.GetErrorCount();
            if (RunJob(mainWindow, *job, strFolder))
                continue;
            eStatus = EExitStatus::Failure;
            if (mainWindow.GetErrorCount() != nErrorsBefore)
                continue;
        }
        Printf("<error>%s, line %d: %s\n", strShownList, nLine, strWhy);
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
