#include "editors/simplify/PictureFiles.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"
#include "framework/image/QtImage.h"
#include "framework/text/Format.h"
#include "framework/text/Text.h"
#include "model/document/TreeDocument.h"
#include "model/document/UndoHistory.h"
#include "widgets/Shell.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace
{
// A name's files, as a folder that does not tell capitals from small letters compares them.
std::vector<std::string> ListFileStems(const std::string& strName)
{
    std::vector<std::string> vStems;
    for (const char* pszSuffix : c_apszPictureSuffixes)
        vStems.push_back(ToLower(strName + pszSuffix));
    return vStems;
}

// Files of every kind count, links that lead nowhere among them.
bool Exists(const std::string& strPath)
{
    std::error_code error;
    return std::filesystem::symlink_status(strPath, error).type() != std::filesystem::file_type::not_found && !error;
}

// The place as the system finds it, through the links of its folders too, so that two paths that lead to one file
// compare equal.
std::string FindPlace(const std::string& strPath)
{
    std::error_code error;
    const std::filesystem::path place = std::filesystem::weakly_canonical(GetPlace(strPath), error);
    return error ? GetPlace(strPath) : place.string();
}

// A file as the checks compare it: its place, and when something is there, which file that is.
struct SPlace
{
    std::string m_strPlace;
    bool m_bThere = false;
    dev_t m_uiDevice = 0;
    ino_t m_uiInode = 0;
};

SPlace Identify(const std::string& strPath)
{
    SPlace place{.m_strPlace = FindPlace(strPath)};
    struct stat info = {};
    if (lstat(place.m_strPlace.c_str(), &info) == 0)
    {
        place.m_bThere = true;
        place.m_uiDevice = info.st_dev;
        place.m_uiInode = info.st_ino;
    }
    return place;
}

// Whether the folder lists an entry of each name. One that finds a file by either name but lists it by one alone does
// not tell capitals from small letters.
bool ListsBoth(const std::filesystem::path& folder, const std::string& strOne, const std::string& strOther)
{
    bool bOne = false;
    bool bOther = false;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const std::string strName = it->path().filename().string();
        bOne = bOne || strName == strOne;
        bOther = bOther || strName == strOther;
    }
    return error || (bOne && bOther);
}

// Two names lead to one file: through links, as one file that has two names, or in a folder that does not tell
// capitals from small letters, as names that differ only in those. On a file system that does not keep its files'
// numbers, such as some that another system's discs are read through, the names are compared as well.
bool IsOnePlace(const SPlace& one, const SPlace& other)
{
    if (one.m_strPlace == other.m_strPlace)
        return true;
    if (!one.m_bThere || !other.m_bThere)
        return false;
    if (one.m_uiDevice == other.m_uiDevice && one.m_uiInode == other.m_uiInode)
        return true;
    const std::filesystem::path pathOne(one.m_strPlace);
    const std::filesystem::path pathOther(other.m_strPlace);
    const std::string strOne = pathOne.filename().string();
    const std::string strOther = pathOther.filename().string();
    return pathOne.parent_path() == pathOther.parent_path() && ToLower(strOne) == ToLower(strOther) &&
           !ListsBoth(pathOne.parent_path(), strOne, strOther);
}

std::vector<SPlace> IdentifyAll(const std::vector<std::string>& vFiles)
{
    std::vector<SPlace> vPlaces;
    std::ranges::transform(vFiles, std::back_inserter(vPlaces), Identify);
    return vPlaces;
}

std::string SayOneFile(const std::string& strOne, const std::string& strOther, const std::string& strPlace)
{
    return FormatString("'%s' and '%s' lead to one file, '%s', and each picture needs a file of its own.",
                        StripPath(strOne), StripPath(strOther), strPlace);
}

bool IsAmong(const std::vector<SPlace>& vPlaces, const SPlace& place)
{
    return std::ranges::any_of(vPlaces, [&](const SPlace& each) { return IsOnePlace(each, place); });
}

