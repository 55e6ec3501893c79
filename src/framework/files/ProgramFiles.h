// Where the program's own files lie, and how its backups are named. A user's work is kept out of the program's folders,
// which the next build or installation replaces.
#pragma once

#include <string>
#include <string_view>

// Whether the path lies in the program's folder or in one of the folders that come with it (resources, help, samples
// and templates), with links followed. A relative path is taken from the current folder.
bool IsProgramFile(const std::string& strPath);

// The folder of the samples that come with the program, without a last separator.
std::string GetSamplesFolder();

// Auto-save backups are named after their model, "oak.autosave.qzh", with a number before ".qzh" when that is taken.
inline constexpr std::string_view c_strBackupInfix = ".autosave";
bool IsBackupFileName(std::string_view strName);
