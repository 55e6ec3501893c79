/*
 * Checks how files are classed by path and by name: whether a path lies in the program's own
 * folders, and whether a file name is that of a backup. Each test walks a table of inputs and
 * expected answers.
 */
#include "framework/files/ProgramFiles.h"

#include "framework/app/RylSysApp.h"
#include "support/framework/TempFolder.h"

#include <QFile>

TEST(ProgramFiles, TheProgramsFoldersAreToldApartFromTheUsersAlsoThroughLinks)
{
    const CTempFolder folder;
    const std::string strProgram = SysApp().GetApplicationFolder();
    QFile::link(QString::fromStdString(GetSamplesFolder()), QString::fromStdString(folder.Path("samples")));
    // The last two paths begin with the text of strProgram but leave it through "..", so comparing
    // raw prefixes would wrongly accept them.
    const std::pair<std::string, bool> aCases[] = {
        {GetSamplesFolder() + "/broadleaf.qzh", true},
        {GetSamplesFolder() + "/new.qzh", true},
        {strProgram + "/../templates/textures/leaf.png", true},
        {strProgram + "/quercoria", true},
        {folder.Path("samples/broadleaf.qzh"), true},
        {folder.Path("oak.qzh"), false},
        {strProgram + "/../samples.qzh", false},
        {strProgram + "/../samples/../../oak.qzh", false},
    };
    for (const auto& [strPath, bProgram] : aCases)
        EXPECT_EQ(IsProgramFile(strPath), bProgram) << strPath;
}

TEST(ProgramFiles, BackupsAreKnownByTheirNames)
{
    // A backup needs ".autosave", optional digits, then ".qzh" in lower case at the very end.
    const std::pair<std::string_view, bool> aCases[] = {
        {"oak.autosave.qzh", true},   {"oak.autosave12.qzh", true}, {"Untitled.autosave.qzh", true},
        {"oak.qzh", false},           {"autosave.qzh", false},      {"oak.autosave.qzh.old", false},
        {"oak.autosaved.qzh", false}, {"oak.autosave.QZH", false},  {"oak_autosave.qzh", false},
    };
    for (const auto& [strName, bBackup] : aCases)
        EXPECT_EQ(IsBackupFileName(strName), bBackup) << strName;
}
