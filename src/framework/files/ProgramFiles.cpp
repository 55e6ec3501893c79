/*
 * Tells the program's own files and its backups from other files. Folders are found from the
 * application's folder and tested with StaysInFolder, while a backup is told by its name alone.
 */
#include "framework/files/ProgramFiles.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

bool IsProgramFile(const std::string& strPath)
{
    // StaysInFolder takes a relative path from the folder it tests, so without this step "oak.qzh"
    // would seem to lie in each one.
    const std::string strAbsolute = QFileInfo(QString::fromStdString(strPath)).absoluteFilePath().toStdString();
    const std::string strProgram = SysApp().GetApplicationFolder();
    return std::ranges::any_of(
        std::initializer_list<const char*>{"", "/../app_data", "/../docs", "/../samples", "/../standard_shaders",
                                           "/../templates"},
        [&](const char* pszFolder) { return StaysInFolder(strProgram + pszFolder, strAbsolute); });
}

std::string GetSamplesFolder()
{
    return AbsolutePathFrom(SysApp().GetApplicationFolder(), "../samples");
}

bool IsBackupFileName(std::string_view strName)
{
    constexpr std::string_view c_strExtension = ".qzh";
    if (!strName.ends_with(c_strExtension))
        return false;
    std::string_view strStem = strName.substr(0, strName.size() - c_strExtension.size());
    // "oak.autosave12.qzh" is cut to "oak.autosave" here. A bare ".autosave.qzh" fails the size
    // test below, having no model name.
    while (!strStem.empty() && std::isdigit(static_cast<unsigned char>(strStem.back())))
        strStem.remove_suffix(1);
    return strStem.size() > c_strBackupInfix.size() && strStem.ends_with(c_strBackupInfix);
}