// A file or a folder whose entries may be added to but not removed or renamed: appended to only, or not changed at
// all.
bool IsFixed(const std::string& strPath)
{
    const int nFile = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (nFile < 0)
        return false;
    int nFlags = 0;
    const bool bRead = ioctl(nFile, FS_IOC_GETFLAGS, &nFlags) == 0;
    close(nFile);
    return bRead && (nFlags & (FS_APPEND_FL | FS_IMMUTABLE_FL));
}

// "a", "a and b", "a, b and c".
std::string ListInWords(const std::vector<std::string>& vItems)
{
    std::string strList;
    for (size_t i = 0; i < vItems.size(); ++i)
        strList += (i == 0 ? "" : i + 1 == vItems.size() ? " and " : ", ") + vItems[i];
    return strList;
}

// A record that names a file, "material [twig]", and whose it is, "of this model": the library of the document as it
// is comes first, then as an undo can bring it back, then the other documents' in turn.
struct SWearer
{
    std::string m_strRecord;
    std::string m_strWhose;
    int m_nOwner;
    bool operator==(const SWearer&) const = default;
};

// How the message names another open document: by its file, or as its tab does while it has none.
std::string NameDocument(const CTreeDocument& document)
{
    if (!document.GetFilename().empty())
        return StripPath(document.GetFilename());
    std::string strName = document.GetName();
    if (strName.ends_with('*'))
        strName.pop_back();
    return strName;
}

// For each file that a record names, by its place, the records: those of the document's library, as it is and as an
// undo can bring it back, and then those of every other open document's, as it is and as an undo or a redo can bring
// it back. The run's own step drops the redo steps of its document, but not those of another.
std::vector<std::pair<SPlace, std::vector<SWearer>>> ListWornFiles(const CTreeDocument& document)
{
    std::vector<std::pair<SPlace, std::vector<SWearer>>> vWorn;
    // The steps of a history name mostly the same files: each is looked up on the disc once.
    std::map<std::string, size_t> mapPlaces;
    const auto WearersOf = [&](const std::string& strPath) -> std::vector<SWearer>& {
        auto [it, bNew] = mapPlaces.try_emplace(strPath);
        if (bNew)
        {
            const SPlace place = Identify(strPath);
            const auto found =
                std::ranges::find_if(vWorn, [&](const auto& worn) { return IsOnePlace(worn.first, place); });
            it->second = size_t(found - vWorn.begin());
            if (found == vWorn.end())
                vWorn.push_back({place, {}});
        }
        return vWorn[it->second].second;
    };
    int nOwner = 0;
    // A record that wears the file as the library is now, owner nNow, is not named again for a step that would bring
    // it back.
    const auto Add = [&](const std::vector<CAssets::SFileUse>& vUses, const std::string& strWhose, int nNow) {
        for (const CAssets::SFileUse& use : vUses)
        {
            std::vector<SWearer>& vWearers = WearersOf(use.m_strPath);
            SWearer wearer{FormatString("%s [%s]", use.m_pszKind, use.m_strName), strWhose, nOwner};
            if (std::ranges::none_of(vWearers, [&](const SWearer& now) {
                    return now.m_nOwner == nNow && now.m_strRecord == wearer.m_strRecord;
                }))
                vWearers.push_back(std::move(wearer));
        }
        ++nOwner;
    };
    const auto AddDocument = [&](const CTreeDocument& owner, const std::string& strModel) {
        const int nNow = nOwner;
        Add(owner.m_cTreeModel.GetAssets().ListFileUses(), "of " + strModel, -1);
        Add(owner.GetUndoHistory().ListUndoableFileUses(), "that an undo of " + strModel + " brings back", nNow);
        if (&owner != &document)
            Add(owner.GetUndoHistory().ListRedoableFileUses(), "that a redo of " + strModel + " brings back", nNow);
    };
    AddDocument(document, "this model");
    for (const CTreeDocument* pOther : Shell().ListOpenDocuments())
    {
        if (pOther != &document)
            AddDocument(*pOther, FormatString("the open model [%s]", NameDocument(*pOther)));
    }
    return vWorn;
}

