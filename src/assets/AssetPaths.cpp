#include "assets/AssetPaths.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"
#include "framework/image/RylImage.h"
#include "gl/Dds.h"

#include <QFileInfo>

#include <filesystem>
#include <mutex>
#include <set>

#include <sys/stat.h>

namespace
{

std::string NumberedName(const std::string& strName, int nNumber)
{
    if (nNumber == 0)
        return strName;
    const std::string strStem = StripExtension(strName);
    return FormatString("%s_%d%s", strStem, nNumber, strName.substr(strStem.size()));
}

// Decoded as the image readers of textures, masks and displacements decode it.
bool DecodesAsImage(const std::string& strName, std::string_view bytes)
{
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return (HasExtension(strName, "tga") && RylImage().DecodeTga(data)) ||
           (HasExtension(strName, "dds") && DecodeDds(data, /*bFlip=*/false)) || !DecodeImageWithQt(bytes).IsEmpty();
}

// Nothing when the file was read as what it is named for, else why not.
std::optional<std::string> WhyNotRead(const std::string& strPath, std::string_view contents, const SAssetFile& file)
{
    switch (file.m_eKind)
    {
    case SAssetFile::EKind::Image:
        return DecodesAsImage(strPath, contents) ? std::nullopt : std::optional("it does not load as an image");
    case SAssetFile::EKind::Mesh:
        return file.m_bRead ? std::nullopt : std::optional("it did not load as a mesh");
    case SAssetFile::EKind::Unread:
        break;
    }
    return "it is no kind of file that the program reads";
}

std::mutex g_keptFreeMutex;
std::multiset<std::string> g_setKeptFree; // absolute paths

std::string AbsoluteForm(const std::string& strPath)
{
    return QFileInfo(QString::fromStdString(strPath)).absoluteFilePath().toStdString();
}

bool IsKeptFree(const std::string& strPath)
{
    const std::lock_guard lock(g_keptFreeMutex);
    return g_setKeptFree.contains(AbsoluteForm(strPath));
}

// The path of a file with the same contents in the document's folder, which is made if need be. Other programs may
// store into the folder at the same time, so a name is taken only if it is still free when the copy is in place, and
// else the next number is tried.
std::optional<std::string> CopyNextToDocument(const std::string& strSource, const std::string& strContents)
{
    constexpr int c_nMostNumbers = 100000;
    const std::string strName = StripPath(strSource);
    for (int nNumber = 0; nNumber < c_nMostNumbers; ++nNumber)
    {
        const std::string strTarget = JoinPath(SysApp().GetDocumentFolder(), NumberedName(strName, nNumber));
        struct stat status
        {
        };
        // The name comes from the document, but a link of that name in the folder could lead the copy elsewhere: such a
        // link takes its name as any file does, and the next number is tried.
        if (!StaysInFolder(SysApp().GetDocumentFolder(), strTarget))
        {
            if (lstat(strTarget.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
                continue;
            return std::nullopt;
        }
        if (IsKeptFree(strTarget))
            continue;
        for (int nLook = 0; nLook < 2; ++nLook)
        {
            if (lstat(strTarget.c_str(), &status) == 0)
            {
                if (FileExists(strTarget) && ReadWholeFile(strTarget) == strContents)
                    return strTarget;
                break;
            }
            // The bytes that were checked, not the source read again, which might have changed since.
            if (WriteNewFile(strTarget, strContents))
                return strTarget;
            // Unless another program took the name since it was looked at, the copy failed.
            if (lstat(strTarget.c_str(), &status) != 0)
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The copy's path, or nothing when the file is left where it is.
std::optional<std::string> CopyIfRead(const std::string& strPath, const SAssetFile& file, AssetFilesLeftOut& vLeftOut)
{
    std::optional<std::string> why;
    if (const std::optional<std::string> contents = ReadWholeFile(strPath); !contents)
        why = "it cannot be read";
    else if (why = WhyNotRead(strPath, *contents, file); !why)
    {
        if (std::optional<std::string> copy = CopyNextToDocument(strPath, *contents))
            return copy;
        why = "it cannot be copied there" + TakeWriteFailureNote();
    }
    Printf("<warning>[%s] is not stored in the model's folder: %s.\n", strPath, *why);
    vLeftOut.push_back(strPath + ": " + *why);
    return std::nullopt;
}

// A model that was moved, mailed or copied without the folders around it still finds the files it names: one of the
// same name beside it, else one of the program's own textures or of its samples' textures and meshes. Only a model that
// is being opened looks; a snapshot for undo or the clipboard names its files as they are.
std::string FindMovedFile(const std::string& strStored, const std::string& strExpected)
{
    if (!SysApp().IsLoadingDocument() || strStored.starts_with('*') || FileExists(strExpected))
        return strExpected;
    // There is something of that name, which no other file stands in for.
    if (QFileInfo::exists(QString::fromStdString(strExpected)))
    {
        Printf("<warning>[%s] is not a file that can be read: it is a folder, a device or a pipe.\n", strExpected);
        return strExpected;
    }
    if (IsAbsolutePath(strStored))
        return strExpected;

    // A sample saved under a new name names the samples' own textures and meshes.
    const std::string strName = StripPath(strStored);
    const std::string& strProgram = SysApp().GetApplicationFolder();
    const std::pair<std::string, const char*> aPlaces[] = {
        {JoinPath(SysApp().GetDocumentFolder(), strName), "beside the model"},
        {AbsolutePathFrom(strProgram, "../templates/textures/" + strName), "among the program's textures"},
        {AbsolutePathFrom(strProgram, "../samples/textures/" + strName), "among the samples' textures"},
        {AbsolutePathFrom(strProgram, "../samples/meshes/" + strName), "among the samples' meshes"}};
    for (const auto& [strCandidate, pszWhere] : aPlaces)
    {
        if (!strName.empty() && FileExists(strCandidate))
        {
            Printf("[%s] is missing: using [%s], found %s.\n", strExpected, strCandidate, pszWhere);
            return strCandidate;
        }
    }
    Printf("<warning>[%s] is missing: it was looked for at [%s], beside the model, among the program's textures and "
           "among the samples' textures and meshes. File › Save as with assets keeps the pictures and meshes of a "
           "model beside it.\n",
           strStored, strExpected);
    return strExpected;
}
// Whether a stored path goes up from the document's folder: the system takes each ".." from where the folder's links
// lead, not from the folder as its path is written.
bool GoesUp(const std::string& strStored)
{
    const std::string strPath = ToForwardSlashes(strStored);
    return !IsAbsolutePath(strPath) && (strPath == ".." || strPath.starts_with("../"));
}

// The document's folder with every link on its way followed, as the system goes up from it.
std::string GetRealDocumentFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(SysApp().GetDocumentFolder(), error);
    return error ? SysApp().GetDocumentFolder() : folder.string();
}
} // namespace

std::string PathForDocument(std::string& strPath, const SAssetFile& file, AssetFilesLeftOut* pvLeftOut)
{
    if (strPath.empty() || (pvLeftOut && StripPath(strPath).empty()))
        return {};

    if (pvLeftOut)
    {
        if (const std::optional<std::string> copy = CopyIfRead(strPath, file, *pvLeftOut))
        {
            strPath = *copy;
            return KeepRelative(StripPath(strPath));
        }
    }
    std::string strStored = SysApp().MakeRelativePath(strPath);
    // A file outside the folder is stored relative to where the folder is, however it was reached.
    if (GoesUp(strStored))
        strStored = RelativePathFrom(GetRealDocumentFolder(), strPath);
    // A path longer than can be read back would name nothing: the whole path is stored instead.
    if (strStored.size() > c_uiLongestPath && IsAbsolutePath(strPath))
        strStored = ToForwardSlashes(strPath);
    return strStored;
}

std::string PathFromDocument(const std::string& strStored)
{
    if (strStored.empty())
        return strStored;
    // Such a name is no file that the document's maker meant, and the system would not read the file it names.
    if (const std::string strFault = FindPathFault(strStored); !strFault.empty())
    {
        Printf("<warning>The file [%s] that the document names is left out: %s.\n", ShowInMessage(strStored), strFault);
        return {};
    }
    std::string strExpected = SysApp().MakeAbsolutePath(strStored);
    // A model saved through a link to its folder by an earlier version stored the way up from the link as text: where
    // only that finds a file, it is the one.
    if (const std::string strUp = GoesUp(strStored) ? AbsolutePathFrom(GetRealDocumentFolder(), strStored) : "";
        !strUp.empty() && (FileExists(strUp) || !FileExists(strExpected)))
        strExpected = strUp;
    return FindMovedFile(strStored, strExpected);
}

std::string FindFolderFaultForDocument(std::string_view strFolder)
{
    if (strFolder.find('\\') != std::string_view::npos)
        return "The folder's path holds a backslash, which a saved model reads as \"/\" between folders, so that it "
               "would look for its files elsewhere: use \"/\" between folders, and no backslash in a folder's name.";
    return {};
}

CNamesKeptFree::CNamesKeptFree(const std::vector<std::string>& vPaths)
{
    const std::lock_guard lock(g_keptFreeMutex);
    for (const std::string& strPath : vPaths)
        m_vPaths.push_back(*g_setKeptFree.insert(AbsoluteForm(strPath)));
}

CNamesKeptFree::~CNamesKeptFree()
{
    const std::lock_guard lock(g_keptFreeMutex);
    for (const std::string& strPath : m_vPaths)
        g_setKeptFree.erase(g_setKeptFree.find(strPath));
}
