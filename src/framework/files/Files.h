// Reading and writing whole files. Paths are UTF-8. Nothing here prints: callers report failures.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Takes the next bytes of a file. It answers false once a write has failed, and ignores what follows.
using FileSink = std::function<bool(std::string_view)>;

// Every file the program writes goes through here. The bytes go to a temporary file that takes the old one's place
// only when the producer answers true and all of them are on disk, so a failed save leaves the old file whole.
bool WriteFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce);
bool WriteFileSafely(const std::string& strPath, std::string_view bytes);
bool WriteFileSafely(const std::string& strPath, const void* pData, size_t uiBytes);
// The same, compressing into a gzip file.
bool WriteGzipFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce);

// Nothing for a file larger than the read budget (GetReadBudgetBytes), which is refused before anything is allocated.
std::optional<std::string> ReadWholeFile(const std::string& strPath);
// Decompresses a gzip file and passes any other through. A damaged or truncated gzip file gives nothing, and so does
// one whose text would exceed the read budget.
std::optional<std::string> ReadGzipFile(const std::string& strPath);

// False when the target exists already.
bool CopyToNewFile(const std::string& strSource, const std::string& strTarget);

// False for a folder, a pipe or a device.
bool FileExists(const std::string& strPath);

// Whether writing to the path would stay in the folder or below it, with "..", and the links on the way and of the file
// itself, followed. A relative path is taken from the folder, as AbsolutePathFrom takes it; one with a drive never
// stays. The folder must exist.
bool StaysInFolder(const std::string& strFolder, const std::string& strPath);