// Moves an entry of the folder to a name that is free, and fails with EEXIST when one has come to take it meanwhile.
bool MoveToFreeName(int nFolder, const std::string& strFrom, const std::string& strTo)
{
    if (renameat2(nFolder, strFrom.c_str(), nFolder, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    // A file system that cannot refuse to replace a file: the name is looked at just before.
    struct stat info = {};
    if (fstatat(nFolder, strTo.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return renameat(nFolder, strFrom.c_str(), nFolder, strTo.c_str()) == 0;
}

CPictureFiles::SEntry ToEntry(const struct stat& info)
{
    return {.m_bThere = true, .m_uiDevice = info.st_dev, .m_uiInode = info.st_ino, .m_uiMode = info.st_mode};
}

// What the folder's entry of that name is, not followed when it is a link.
CPictureFiles::SEntry LookAt(int nFolder, const std::string& strName)
{
    struct stat info = {};
    return fstatat(nFolder, strName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? ToEntry(info) : CPictureFiles::SEntry{};
}

// The name of a hidden file beside the one of that name, as FreeNameBeside gives it.
std::string NameBeside(const std::string& strName, const char* pszWhat, int nNumber)
{
    constexpr size_t c_uiStemKept = 64;
    return "." + StripExtension(strName).substr(0, c_uiStemKept) + "." + pszWhat +
           (nNumber ? std::to_string(nNumber) : "") + "." + GetExtension(strName);
}

std::string FreeNameIn(int nFolder, const std::string& strName, const char* pszWhat)
{
    for (int n = 0;; ++n)
    {
        std::string strFree = NameBeside(strName, pszWhat, n);
        if (!LookAt(nFolder, strFree).m_bThere)
            return strFree;
    }
}

// The path that the system gives the folder held open.
std::string PathOfFolder(int nFolder)
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(nFolder), error);
    return error ? std::string() : folder.string();
}

bool WriteAll(int nFile, const QByteArray& bytes)
{
    for (qsizetype uiDone = 0; uiDone < bytes.size();)
    {
        const ssize_t nWritten = write(nFile, bytes.constData() + uiDone, size_t(bytes.size() - uiDone));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        uiDone += nWritten;
    }
    return true;
}
} // namespace

std::string WithSuffix(const std::string& strColorPath, const char* pszSuffix)
{
    return StripExtension(strColorPath) + pszSuffix + "." + GetExtension(strColorPath);
}

std::vector<std::string> NamePictures(const std::vector<std::string>& vWanted)
{
    std::vector<std::string> vNames;
    std::set<std::string> setTaken;
    const auto IsFree = [&](const std::string& strName) {
        return std::ranges::none_of(ListFileStems(strName),
                                    [&](const std::string& strStem) { return setTaken.contains(strStem); });
    };
    for (const std::string& strBase : vWanted)
    {
        std::string strName = strBase;
        for (int n = 2; !IsFree(strName); ++n)
            strName = strBase + " " + std::to_string(n);
        for (std::string& strStem : ListFileStems(strName))
            setTaken.insert(std::move(strStem));
        vNames.push_back(strName);
    }
    return vNames;
}

std::vector<std::string> ListColorPictures(const std::string& strFolder, const std::vector<std::string>& vNames)
{
    std::vector<std::string> vPaths;
    for (const std::string& strName : vNames)
        vPaths.push_back(JoinPath(strFolder, strName + ".png"));
    return vPaths;
}

std::vector<std::string> ListWithCompanions(const std::vector<std::string>& vColorPaths)
{
    std::vector<std::string> vFiles;
    for (const std::string& strColorPath : vColorPaths)
    {
        for (const char* pszSuffix : c_apszPictureSuffixes)
            vFiles.push_back(WithSuffix(strColorPath, pszSuffix));
    }
    return vFiles;
}

std::string GetPlace(const std::string& strPath)
{
    std::error_code error;
    if (std::filesystem::is_symlink(strPath, error))
    {
        if (const std::filesystem::path target = std::filesystem::weakly_canonical(strPath, error); !error)
            return target.string();
    }
    return strPath;
}

bool IsPlain(const std::string& strPlace)
{
    std::error_code error;
    return !Exists(strPlace) || std::filesystem::is_regular_file(strPlace, error);
}

bool LiesAmongProgramFiles(const std::string& strPath)
{
    const std::filesystem::path place(FindPlace(strPath));
    std::filesystem::path folder = place.parent_path();
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder != folder.parent_path())
        folder = folder.parent_path();
    return IsProgramFile(place.string()) || IsProgramFile((folder / place.filename()).string());
}

std::string FreeNameBeside(const std::string& strPath, const char* pszWhat)
{
    for (int n = 0;; ++n)
    {
        std::string strName = GetPath(strPath) + NameBeside(StripPath(strPath), pszWhat, n);
        if (!Exists(strName))
            return strName;
    }
}

std::string FindPlaceFault(const std::vector<std::string>& vFiles)
{
    std::vector<std::pair<SPlace, std::string>> vPlaces;
    for (const std::string& strFile : vFiles)
    {
        const std::string strPlace = GetPlace(strFile);
        if (!IsPlain(strPlace))
            return FormatString("'%s' is not a plain file, and a picture cannot take its place.", strPlace);
        const std::string strFound = FindPlace(strFile);
        if (LiesAmongProgramFiles(strFound))
            return FormatString("'%s' lies in a folder that comes with the program, and the next build or installation "
                                "replaces what is there: choose a folder of your own.",
                                strFound);
        const SPlace place = Identify(strFile);
        if (const auto it =
                std::ranges::find_if(vPlaces, [&](const auto& each) { return IsOnePlace(each.first, place); });
            it != vPlaces.end())
            return SayOneFile(it->second, strFile, it->first.m_strPlace);
        vPlaces.emplace_back(place, strFile);
    }
    return {};
}

bool CanTakeThePlaces(const std::vector<std::string>& vFiles)
{
    const std::string strFault = FindPlaceFault(vFiles);
    if (!strFault.empty())
        Printf("<alert>%s\n", strFault);
    return strFault.empty();
}

size_t MeasureLongestPath(const std::string& strFile)
{
    const std::string strPlace = GetPlace(strFile);
    return std::max({strFile.size(), strPlace.size(), FreeNameBeside(strPlace, "new").size(),
                     FreeNameBeside(strPlace, "old").size()});
}

std::string FindWornPictures(const CTreeDocument& document, const std::vector<std::string>& vFiles)
{
    const std::vector<std::pair<SPlace, std::vector<SWearer>>> vWorn = ListWornFiles(document);
    std::vector<std::string> vWornFiles;
    std::vector<SWearer> vWearers;
    for (const std::string& strFile : vFiles)
    {
        const SPlace place = Identify(strFile);
        const auto it = std::ranges::find_if(vWorn, [&](const auto& worn) { return IsOnePlace(worn.first, place); });
        if (it == vWorn.end())
            continue;
        vWornFiles.push_back(StripPath(strFile));
        for (const SWearer& wearer : it->second)
        {
            if (std::ranges::find(vWearers, wearer) == vWearers.end())
                vWearers.push_back(wearer);
        }
    }
    if (vWornFiles.empty())
        return {};
    // "The material [a] and the mask [m] of this model and the material [b] of the open model [c]".
    std::ranges::stable_sort(vWearers, {}, &SWearer::m_nOwner);
    std::vector<std::string> vWhose;
    for (const SWearer& wearer : vWearers)
    {
        if (std::ranges::find(vWhose, wearer.m_strWhose) == vWhose.end())
            vWhose.push_back(wearer.m_strWhose);
    }
    std::vector<std::string> vGroups;
    for (const std::string& strWhose : vWhose)
    {
        std::vector<std::string> vNamed;
        for (const SWearer& wearer : vWearers)
        {
            if (wearer.m_strWhose == strWhose)
                vNamed.push_back((vGroups.empty() && vNamed.empty() ? "" : "the ") + wearer.m_strRecord);
        }
        vGroups.push_back(ListInWords(vNamed) + " " + strWhose);
    }
    const bool bMaterials = std::ranges::all_of(
        vWearers, [](const SWearer& wearer) { return wearer.m_strRecord.starts_with("material "); });
    const bool bOne = vWearers.size() == 1;
    return FormatString("The %s %s %s: pictures of this name would change what %s, so choose another name.",
                        ListInWords(vGroups), bMaterials ? (bOne ? "wears" : "wear") : (bOne ? "uses" : "use"),
                        ListInWords(vWornFiles),
                        bMaterials ? (bOne ? "it shows" : "they show") : (bOne ? "it does" : "they do"));
}

bool AreNamesFree(const CTreeDocument& document, const std::vector<std::string>& vColorPaths)
{
    CAssets& assets = document.m_cTreeModel.GetAssets();
    const std::vector<CAssets::SFileUse> vUndoable = document.GetUndoHistory().ListUndoableFileUses();
    const auto IsAssetName = [&](const std::string& strName) {
        const auto HasName = [&](const std::vector<SAssetListEntry>& vEntries) {
            return std::ranges::any_of(
                vEntries, [&](const SAssetListEntry& entry) { return ToLower(entry.m_strName) == ToLower(strName); });
        };
        return HasName(assets.ListMaterials()) || HasName(assets.ListColorSets()) || HasName(assets.ListMeshes()) ||
               std::ranges::any_of(
                   vUndoable, [&](const CAssets::SFileUse& use) { return ToLower(use.m_strName) == ToLower(strName); });
    };
    // Without a whole folder the names have no place yet: no file of the program's working folder is theirs.
    const auto IsTaken = [](const std::string& strFile) { return IsSystemAbsolutePath(strFile) && Exists(strFile); };
    const std::vector<std::string> vFiles = ListWithCompanions(vColorPaths);
    return std::ranges::none_of(vFiles, IsTaken) && FindWornPictures(document, vFiles).empty() &&
           std::ranges::none_of(vColorPaths, [&](const std::string& strPath) {
               return IsAssetName(StripExtension(StripPath(strPath)));
           });
}

std::vector<std::string> ListFilesThere(const std::vector<std::string>& vFiles)
{
    std::vector<std::string> vThere;
    std::ranges::copy_if(vFiles, std::back_inserter(vThere),
                         [](const std::string& strFile) { return Exists(GetPlace(strFile)); });
    return vThere;
}

std::string FindFilesNotToReplace(const std::vector<std::string>& vFiles, const std::vector<std::string>& vReplaceable)
{
    const std::vector<SPlace> vAgreed = IdentifyAll(vReplaceable);
    std::vector<std::string> vNotAgreed;
    for (const std::string& strFile : ListFilesThere(vFiles))
    {
        if (!IsAmong(vAgreed, Identify(strFile)))
            vNotAgreed.push_back(StripPath(strFile));
    }
    if (vNotAgreed.empty())
        return {};
    return FormatString("%s %s already, and the pictures take the place of a file only when you have agreed to it: "
                        "the run is not made.",
                        ListInWords(vNotAgreed), vNotAgreed.size() == 1 ? "is there" : "are there");
}

bool CPictureFiles::SEntry::IsSame(const SEntry& other) const
{
    return m_bThere == other.m_bThere && m_uiDevice == other.m_uiDevice && m_uiInode == other.m_uiInode;
}

CPictureFiles::CPictureFiles(const std::vector<std::string>& vReplaceable)
{
    for (const SPlace& place : IdentifyAll(vReplaceable))
        m_vAgreed.emplace_back(
            place.m_strPlace,
            SEntry{.m_bThere = place.m_bThere, .m_uiDevice = place.m_uiDevice, .m_uiInode = place.m_uiInode});
}

bool CPictureFiles::MakeFolder(const std::string& strFolder)
{
    std::vector<std::string> vMissing;
    std::error_code error;
    for (std::filesystem::path folder(strFolder);
         !folder.empty() && !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
         folder = folder.parent_path())
    {
        vMissing.push_back(folder.string());
        if (folder == folder.parent_path())
            break;
    }
    // Outermost first, each one kept as soon as it is made, so that a folder that cannot be made half way, as when the
    // disc runs out of room, takes back those made before it.
    for (auto it = vMissing.rbegin(); it != vMissing.rend(); ++it)
    {
        if (!std::filesystem::create_directory(*it, error) && !error)
            error = std::make_error_code(std::errc::file_exists);
        if (error)
        {
            Printf("<alert>Failed to create the folder '%s': %s.\n", *it, error.message());
            TakeBack();
            return false;
        }
        m_vMadeFolders.insert(m_vMadeFolders.begin(), *it);
    }
    return true;
}

bool CPictureFiles::CanWrite(const std::vector<std::string>& vPaths)
{
    for (const std::string& strPath : vPaths)
    {
        // A folder that takes files but lets none go would keep the probe and every file that stands in for a
        // picture on the way: it is refused before anything is made in it. So is a file that cannot be replaced.
        const std::string strPlace = GetPlace(strPath);
        for (const std::string& strFixed : {std::filesystem::path(strPlace).parent_path().string(), strPlace})
        {
            if (IsFixed(strFixed))
            {
                Printf("<alert>The picture '%s' cannot be written: '%s' is locked against removing and renaming.\n",
                       strPath, strFixed);
                return false;
            }
        }
        QFile probe(QString::fromStdString(FreeNameBeside(strPlace, "new")));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        {
            Printf("<alert>The picture '%s' cannot be written: %s.\n", strPath, probe.errorString().toStdString());
            return false;
        }
        probe.close();
        if (!probe.remove())
        {
            Printf("<alert>The picture '%s' cannot be written: the file '%s' could be made beside it, but not removed "
                   "again (%s).\n",
                   strPath, probe.fileName().toStdString(), probe.errorString().toStdString());
            return false;
        }
    }
    return true;
}

bool CPictureFiles::Hold(const std::vector<std::string>& vFiles)
{
    const auto Fail = [&](const std::string& strWhy) {
        Printf("<alert>%s\n", strWhy);
        TakeBack();
        return false;
    };
    std::vector<SPlace> vAgreed;
    for (const auto& [strPlace, entry] : m_vAgreed)
        vAgreed.push_back({strPlace, entry.m_bThere, dev_t(entry.m_uiDevice), ino_t(entry.m_uiInode)});
    for (const std::string& strFile : vFiles)
    {
        const SPlace place = Identify(strFile);
        const std::filesystem::path path(place.m_strPlace);
        SFile& file = m_vFiles.emplace_back(
            SFile{.m_strPath = strFile, .m_strPlace = place.m_strPlace, .m_strLeaf = path.filename().string()});
        const std::string strFolder = path.parent_path().string();
        file.m_nFolder = open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat info = {};
        if (file.m_nFolder < 0 || fstat(file.m_nFolder, &info) != 0)
            return Fail(FormatString("Failed to put the image '%s' in place: the folder '%s' cannot be opened (%s).",
                                     strFile, strFolder, std::strerror(errno)));
        file.m_folder = ToEntry(info);
        file.m_there = LookAt(file.m_nFolder, file.m_strLeaf);
        // What the checks found may have changed since: the folder is taken as it is held.
        if (file.m_there.m_bThere && !S_ISREG(file.m_there.m_uiMode))
            return Fail(
                FormatString("'%s' is not a plain file, and a picture cannot take its place.", file.m_strPlace));
        if (const std::string strHeld = JoinPath(PathOfFolder(file.m_nFolder), file.m_strLeaf); IsProgramFile(strHeld))
            return Fail(FormatString("'%s' lies in a folder that comes with the program, and the next build or "
                                     "installation replaces what is there: choose a folder of your own.",
                                     strHeld));
        if (file.m_there.m_bThere && !IsAmong(vAgreed, place))
            return Fail(FormatString("%s is there already, and the pictures take the place of a file only when you "
                                     "have agreed to it: the run is not made.",
                                     StripPath(strFile)));
        if (const std::string strChange = FindChange(file); !strChange.empty())
            return Fail(strChange);
    }
    return true;
}

CPictureFiles::SFile* CPictureFiles::Find(const std::string& strPath)
{
    const auto it = std::ranges::find(m_vFiles, strPath, &SFile::m_strPath);
    return it == m_vFiles.end() ? nullptr : &*it;
}

std::string CPictureFiles::FindChange(const SFile& file) const
{
    const std::string strTakenBack = "the run is taken back.";
    // The name, a link or a folder on its way among them, leads where it did.
    const std::filesystem::path place(FindPlace(file.m_strPath));
    struct stat info = {};
    if (place.filename() != file.m_strLeaf || stat(place.parent_path().c_str(), &info) != 0 ||
        !ToEntry(info).IsSame(file.m_folder))
        return FormatString("'%s' has come to lead to '%s' while the pictures were made, and no picture is put there: "
                            "%s",
                            file.m_strPath, place.string(), strTakenBack);
    const SEntry there = LookAt(file.m_nFolder, file.m_strLeaf);
    if (!file.m_bPlaced && !there.IsSame(file.m_there))
        return FormatString("'%s' was %s while the pictures were, and is left as it is: %s", file.m_strPlace,
                            file.m_there.m_bThere ? "changed" : "made", strTakenBack);
    if (file.m_bPlaced && !there.IsSame(file.m_written))
        return FormatString("'%s' was changed as the pictures were put in place, and is left as it is: %s",
                            file.m_strPlace, strTakenBack);
    return {};
}

bool CPictureFiles::Write(const RylImage& image, const std::string& strPath)
{
    SFile* pFile = Find(strPath);
    if (!pFile)
    {
        Printf("<alert>Failed to save the image '%s': its place was not held.\n", strPath);
        return false;
    }
    SFile& file = *pFile;
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly) || !ToQImage(image).save(&buffer, "png", -1))
    {
        Printf("<alert>Failed to save the image '%s': it cannot be encoded.\n", strPath);
        return false;
    }
    int nFile = -1;
    for (int nTries = 0; nFile < 0 && nTries < 100; ++nTries)
    {
        file.m_strWritten = FreeNameIn(file.m_nFolder, file.m_strLeaf, "new");
        nFile = openat(file.m_nFolder, file.m_strWritten.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0666);
        if (nFile < 0 && errno != EEXIST)
            break;
    }
    struct stat info = {};
    if (nFile >= 0 && fstat(nFile, &info) == 0)
        file.m_written = ToEntry(info);
    if (nFile < 0)
    {
        file.m_strWritten.clear();
        Printf("<alert>Failed to save the image '%s': %s.\n", strPath, std::strerror(errno));
        return false;
    }
    // A file that the picture replaces keeps its permissions, as the program's safe writer keeps them.
    bool bDone = !file.m_there.m_bThere || fchmod(nFile, file.m_there.m_uiMode & 07777) == 0;
    bDone = bDone && file.m_written.m_bThere && WriteAll(nFile, buffer.data()) && fdatasync(nFile) == 0;
    const int nError = errno;
    const bool bClosed = close(nFile) == 0;
    if (bDone && bClosed)
        return true;
    Printf("<alert>Failed to save the image '%s': %s.\n", strPath, std::strerror(bDone ? errno : nError));
    return false;
}

