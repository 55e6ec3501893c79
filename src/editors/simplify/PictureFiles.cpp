#include "editors/simplify/PictureFiles.h"

#include "framework/app/Messages.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "tree_window/export/ImageFilters.h"

#include <QDir>
#include <QFile>

#include <algorithm>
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

std::string FreeNameBeside(const std::string& strPath, const char* pszWhat)
{
    constexpr size_t c_uiStemKept = 64;
    const std::string strStart =
        GetPath(strPath) + "." + StripExtension(StripPath(strPath)).substr(0, c_uiStemKept) + "." + pszWhat;
    for (int n = 0;; ++n)
    {
        std::string strName = strStart + (n ? std::to_string(n) : "") + "." + GetExtension(strPath);
        if (!Exists(strName))
            return strName;
    }
}

bool CanTakeThePlaces(const std::vector<std::string>& vFiles)
{
    for (const std::string& strFile : vFiles)
    {
        if (const std::string strPlace = GetPlace(strFile); !IsPlain(strPlace))
        {
            Printf("<alert>'%s' is not a plain file, and a picture cannot take its place.\n", strPlace);
            return false;
        }
    }
    return true;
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
    if (!QDir().mkpath(QString::fromStdString(strFolder)))
    {
        Printf("<alert>Failed to create the folder '%s'.\n", strFolder);
        return false;
    }
    m_vMadeFolders.insert(m_vMadeFolders.end(), vMissing.begin(), vMissing.end());
    return true;
}

bool CPictureFiles::CanWrite(const std::vector<std::string>& vPaths)
{
    for (const std::string& strPath : vPaths)
    {
        QFile probe(QString::fromStdString(FreeNameBeside(GetPlace(strPath), "new")));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        {
            Printf("<alert>The picture '%s' cannot be written: %s.\n", strPath, probe.errorString().toStdString());
            return false;
        }
        probe.close();
        probe.remove();
    }
    return true;
}

bool CPictureFiles::Write(const RylImage& image, const std::string& strPath)
{
    const std::string strPlace = GetPlace(strPath);
    SFile& file = m_vFiles.emplace_back(SFile{.m_strPath = strPlace, .m_strWritten = FreeNameBeside(strPlace, "new")});
    if (SaveExportedImage(image, file.m_strWritten))
        return true;
    Printf("<alert>Failed to save the image '%s'%s.\n", strPath, TakeWriteFailureNote());
    return false;
}

bool CPictureFiles::PutInPlace()
{
    for (SFile& file : m_vFiles)
    {
        // The folder may have changed while the pictures were made.
        std::error_code error;
        if (!IsPlain(file.m_strPath))
        {
            Printf("<alert>'%s' is not a plain file, and a picture cannot take its place.\n", file.m_strPath);
            TakeBack();
            return false;
        }
        if (Exists(file.m_strPath))
        {
            file.m_strAside = FreeNameBeside(file.m_strPath, "old");
            std::filesystem::rename(file.m_strPath, file.m_strAside, error);
            if (error)
                file.m_strAside.clear();
        }
        if (!error)
            std::filesystem::rename(file.m_strWritten, file.m_strPath, error);
        if (error)
        {
            Printf("<alert>Failed to put the image '%s' in place: %s.\n", file.m_strPath, error.message());
            TakeBack();
            return false;
        }
        file.m_bPlaced = true;
    }
    return true;
}

void CPictureFiles::Keep()
{
    for (const SFile& file : m_vFiles)
    {
        std::error_code error;
        if (!file.m_strAside.empty())
            std::filesystem::remove(file.m_strAside, error);
    }
    m_vFiles.clear();
    m_vMadeFolders.clear();
}

void CPictureFiles::TakeBack()
{
    for (auto it = m_vFiles.rbegin(); it != m_vFiles.rend(); ++it)
    {
        std::error_code error;
        std::filesystem::remove(it->m_bPlaced ? it->m_strPath : it->m_strWritten, error);
        if (!it->m_strAside.empty())
            std::filesystem::rename(it->m_strAside, it->m_strPath, error);
    }
    m_vFiles.clear();
    // Innermost first; a folder that holds anything else stays.
    for (const std::string& strFolder : m_vMadeFolders)
    {
        std::error_code error;
        std::filesystem::remove(strFolder, error);
    }
    m_vMadeFolders.clear();
}
