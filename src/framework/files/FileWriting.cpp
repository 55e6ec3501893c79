// The one routine through which every file is written.
//
// A regular file is replaced whole: the bytes go to a temporary in the same folder, which is synced, given the name
// TARGET.XXXXXX and renamed over the target, after which the folder is synced too. The temporary is made without a
// name where the file system allows it, so that a program killed while it writes leaves nothing behind; only a kill
// between naming it and the rename leaves the whole new file under its temporary name. A writer holds a lock on its
// temporary for as long as it lives, so the next save of that target can tell the leftovers of dead ones and removes
// them before it writes, whether it then succeeds or not. Nothing that is not a regular file is ever replaced: a device
// or a pipe is written into, anything else is refused.
#include "framework/files/Files.h"

#include "framework/ScopedValue.h"
#include "framework/files/Paths.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
thread_local std::string t_strWriteFailure;
constexpr const char* c_pszNameTaken = "another file has that name";

bool Fail(std::string strWhy)
{
    t_strWriteFailure = std::move(strWhy);
    return false;
}

std::string DescribeError(int nError)
{
    switch (nError)
    {
    case ENOSPC:
        return "no space is left on the device";
    case EDQUOT:
        return "the disk quota is used up";
    case EROFS:
        return "the file system is read-only";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOENT:
    case ENOTDIR:
        return "no such folder";
    case EFBIG:
        return "the file would grow too large";
    case ENXIO:
        return "no program reads from the pipe";
    case EPIPE:
        return "the program that read from the pipe stopped";
    case ELOOP:
        return "its links lead round in a circle";
    default:
        std::string strMessage = std::generic_category().message(nError);
        if (!strMessage.empty())
            strMessage[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(strMessage[0])));
        return strMessage;
    }
}

bool FailWithError(int nError)
{
    return Fail(DescribeError(nError));
}

// The folder that a file would go into is missing, or something on the way there is no folder. Says which.
bool FailForFolder(const std::string& strFolder, int nError)
{
    if (nError != ENOENT && nError != ENOTDIR)
        return FailWithError(nError);
    for (std::string strAbove = strFolder;;)
    {
        struct stat status
        {
        };
        if (stat(strAbove.c_str(), &status) == 0)
        {
            if (S_ISDIR(status.st_mode))
                break;
            return Fail("'" + ShowInMessage(strAbove) +
                        (S_ISREG(status.st_mode) ? "' is a file, not a folder" : "' is not a folder"));
        }
        const size_t uiSlash = strAbove.find_last_of('/');
        if (uiSlash == std::string::npos || uiSlash == 0)
            break;
        strAbove.resize(uiSlash);
    }
    return Fail("the folder '" + ShowInMessage(strFolder) + "' does not exist");
}

class CFile
{
public:
    explicit CFile(int nDescriptor = -1) : m_nDescriptor(nDescriptor) {}
    ~CFile()
    {
        if (m_nDescriptor >= 0)
            close(m_nDescriptor);
    }
    CFile(CFile&& other) : m_nDescriptor(std::exchange(other.m_nDescriptor, -1)) {}
    CFile& operator=(CFile&& other)
    {
        std::swap(m_nDescriptor, other.m_nDescriptor);
        return *this;
    }

    int Get() const { return m_nDescriptor; }
    explicit operator bool() const { return m_nDescriptor >= 0; }

    // False, with errno set, when the last writes fail only now.
    bool Close() { return close(std::exchange(m_nDescriptor, -1)) == 0 || errno == EINTR; }

private:
    int m_nDescriptor;
};