bool CPictureFiles::PutInPlace()
{
    const auto Fail = [&](const std::string& strWhy) {
        Printf("<alert>%s\n", strWhy);
        TakeBack();
        return false;
    };
    for (SFile& file : m_vFiles)
    {
        // The folder may have changed while the pictures were made. A file that the user did not agree to replace is
        // no one's to replace, and a name that leads elsewhere now leads to a file nobody was asked about.
        if (file.m_strWritten.empty())
            continue;
        if (const std::string strChange = FindChange(file); !strChange.empty())
            return Fail(strChange);
        const std::string strMadeMeanwhile = FormatString(
            "'%s' was made while the pictures were, and is left as it is: the run is taken back.", file.m_strPlace);
        if (file.m_there.m_bThere)
        {
            const std::string strAside = FreeNameIn(file.m_nFolder, file.m_strLeaf, "old");
            if (!MoveToFreeName(file.m_nFolder, file.m_strLeaf, strAside))
                return Fail(
                    FormatString("Failed to put the image '%s' in place: %s.", file.m_strPlace, std::strerror(errno)));
            file.m_strAside = strAside;
            // What was moved aside is the file that was held, or goes back.
            if (!LookAt(file.m_nFolder, file.m_strAside).IsSame(file.m_there))
            {
                if (MoveToFreeName(file.m_nFolder, file.m_strAside, file.m_strLeaf))
                    file.m_strAside.clear();
                return Fail(FormatString("'%s' was changed while the pictures were, and is left as it is: the run is "
                                         "taken back.",
                                         file.m_strPlace));
            }
        }
        if (!MoveToFreeName(file.m_nFolder, file.m_strWritten, file.m_strLeaf))
            return Fail(errno == EEXIST ? strMadeMeanwhile
                                        : FormatString("Failed to put the image '%s' in place: %s.", file.m_strPlace,
                                                       std::strerror(errno)));
        file.m_bPlaced = true;
    }
    // Every name still leads to its picture.
    for (const SFile& file : m_vFiles)
    {
        if (const std::string strChange = FindChange(file); !strChange.empty())
            return Fail(strChange);
    }
    return true;
}

