#include "app/BatchRuns.h"

#include "app/ComputeCommand.h"
#include "app/MainWindow.h"
#include "app/documents/DocumentTabs.h"
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/properties/RylProperty.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "model/graph/Generator.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/export/ScreenshotRenderer.h"

#include <QApplication>
#include <QByteArrayView>
#include <QFileInfo>
#include <QImageReader>
#include <QOpenGLWidget>
#include <QRegularExpression>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <sys/stat.h>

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

// Whether the file holds a picture of the kind that its name asks for: a rerun may replace its own pictures, and
// nothing else.
bool HoldsPictureOfItsKind(const std::string& strPath)
{
    std::string strKind = QString::fromStdString(GetExtension(strPath)).toLower().toStdString();
    if (strKind == "tga")
    {
        // The format has no mark of its own: a colour map of none or one, a known image type, a size and a depth.
        constexpr size_t c_uiHeader = 18;
        std::ifstream file(strPath, std::ios::binary);
        std::array<unsigned char, c_uiHeader> aHeader{};
        if (!file.read(reinterpret_cast<char*>(aHeader.data()), aHeader.size()))
            return false;
        const std::set<int> setTypes = {1, 2, 3, 9, 10, 11};
        const std::set<int> setDepths = {8, 15, 16, 24, 32};
        return aHeader[1] <= 1 && setTypes.contains(aHeader[2]) && (aHeader[12] | aHeader[13]) != 0 &&
               (aHeader[14] | aHeader[15]) != 0 && setDepths.contains(aHeader[16]);
    }
    const auto Normal = [](std::string strFormat) {
        return strFormat == "jpg" ? "jpeg" : strFormat == "tif" ? "tiff" : strFormat;
    };
    QImageReader reader(QString::fromStdString(strPath));
    reader.setDecideFormatFromContent(true);
    return !strKind.empty() && Normal(reader.format().toLower().toStdString()) == Normal(strKind);
}

// The files that a run has read, by their identity on the disk, so that another name for one finds it too.
using FileIdentity = std::pair<dev_t, ino_t>;
std::optional<FileIdentity> IdentifyFile(const std::string& strPath)
{
    struct stat status
    {
    };
    if (strPath.empty() || stat(strPath.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity(status.st_dev, status.st_ino);
}

struct SFilesRead
{
    std::map<FileIdentity, std::string> m_mapEarlierJobs; // by the name that the first reader gave
};

// The files that the job reads: its model, its assets' files, and those that the window's and the generators'
// properties name, such as the background image.
std::vector<std::string> ListFilesRead(const std::string& strModel, CTreeWindow& window)
{
    std::vector<std::string> vRead = {strModel};
    std::ranges::copy(window.m_cTreeModel.GetAssets().ListNamedFiles(), std::back_inserter(vRead));
    std::vector<const RylPropertyContainer*> vContainers = {&window};
    std::ranges::copy(window.m_cTreeModel.m_vGenerators, std::back_inserter(vContainers));
    for (const RylPropertyContainer* pContainer : vContainers)
    {
        for (const RylProperty* pProperty : pContainer->GetProperties())
        {
            if (pProperty->GetType() == RylPropertyType::Filename && !pProperty->GetString().empty())
                vRead.push_back(pProperty->GetString());
        }
    }
    return vRead;
}

// Why the image may not take the place of the file of its name, or nothing: it never replaces what the job or an
// earlier job of the list read, nor a file that holds something else than a picture of its kind.
std::string WhyNotReplaced(const std::string& strImage, const std::vector<std::string>& vRead,
                           const SFilesRead& filesRead)
{
    const std::optional<FileIdentity> image = IdentifyFile(strImage);
    if (!image)
        return {};
    if (IdentifyFile(vRead.front()) == image)
        return "it would replace the job's model";
    for (const std::string& strRead : vRead)
    {
        if (IdentifyFile(strRead) == image)
            return FormatString("it would replace [%s], which the model uses", ShowInMessage(strRead));
    }
    if (const auto it = filesRead.m_mapEarlierJobs.find(*image); it != filesRead.m_mapEarlierJobs.end())
        return FormatString("it would replace [%s], which an earlier job read", ShowInMessage(it->second));
    // What is not a file at all is for the writer to judge, which writes into a device or a pipe.
    std::error_code error;
    if (std::filesystem::is_regular_file(strImage, error) && !HoldsPictureOfItsKind(strImage))
        return FormatString("it would replace a file that is not a %s picture",
                            QString::fromStdString(GetExtension(strImage)).toUpper().toStdString());
    return {};
}

bool RunJob(MainWindow& mainWindow, const SImageJob& job, const std::string& strFolder, SFilesRead& filesRead)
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
    const std::string strModel = AbsolutePathFrom(strFolder, job.m_strModel);
    CTreeWindow* pWindow = mainWindow.GetTabs().CreateTreeWindow(strModel);
    if (!pWindow)
        return false;
    const std::vector<std::string> vRead = ListFilesRead(strModel, *pWindow);
    const std::string strWhyNot = WhyNotReplaced(AbsolutePathFrom(strFolder, job.m_strImage), vRead, filesRead);
    for (const std::string& strRead : vRead)
    {
        if (const std::optional<FileIdentity> file = IdentifyFile(strRead))
            filesRead.m_mapEarlierJobs.emplace(*file, strRead);
    }
    if (!strWhyNot.empty())
    {
        Printf("<error>The image [%s] is not written: %s.\n", ShowInMessage(job.m_strImage), strWhyNot);
        mainWindow.GetFiles().Close(*pWindow);
        return false;
    }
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
    SFilesRead filesRead;
    const auto noContext = CScopeExit([&] { mainWindow.SetMessageContext({}); });
    for (int nLine = 1; ReadJobLine(file, line); ++nLine)
    {
        // What a job says of itself, as the compute's alert, names its line too.
        mainWindow.SetMessageContext(FormatString("%s, line %d: ", strShownList, nLine));
        std::string strWhy = "the job failed";
        if (line.m_bTooLong)
            strWhy = FormatString("the line is longer than the %d bytes that a job may take", c_uiLongestJobLine);
        else if (Trim(line.m_strText).empty())
            continue;
        else if (const std::optional<SImageJob> job = ParseImageJob(line.m_strText, &strWhy))
        {
            // A job that said why it failed needs no second line that says only that it did.
            const int nErrorsBefore = mainWindow.GetErrorCount();
            if (RunJob(mainWindow, *job, strFolder, filesRead))
                continue;
            eStatus = EExitStatus::Failure;
            if (mainWindow.GetErrorCount() != nErrorsBefore)
                continue;
        }
        Printf("<error>%s\n", strWhy);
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
