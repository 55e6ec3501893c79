// Reading and writing whole files. Paths are UTF-8. Nothing here prints: callers report failures.
#pragma once

#include "framework/files/ReadProgress.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Takes the next bytes of a file. It answers false once a write has failed, and ignores what follows.
using FileSink = std::function<bool(std::string_view)>;

// Every file the program writes goes through here. The bytes go to a temporary file that takes the old one's place
// only when the producer answers true and all of them are on disk, so a failed save leaves the old file whole, and
// the next save of the same file removes the temporaries that a killed program left. A file that is not a regular
// one is never replaced: a device or a pipe is written into, and anything else refused.
bool WriteFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce);
bool WriteFileSafely(const std::string& strPath, std::string_view bytes);
bool WriteFileSafely(const std::string& strPath, const void* pData, size_t uiBytes);
// The same, compressing into a gzip file.
bool WriteGzipFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce);
// Adds the bytes at the end of a file, which is made when there is none, as a log that several programs may add to at
// once. A device or a pipe is written into as above, and any other file that is not a regular one is refused.
bool AppendToFile(const std::string& strPath, std::string_view bytes);
// Why the last of these writes on this thread failed, as a note to put after the path in a message (": no space is
// left on the device"), or nothing when it succeeded. Taking the note forgets it, so that a later failure that wrote
// nothing does not seem to have the same cause.
std::string TakeWriteFailureNote();
// For a writer or a producer that gives up for a reason of its own: the reason becomes the note of the write. Answers
// false, for it to return.
bool RefuseWrite(std::string strWhy);
// Makes the folder and those above it that are missing, and leaves a note of why when it fails.
bool CreateFolders(const std::string& strPath);

// Nothing for a file larger than the read budget (GetReadBudgetBytes), which is refused before anything is allocated.
std::optional<std::string> ReadWholeFile(const std::string& strPath, const ReadProgress& progress = {});
// What a read of a gzip file went past.
struct SGzipExtras
{
    int m_nStreams = 0;           // one after the other, read as one text
    size_t m_uiTrailingBytes = 0; // after the last stream, which are not read
};

// Decompresses a gzip file and passes any other through. A damaged or truncated gzip file gives nothing, and so does
// one whose text would exceed the read budget.
std::optional<std::string> ReadGzipFile(const std::string& strPath, SGzipExtras* pExtras = nullptr,
                                        const ReadProgress& progress = {});
// Why the last of these reads on this thread failed when the file was too large for the read budget, as a note to
// put after the path in a message (": it holds more than the 2.9 GB that the program reads of one file"), or
// nothing when it failed for any other reason or did not fail. Taking the note forgets it.
std::string TakeReadFailureNote();
// Leaves the reason why a file that was read could not be used, for TakeReadFailureNote to give: a reader that parses
// the bytes has more to say of them than the read.
void NoteReadFailure(std::string strWhy);

// Writes a file under a name that nothing has yet. The bytes are put in place whole, and only if the name is still
// free then, so that of several programs that write one name at once, one succeeds and the others fail without
// replacing anything; the write failure note then says that another file has that name. A link of the name counts
// as taken, and is not followed.
bool WriteNewFile(const std::string& strPath, std::string_view bytes);
// The same with a copy of a file; false also when the source cannot be read.
bool CopyToNewFile(const std::string& strSource, const std::string& strTarget);

// False for a folder, a pipe or a device.
bool FileExists(const std::string& strPath);

// Whether writing to the path would stay in the folder or below it, with "..", and the links on the way and of the file
// itself, followed. A relative path is taken from the folder, as AbsolutePathFrom takes it; one with a drive never
// stays. The folder must exist.
bool StaysInFolder(const std::string& strFolder, const std::string& strPath);