void CPictureFiles::Keep()
{
    for (const SFile& file : m_vFiles)
    {
        if (!file.m_strAside.empty())
            unlinkat(file.m_nFolder, file.m_strAside.c_str(), 0);
    }
    Release();
    m_vMadeFolders.clear();
}

void CPictureFiles::Release()
{
    for (const SFile& file : m_vFiles)
    {
        if (file.m_nFolder >= 0)
            close(file.m_nFolder);
    }
    m_vFiles.clear();
}

void CPictureFiles::TakeBack()
{
    for (auto it = m_vFiles.rbegin(); it != m_vFiles.rend(); ++it)
    {
        if (it->m_nFolder < 0)
            continue;
        // Only what the run wrote is removed.
        const std::string& strName = it->m_bPlaced ? it->m_strLeaf : it->m_strWritten;
        if (!strName.empty() && LookAt(it->m_nFolder, strName).IsSame(it->m_written))
            unlinkat(it->m_nFolder, strName.c_str(), 0);
        if (!it->m_strAside.empty())
            MoveToFreeName(it->m_nFolder, it->m_strAside, it->m_strLeaf);
    }
    Release();
    // Innermost first; a folder that holds anything else stays.
    for (const std::string& strFolder : m_vMadeFolders)
    {
        std::error_code error;
        std::filesystem::remove(strFolder, error);
    }
    m_vMadeFolders.clear();
}