// A reader that goes away would end the program with SIGPIPE: while a pipe is written, the signal waits, and one that
// the write raised is taken back before it can be delivered.
class CHeldBrokenPipe
{
public:
    CHeldBrokenPipe()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~CHeldBrokenPipe()
    {
        if (m_bBroken)
        {
            const timespec now = {0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &now) == SIGPIPE)
                ;
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    CHeldBrokenPipe(const CHeldBrokenPipe&) = delete;
    CHeldBrokenPipe& operator=(const CHeldBrokenPipe&) = delete;

    void NoteBroken() { m_bBroken = true; }

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_bBroken = false;
};

// Retries after interruptions and short writes. Answers 0, or the error that stopped it.
int WriteAll(int nFile, std::string_view bytes, bool bPipe)
{
    std::optional<CHeldBrokenPipe> heldSignal;
    if (bPipe)
        heldSignal.emplace();
    while (!bytes.empty())
    {
        const ssize_t nWritten = write(nFile, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
        {
            const int nError = nWritten == 0 ? EIO : errno;
            if (nError == EPIPE && heldSignal)
                heldSignal->NoteBroken();
            return nError;
        }
        bytes.remove_prefix(static_cast<size_t>(nWritten));
    }
    return 0;
}

// Runs the producer into an open file. The producer may hand its bytes over from another thread.
bool Produce(int nFile, bool bPipe, const std::function<bool(const FileSink&)>& produce)
{
    int nError = 0;
    const bool bProduced = produce([&](std::string_view bytes) {
        if (nError == 0)
            nError = WriteAll(nFile, bytes, bPipe);
        return nError == 0;
    });
    if (nError != 0)
        return FailWithError(nError);
    if (bProduced)
        return true;
    return !t_strWriteFailure.empty() ? false : Fail("the bytes could not be made");
}

// ---- Names ----

constexpr std::string_view c_strNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t c_uiRandomCharacters = 4;
constexpr size_t c_uiCheckCharacters = 2;
constexpr size_t c_uiSuffixSize = 1 + c_uiRandomCharacters + c_uiCheckCharacters;

// The last characters of a temporary's name check the others and the target's name, so that the next save can tell
// its own leftovers from a user's "tree.qzh.backup".
std::string CheckCharacters(std::string_view strTarget, std::string_view strRandom)
{
    uint64_t uiHash = 14695981039346656037ull;
    for (const std::string_view strPart : {strTarget, std::string_view("."), strRandom})
    {
        for (const char c : strPart)
            uiHash = (uiHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::string strCheck;
    for (size_t i = 0; i < c_uiCheckCharacters; ++i, uiHash /= c_strNameCharacters.size())
        strCheck += c_strNameCharacters[uiHash % c_strNameCharacters.size()];
    return strCheck;
}

std::string MakeTemporaryName(const std::string& strTarget)
{
    thread_local std::mt19937_64 t_random(std::random_device{}() ^ static_cast<uint64_t>(getpid()) << 32);
    std::string strRandom;
    for (size_t i = 0; i < c_uiRandomCharacters; ++i)
        strRandom += c_strNameCharacters[t_random() % c_strNameCharacters.size()];
    return strTarget + "." + strRandom + CheckCharacters(strTarget, strRandom);
}

bool IsTemporaryName(std::string_view strTarget, std::string_view strName)
{
    if (strName.size() != strTarget.size() + c_uiSuffixSize || !strName.starts_with(strTarget) ||
        strName[strTarget.size()] != '.')
        return false;
    const std::string_view strRandom = strName.substr(strTarget.size() + 1, c_uiRandomCharacters);
    return strName.ends_with(CheckCharacters(strTarget, strRandom));
}

// ---- The target ----

struct STarget
{
    std::string m_strPath;   // with the links followed
    std::string m_strFolder; // "." for a bare name
    std::string m_strName;
    std::optional<struct stat> m_existing;
};

// Links are written through to what they name, as many as there are in a row. Nothing when the path cannot be written.
std::optional<STarget> FindTarget(std::string strPath)
{
    constexpr int c_nMostLinks = 40;
    struct stat status
    {
    };
    for (int nLinks = 0; lstat(strPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode); ++nLinks)
    {
        std::array<char, 4096> acLink{};
        const ssize_t nLength = readlink(strPath.c_str(), acLink.data(), acLink.size());
        if (nLinks == c_nMostLinks || nLength <= 0 || nLength == std::ssize(acLink))
        {
            FailWithError(ELOOP);
            return std::nullopt;
        }
        const std::string strLink(acLink.data(), nLength);
        const size_t uiSlash = strPath.rfind('/');
        strPath = strLink.starts_with('/') || uiSlash == std::string::npos ? strLink
                                                                           : strPath.substr(0, uiSlash + 1) + strLink;
    }

    STarget target{strPath};
    const size_t uiSlash = strPath.rfind('/');
    target.m_strFolder = uiSlash == std::string::npos ? "." : uiSlash == 0 ? "/" : strPath.substr(0, uiSlash);
    target.m_strName = uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
    if (lstat(strPath.c_str(), &status) == 0)
        target.m_existing = status;
    else if (errno != ENOENT)
    {
        FailForFolder(target.m_strFolder, errno);
        return std::nullopt;
    }
    if (target.m_strName.empty() || (target.m_existing && S_ISDIR(target.m_existing->st_mode)))
    {
        Fail("it is a folder");
        return std::nullopt;
    }
    if (target.m_existing && !S_ISREG(target.m_existing->st_mode))
    {
        Fail("it is not a regular file");
        return std::nullopt;
    }
    return target;
}

bool WriteIntoDevice(const std::string& strPath, bool bPipe, const std::function<bool(const FileSink&)>& produce)
{
    // Nobody may ever read from the pipe, and a writer that waited for one would wait for ever.
    CFile file(open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (bPipe ? O_NONBLOCK : 0)));
    if (!file)
        return FailWithError(errno);
    if (bPipe && fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return FailWithError(errno);
    return Produce(file.Get(), bPipe, produce) && (file.Close() || FailWithError(errno));
}

// ---- Replacing a regular file ----

// A folder that may be written but not read still takes the file, though it is neither listed nor synced.
CFile OpenFolder(const std::string& strFolder, bool& bReadable)
{
    CFile folder(open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    bReadable = bool(folder);
    if (!folder && errno == EACCES)
        return CFile(open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder;
}

// A temporary without a name needs /proc to be given one without privileges, and not every file system makes one.
CFile OpenUnnamedTemporary(int nFolder)
{
    static const bool s_bCanBeNamed = access("/proc/self/fd", X_OK) == 0;
    return CFile(s_bCanBeNamed ? openat(nFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1);
}

CFile CreateNamedTemporary(int nFolder, const std::string& strTarget, std::string& strName)
{
    constexpr int c_nTries = 100;
    for (int nTries = 0; nTries < c_nTries; ++nTries)
    {
        strName = MakeTemporaryName(strTarget);
        CFile file(openat(nFolder, strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file || errno != EEXIST)
        {
            if (!file)
                strName.clear();
            return file;
        }
    }
    strName.clear();
    errno = EEXIST;
    return CFile();
}

// Gives an unnamed temporary a name that no other file of the folder has.
bool NameTemporary(int nFolder, int nFile, const std::string& strTarget, std::string& strName)
{
    constexpr int c_nTries = 100;
    const std::string strSelf = "/proc/self/fd/" + std::to_string(nFile);
    for (int nTries = 0; nTries < c_nTries; ++nTries)
    {
        strName = MakeTemporaryName(strTarget);
        if (linkat(AT_FDCWD, strSelf.c_str(), nFolder, strName.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    strName.clear();
    return FailWithError(errno);
}

// A temporary that nobody holds a lock on was left by a writer that died.
void RemoveStaleTemporaries(int nFolder, const std::string& strTarget)
{
    DIR* pListing = fdopendir(openat(nFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!pListing)
        return;
    const CScopeExit closeListing([pListing] { closedir(pListing); });
    while (const dirent* pEntry = readdir(pListing))
    {
        if (!IsTemporaryName(strTarget, pEntry->d_name))
            continue;
        const CFile file(openat(nFolder, pEntry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status
        {
        };
        if (file && fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            flock(file.Get(), LOCK_EX | LOCK_NB) == 0)
            unlinkat(nFolder, pEntry->d_name, 0);
    }
}

bool ReplaceFile(const STarget& target, const std::function<bool(const FileSink&)>& produce)
{
    bool bFolderReadable = false;
    const CFile folder = OpenFolder(target.m_strFolder, bFolderReadable);
    if (!folder)
        return FailForFolder(target.m_strFolder, errno);
    // A file that may not be written is not replaced either.
    if (target.m_existing && faccessat(folder.Get(), target.m_strName.c_str(), W_OK, AT_EACCESS) != 0)
        return FailWithError(errno);
    // Before writing, since a leftover may take the very space that this save needs.
    if (bFolderReadable)
        RemoveStaleTemporaries(folder.Get(), target.m_strName);

    std::string strTemporary;
    CFile file = OpenUnnamedTemporary(folder.Get());
    const bool bUnnamed = bool(file);
    if (!bUnnamed)
        file = CreateNamedTemporary(folder.Get(), target.m_strName, strTemporary);
    // The folder is there, but some, such as those of /proc, make no files.
    if (!file && errno == ENOENT)
        return Fail("its folder takes no new files, so it cannot be replaced");
    if (!file)
        return FailWithError(errno);
    // Held until the file is closed, which tells a later save that this temporary is not a leftover.
    flock(file.Get(), LOCK_EX);
    bool bInPlace = false;
    const CScopeExit removeTemporary([&] {
        if (!bInPlace && !strTemporary.empty())
            unlinkat(folder.Get(), strTemporary.c_str(), 0);
    });

    if (target.m_existing)
        fchmod(file.Get(), target.m_existing->st_mode & 07777);
    if (!Produce(file.Get(), /*bPipe=*/false, produce))
        return false;
    if (fdatasync(file.Get()) != 0)
        return FailWithError(errno);
    if (bUnnamed && !NameTemporary(folder.Get(), file.Get(), target.m_strName, strTemporary))
        return false;
    if (renameat(folder.Get(), strTemporary.c_str(), folder.Get(), target.m_strName.c_str()) != 0)
        return FailWithError(errno);
    bInPlace = true;

    if (bFolderReadable)
        fsync(folder.Get());
    return true;
}
// Writes into a device or a pipe, refuses any other file that is not a regular one, and leaves a regular or a new file
// to the function. To tell them apart, links are followed as the system follows them, so that one such as
// /proc/self/fd/1, which names no path, leads to the pipe or the terminal it stands for.
bool WriteByKind(const std::string& strPath, const std::function<bool(const FileSink&)>& produce,
                 const char* pszRefusal, const std::function<bool(const STarget&)>& writeRegularFile)
{
    t_strWriteFailure.clear();
    if (strPath.empty())
        return Fail("no file name was given");
    // The system would take the name only up to the NUL, which is not the file that the caller checked.
    if (strPath.find('\0') != std::string::npos)
        return Fail("its name holds a NUL character");
    struct stat status
    {
    };
    if (stat(strPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))
            return WriteIntoDevice(strPath, S_ISFIFO(status.st_mode), produce);
        return Fail(S_ISDIR(status.st_mode) ? "it is a folder" : pszRefusal);
    }
    const std::optional<STarget> target = FindTarget(strPath);
    return target && writeRegularFile(*target);
}
} // namespace

bool WriteFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce)
{
    return WriteByKind(strPath, produce, "it is not a regular file, so it is not replaced",
                       [&](const STarget& target) { return ReplaceFile(target, produce); });
}

bool AppendToFile(const std::string& strPath, std::string_view bytes)
{
    // One write, which other programs that add to the file cannot split.
    const auto WriteBytes = [bytes](const FileSink& sink) { return sink(bytes); };
    return WriteByKind(
        strPath, WriteBytes, "it is not a regular file, so nothing is added to it", [&](const STarget& target) {
            CFile file(open(target.m_strPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
            if (!file)
                return FailForFolder(target.m_strFolder, errno);
            return Produce(file.Get(), /*bPipe=*/false, WriteBytes) &&
                   (fdatasync(file.Get()) == 0 || FailWithError(errno)) && (file.Close() || FailWithError(errno));
        });
}

bool WriteNewFile(const std::string& strPath, std::string_view bytes)
{
    t_strWriteFailure.clear();
    if (strPath.empty())
        return Fail("no file name was given");
    if (strPath.find('\0') != std::string::npos)
        return Fail("its name holds a NUL character");
    const size_t uiSlash = strPath.rfind('/');
    const std::string strFolder = uiSlash == std::string::npos ? "." : uiSlash == 0 ? "/" : strPath.substr(0, uiSlash);
    const std::string strName = uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
    struct stat status
    {
    };
    if (strName.empty() || lstat(strPath.c_str(), &status) == 0)
        return Fail(c_pszNameTaken);

    bool bFolderReadable = false;
    const CFile folder = OpenFolder(strFolder, bFolderReadable);
    if (!folder)
        return FailForFolder(strFolder, errno);
    std::string strTemporary;
    CFile file = OpenUnnamedTemporary(folder.Get());
    const bool bUnnamed = bool(file);
    if (!bUnnamed)
        file = CreateNamedTemporary(folder.Get(), strName, strTemporary);
    if (!file)
        return FailWithError(errno);
    flock(file.Get(), LOCK_EX);
    const CScopeExit removeTemporary([&] {
        if (!strTemporary.empty())
            unlinkat(folder.Get(), strTemporary.c_str(), 0);
    });
    if (!Produce(file.Get(), /*bPipe=*/false, [bytes](const FileSink& sink) { return sink(bytes); }))
        return false;
    if (fdatasync(file.Get()) != 0)
        return FailWithError(errno);

    // A link takes a name only when no other file has it, and never replaces one.
    const int nLinked = bUnnamed ? linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(file.Get())).c_str(),
                                          folder.Get(), strName.c_str(), AT_SYMLINK_FOLLOW)
                                 : linkat(folder.Get(), strTemporary.c_str(), folder.Get(), strName.c_str(), 0);
    if (nLinked != 0)
        return errno == EEXIST ? Fail(c_pszNameTaken) : FailWithError(errno);
    if (bFolderReadable)
        fsync(folder.Get());
    return true;
}

bool CreateFolders(const std::string& strPath)
{
    t_strWriteFailure.clear();
    if (strPath.empty())
        return Fail("no folder was given");
    if (strPath.find('\0') != std::string::npos)
        return Fail("its name holds a NUL character");
    for (size_t uiEnd = strPath.find('/', 1);; uiEnd = strPath.find('/', uiEnd + 1))
    {
        const std::string strFolder = strPath.substr(0, uiEnd);
        struct stat status
        {
        };
        if (stat(strFolder.c_str(), &status) == 0)
        {
            if (!S_ISDIR(status.st_mode))
                return Fail((strFolder == strPath ? std::string("it") : "'" + strFolder + "'") +
                            " is a file, not a folder");
        }
        else if (errno != ENOENT || (mkdir(strFolder.c_str(), 0777) != 0 && errno != EEXIST))
            return FailWithError(errno);
        if (uiEnd == std::string::npos)
            return true;
    }
}

bool RefuseWrite(std::string strWhy)
{
    return Fail(std::move(strWhy));
}

std::string TakeWriteFailureNote()
{
    const std::string strWhy = std::exchange(t_strWriteFailure, {});
    return strWhy.empty() ? strWhy : ": " + strWhy;
}
