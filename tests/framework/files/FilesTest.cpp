/*
 * Runs the program's file writers and readers against real files in temporary folders and checks
 * both the answer and what is left on the disk. A failed call leaves a note that is taken once, so
 * the tests take it right after the call it belongs to. Saves that die half way are played by
 * forked children, which a replaced renameat kills just before the rename. The read budget
 * outlives a call, so each test that sets it puts it back through a scope guard. The last tests
 * check the path helpers on strings alone.
 */
#include "framework/files/Files.h"

#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/files/Paths.h"
#include "framework/text/RylTextScanner.h"
#include "support/framework/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <gmock/gmock.h>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#define ZLIB_CONST
#include <zlib.h>

namespace
{
// Set only in a forked child, which has its own copy, so the saves of the test program itself
// still reach their rename.
std::atomic<bool> g_bKillBeforeRename = false;
} // namespace

// The program's calls in this binary come here, so that a test can kill a save between naming its temporary and
// putting it in the target's place.
extern "C" int renameat(int nOldFolder, const char* pszOld, int nNewFolder, const char* pszNew) noexcept
{
    // SIGKILL cannot be caught, so no clean-up of the save runs and its temporary stays behind, as
    // after a real kill.
    if (g_bKillBeforeRename)
        raise(SIGKILL);
    // The system call is made directly, because calling renameat here would come back to this
    // function. With flags of 0, renameat2 replaces an existing target just as renameat does.
    return static_cast<int>(syscall(SYS_renameat2, nOldFolder, pszOld, nNewFolder, pszNew, 0));
}

namespace
{
// QDir leaves out pipes, sockets, devices and dangling links unless System is asked for, and names
// that begin with a dot unless Hidden is; without these flags a leftover could go unseen. The set
// keeps the names sorted, which set_difference relies on.
std::set<std::string> ListFolder(const CTempFolder& folder)
{
    std::set<std::string> setNames;
    for (const QString& strName :
         QDir(folder.Path().c_str()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        setNames.insert(strName.toStdString());
    return setNames;
}

// Uses lstat, so a link is reported as a link and not as what it points to. A path that cannot be
// examined gives 0, which equals none of the kinds that the tests expect.
mode_t KindOf(const std::string& strPath)
{
    struct stat status
    {
    };
    return lstat(strPath.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Takes the note after a success too, so that strWhy is emptied then and nothing is carried over
// into the next check.
bool WriteAndSayWhy(const std::string& strPath, std::string_view bytes, std::string& strWhy, bool bAppend = false)
{
    const bool bWritten = bAppend ? AppendToFile(strPath, bytes) : WriteFileSafely(strPath, bytes);
    strWhy = TakeWriteFailureNote();
    return bWritten;
}
// Bytes that do not compress.
std::string Noise(size_t uiSize)
{
    std::string strBytes(uiSize, '\0');
    // The seed is fixed, so equal sizes give equal bytes in every call and thread. Each number
    // drawn is cut to its low byte.
    std::ranges::generate(strBytes, std::mt19937(1));
    return strBytes;
}

// Hands all bytes to the sink in one call, and the sink's answer becomes the producer's, so a
// failed write ends the save.
bool WriteGzip(const std::string& strPath, std::string_view bytes)
{
    return WriteGzipFileSafely(strPath, [bytes](const FileSink& sink) { return sink(bytes); });
}

// Finds the line that starts with the field and reads the number after it: "VmHWM:   5120 kB"
// gives 5120. Answers -1 when the file cannot be opened or has no such field.
int64_t ReadStatusKilobytes(const char* pszField)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A blank line would still hold its line break, so an empty result means the end of the file.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
    {
        if (line.startsWith(pszField))
            return line.mid(int(std::strlen(pszField))).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// The most memory that the process held since the last reset, in bytes; the reset answers false where the system
// does not let it.
bool ResetPeakMemory()
{
    QFile clear("/proc/self/clear_refs");
    // The field is read back as well, since without it the measurements would compare two values
    // of -1. QFile may hold the byte back until it closes, which happens before the caller goes
    // on, so measure only after this has returned.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && ReadStatusKilobytes("VmHWM:") > 0;
}

int64_t GetPeakMemory()
{
    // Kilobytes to bytes: 5120 becomes 5242880.
    return ReadStatusKilobytes("VmHWM:") << 10;
}
} // namespace

// Each way to fail is tried on the same target: a write cut off by the size limit, a producer that
// gives up, a folder that is missing and a target that is itself a folder.
TEST(Files, AFailedSaveLeavesTheOldFileAndNothingElse)
{
    const CTempFolder folder;
    const std::string strPath = folder.Write("tree.qzh", "old");

    // The small size fails only when the buffer is flushed.
    for (const size_t uiSize : {500, 500000, 9000000})
    {
        const auto fullDisk = LimitFileSize(100);
        EXPECT_FALSE(WriteFileSafely(strPath, Noise(uiSize)));
        EXPECT_FALSE(WriteGzip(strPath, Noise(uiSize)));
    }
    // The sink takes the bytes and answers true, which the negation turns into false: the producer
    // gives up after it has already written something.
    EXPECT_FALSE(WriteFileSafely(strPath, [](const FileSink& sink) { return !sink("abandoned"); }));
    EXPECT_FALSE(WriteFileSafely(folder.Path("missing/tree.qzh"), "new"));
    EXPECT_FALSE(WriteFileSafely(folder.Path(), "new"));

    EXPECT_EQ(folder.Read("tree.qzh"), "old");
    // Hidden names are listed too, so a temporary that begins with a dot would be counted; the one
    // entry is tree.qzh.
    EXPECT_EQ(QDir(folder.Path().c_str()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Replacing a device or a pipe with a file would break whatever uses it, and whoever may write where it lies could
// replace it. They take the bytes instead, and any other kind of file is left alone.
TEST(Files, AWriteGoesIntoADeviceOrAPipeAndReplacesNoOtherKindOfFile)
{
    const CTempFolder folder;
    // Making a device node takes root's rights; for other users the two device rows are skipped
    // below.
    const bool bDevices = geteuid() == 0;
    if (bDevices)
    {
        // The numbers are those of Linux's /dev/null, which swallows what is written, and below of
        // /dev/full, which answers each write with "no space left".
        ASSERT_EQ(mknod(folder.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(mknod(folder.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0666), 0);
    // Nobody opens this pipe for reading. An ordinary open for writing would wait for a reader
    // without end, so a writer that blocks would hang the test here.
    ASSERT_EQ(mkfifo(folder.Path("unread").c_str(), 0666), 0);
    ASSERT_EQ(symlink("pipe", folder.Path("link").c_str()), 0);
    QDir(folder.Path().c_str()).mkdir("folder");
    sockaddr_un address{AF_UNIX, {}};
    // copy adds no terminator; the zeroed array and the one byte held back supply it.
    folder.Path("socket").copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int nSocket = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding is what creates the socket's file; nobody needs to listen on it.
    ASSERT_EQ(bind(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // O_NONBLOCK lets the reading end open although no writer is there yet. It has to be open
    // before the rows run, since "pipe" and "link" expect a reader, and the pipe keeps their bytes
    // until they are read below.
    const int nReader = open(folder.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(nReader, 0);

    // m_eKind is what has to stand at the name afterwards. For "link" that is still a link: the
    // bytes go through it to the pipe, and the link itself is not replaced.
    const struct
    {
        const char* m_pszName;
        bool m_bWritten;
        const char* m_pszWhy;
        mode_t m_eKind;
    } aCases[] = {
        {"null", true, "", S_IFCHR},
        {"full", false, "no space is left on the device", S_IFCHR},
        {"pipe", true, "", S_IFIFO},
        {"link", true, "", S_IFLNK},
        {"unread", false, "no program reads from the pipe", S_IFIFO},
        {"folder", false, "it is a folder", S_IFDIR},
        {"socket", false, "it is not a regular file", S_IFSOCK},
    };
    const std::set<std::string> before = ListFolder(folder);
    for (const bool bAppend : {false, true})
    {
        for (const auto& row : aCases)
        {
            if (!bDevices && row.m_eKind == S_IFCHR)
                continue;
            SCOPED_TRACE(row.m_pszName + std::string(bAppend ? ", appended" : ""));
            std::string strWhy;
            EXPECT_EQ(WriteAndSayWhy(folder.Path(row.m_pszName), "bytes", strWhy, bAppend), row.m_bWritten);
            // Every text contains the empty one, so the rows that succeed are really checked by
            // the next line.
            EXPECT_THAT(strWhy, testing::HasSubstr(row.m_pszWhy));
            EXPECT_EQ(strWhy.empty(), row.m_bWritten);
            EXPECT_EQ(KindOf(folder.Path(row.m_pszName)), row.m_eKind);
        }
    }
    // Neither a temporary nor a lost name may remain after both rounds, including those that
    // failed.
    EXPECT_EQ(ListFolder(folder), before);

    std::string strReceived(32, '\0');
    // read answers -1 on an error; the lower bound of 0 turns that into an empty string instead of
    // a huge size. Four writes of 5 bytes make 20, and the room for 32 would show any bytes beyond
    // them.
    strReceived.resize(std::max<ssize_t>(read(nReader, strReceived.data(), strReceived.size()), 0));
    EXPECT_EQ(strReceived, "bytesbytesbytesbytes"); // straight and through the link, replaced and appended
    close(nReader);
    close(nSocket);

    // A reader that goes away while the bytes are written would otherwise end this program.
    for (const bool bCompressed : {false, true})
    {
        // The first reader is closed by now, so this is the pipe's only one. It must be open when
        // the writer opens the pipe, and Produce closes it before it hands over any bytes. The
        // write then meets a pipe without readers, which raises SIGPIPE, and that ends a process
        // unless it is dealt with.
        const int nLeaving = open(folder.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
        const auto Produce = [&](const FileSink& sink) { return close(nLeaving) == 0 && sink(Noise(300000)); };
        EXPECT_FALSE(bCompressed ? WriteGzipFileSafely(folder.Path("pipe"), Produce)
                                 : WriteFileSafely(folder.Path("pipe"), Produce));
        EXPECT_EQ(TakeWriteFailureNote(), ": the program that read from the pipe stopped");
    }
}

// The notes begin with a colon and a space, so that they can be put straight after a message. A
// write that succeeds leaves an empty one.
TEST(Files, AFailedWriteSaysWhy)
{
    const CTempFolder folder;
    std::string strWhy;
    EXPECT_FALSE(WriteAndSayWhy(folder.Path("missing/tree.qzh"), "new", strWhy));
    EXPECT_EQ(strWhy, ": the folder '" + folder.Path("missing") + "' does not exist");
    {
        const auto fullDisk = LimitFileSize(100);
        EXPECT_FALSE(WriteAndSayWhy(folder.Path("tree.qzh"), Noise(500), strWhy));
    }
    EXPECT_EQ(strWhy, ": the file would grow too large");
    EXPECT_FALSE(WriteFileSafely(folder.Path("tree.qzh"), [](const FileSink& sink) { return !sink("abandoned"); }));
    EXPECT_EQ(TakeWriteFailureNote(), ": the bytes could not be made");
    EXPECT_EQ(TakeWriteFailureNote(), "") << "taken once";
    EXPECT_TRUE(WriteAndSayWhy(folder.Path("tree.qzh"), "new", strWhy));
    EXPECT_EQ(strWhy, "");
}

// A save killed between naming its temporary and the rename leaves the whole new file under the temporary's name.
// Every writer names the folder that is missing, or the file that stands where a folder should.
TEST(Files, AWriteIntoAFolderThatIsNotThereSaysWhatIsInTheWay)
{
    const CTempFolder folder;
    folder.Write("file", "x");
    // Where folders are missing, the note names the one that was to hold the file, even if its
    // parent is missing too. Where a file is in the way, the note names that file: for
    // file/sub/tree.qzh it is "file", not "file/sub".
    const std::pair<std::string, std::string> aCases[] = {
        {"missing/tree.qzh", ": the folder '" + folder.Path("missing") + "' does not exist"},
        {"missing/deeper/tree.qzh", ": the folder '" + folder.Path("missing/deeper") + "' does not exist"},
        {"file/tree.qzh", ": '" + folder.Path("file") + "' is a file, not a folder"},
        {"file/sub/tree.qzh", ": '" + folder.Path("file") + "' is a file, not a folder"},
    };
    using Writer = bool (*)(const std::string&, std::string_view);
    // WriteFileSafely is also called with a producer, so a lambda settles on the call that takes
    // bytes; having no captures, it converts to a plain function pointer like the other two.
    const std::pair<const char*, Writer> aWriters[] = {
        {"replace", [](const std::string& strPath, std::string_view bytes) { return WriteFileSafely(strPath, bytes); }},
        {"append", AppendToFile},
        {"new", WriteNewFile}};
    for (const auto& [pszWriter, write] : aWriters)
    {
        for (const auto& [strName, strNote] : aCases)
        {
            EXPECT_FALSE(write(folder.Path(strName), "new")) << pszWriter << " " << strName;
            EXPECT_EQ(TakeWriteFailureNote(), strNote) << pszWriter;
        }
    }
    EXPECT_EQ(ListFolder(folder), std::set<std::string>{"file"});
}

TEST(Files, TheNextSaveOfAFileRemovesTheTemporariesThatKilledSavesLeft)
{
    const CTempFolder folder;
    const std::string strTarget = folder.Write("tree.qzh", "old");
    // Three of these begin with the target's name and a dot, and one even ends in six mixed
    // characters like a made-up temporary name. Removing by such a likeness alone would delete the
    // user's files.
    for (const char* pszName : {"tree.qzh.backup", "tree.qzh.Ab12Cd", "tree.qzh.old", "other.qzh"})
        folder.Write(pszName, "the user's");
    const std::set<std::string> usersFiles = ListFolder(folder);

    // Runs a save in a child that dies at its rename. The child must not return into the test,
    // where it would run the remaining checks and remove the folder, so it leaves through _exit.
    // It gets there only if no rename was reached, and then the check for SIGKILL fails.
    const auto KillASave = [&](std::string_view bytes) {
        const pid_t child = fork();
        if (child == 0)
        {
            g_bKillBeforeRename = true;
            WriteFileSafely(strTarget, bytes);
            _exit(0);
        }
        int nStatus = 0;
        ASSERT_EQ(waitpid(child, &nStatus, 0), child);
        ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL);
    };
    // What lies in the folder beyond the user's files. Both sides are sorted sets, as
    // set_difference requires.
    const auto Leftovers = [&] {
        std::vector<std::string> vLeft;
        std::ranges::set_difference(ListFolder(folder), usersFiles, std::back_inserter(vLeft));
        return vLeft;
    };
    KillASave("first");
    KillASave("second");
    ASSERT_EQ(Leftovers().size(), 1u) << "the second save removed what the first left";
    EXPECT_EQ(folder.Read(Leftovers().front()), "second");

    // A temporary that is locked belongs to a save that is still running.
    const std::string strHeld = Leftovers().front();
    // The lock belongs to this open file. A save that opens the temporary anew cannot get it while
    // nHeld is open, not even in the forked child that inherits the descriptor.
    const int nHeld = open(folder.Path(strHeld).c_str(), O_RDONLY);
    ASSERT_EQ(flock(nHeld, LOCK_EX), 0);
    KillASave("third");
    // The one that is held and the one that the third save left.
    ASSERT_EQ(Leftovers().size(), 2u);
    EXPECT_EQ(folder.Read(strHeld), "second");
    EXPECT_EQ(folder.Read("tree.qzh"), "old");
    // This save runs to its end: it removes the third one's temporary but has to pass over the
    // locked one.
    ASSERT_TRUE(WriteFileSafely(strTarget, "newer"));
    std::set<std::string> withHeld = usersFiles;
    withHeld.insert(strHeld);
    EXPECT_EQ(ListFolder(folder), withHeld);
    // Closing the last descriptor gives up the lock, so the next save may remove the temporary.
    close(nHeld);
    ASSERT_TRUE(WriteFileSafely(strTarget, "newest"));
    EXPECT_EQ(ListFolder(folder), usersFiles);
    // Both contents in one comparison: the target is the newest, and the user's backup is
    // untouched.
    EXPECT_EQ(folder.Read("tree.qzh") + folder.Read("tree.qzh.backup"), "newestthe user's");
}

// A leftover may fill the disk, and then no later save of the file could succeed and remove it.
TEST(Files, TheNextSaveRemovesTheTemporariesOfKilledSavesEvenWhenItFails)
{
    // The leftover comes from a child killed at its rename. The next save then runs into the size
    // limit, yet afterwards the folder holds only the old target: the removal does not wait for
    // the save to succeed.
    const CTempFolder folder;
    const std::string strTarget = folder.Write("tree.qzh", "old");
    const pid_t child = fork();
    if (child == 0)
    {
        g_bKillBeforeRename = true;
        WriteFileSafely(strTarget, Noise(1000));
        _exit(0);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(child, &nStatus, 0), child);
    ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL);
    ASSERT_EQ(ListFolder(folder).size(), 2u);

    {
        const auto fullDisk = LimitFileSize(100);
        EXPECT_FALSE(WriteFileSafely(strTarget, Noise(500)));
    }
    EXPECT_EQ(TakeWriteFailureNote(), ": the file would grow too large");
    EXPECT_EQ(ListFolder(folder), std::set<std::string>{"tree.qzh"});
    EXPECT_EQ(folder.Read("tree.qzh"), "old");
}

TEST(Files, GzipComesBackWholeOrNotAtAll)
{
    const CTempFolder folder;
    const std::string strBytes = Noise(400000);
    ASSERT_TRUE(WriteGzip(folder.Path("épicéa.gz"), strBytes));
    // Compared inside EXPECT_TRUE, so that a failure does not print 400000 bytes.
    EXPECT_TRUE(ReadGzipFile(folder.Path("épicéa.gz")) == strBytes);
    // A file that does not begin as gzip is handed back unchanged.
    EXPECT_EQ(ReadGzipFile(folder.Write("plain", "as it is")), "as it is");

    std::string strGzip = folder.Read("épicéa.gz");
    // The cuts fall in different parts of the file. 5 bytes end within the 10-byte header, half
    // the size ends within the data, and one byte less than the whole damages only the 8-byte
    // trailer, after all the text has come out.
    for (const size_t uiKept : {size_t(5), strGzip.size() / 2, strGzip.size() - 1})
    {
        EXPECT_FALSE(ReadGzipFile(folder.Write("cut.gz", strGzip.substr(0, uiKept)))) << uiKept;
        EXPECT_EQ(TakeReadFailureNote(), ": its compressed data breaks off before its end") << uiKept;
    }
    strGzip[1000] ^= 1;
    EXPECT_FALSE(ReadGzipFile(folder.Write("damaged.gz", strGzip)));
    // Only the start is fixed here, since zlib's own words in the brackets depend on where it
    // notices the damage.
    EXPECT_THAT(TakeReadFailureNote(), testing::StartsWith(": its compressed data is damaged ("));
    // Flipping the same bit again restores the data, so that the check sum alone is wrong next.
    strGzip[1000] ^= 1;
    // The trailer is 4 bytes of check sum and then 4 of length, so the sixth byte from the end
    // lies in the check sum.
    strGzip[strGzip.size() - 6] ^= 1; // the check sum
    EXPECT_FALSE(ReadGzipFile(folder.Write("damaged.gz", strGzip)));
    EXPECT_EQ(TakeReadFailureNote(), ": its compressed data is damaged (incorrect data check)");
}

// The gzip format allows several streams end to end. Bytes after the last one that do not begin
// another stream are no error: they are counted in the extras, and the text before them is still
// returned.
TEST(Files, GzipStreamsThatFollowEachOtherReadAsOneTextAndWhatFollowsThemIsCounted)
{
    const CTempFolder folder;
    ASSERT_TRUE(WriteGzip(folder.Path("first.gz"), "first "));
    ASSERT_TRUE(WriteGzip(folder.Path("second.gz"), "second"));
    const std::string strFirst = folder.Read("first.gz");
    const struct
    {
        std::string m_strBytes;
        const char* m_pszText;
        int m_nStreams;
        size_t m_uiTrailingBytes;
    } aCases[] = {
        {strFirst, "first ", 1, 0},
        {strFirst + folder.Read("second.gz"), "first second", 2, 0},
        {strFirst + "junk", "first ", 1, 4},
        {strFirst + folder.Read("second.gz") + std::string(3, '\0'), "first second", 2, 3},
    };
    for (const auto& row : aCases)
    {
        SGzipExtras extras;
        EXPECT_EQ(ReadGzipFile(folder.Write("file.gz", row.m_strBytes), &extras), row.m_pszText);
        EXPECT_EQ(extras.m_nStreams, row.m_nStreams) << row.m_pszText;
        EXPECT_EQ(extras.m_uiTrailingBytes, row.m_uiTrailingBytes) << row.m_pszText;
    }
    // 12 bytes are a whole header and a little data, so the second stream has begun. That makes it
    // a broken stream and not trailing bytes, and the complete first one does not save the read.
    EXPECT_FALSE(ReadGzipFile(folder.Write("cut.gz", strFirst + folder.Read("second.gz").substr(0, 12))));
}

// The text is compressed while it is written, in blocks on a thread of their own.
TEST(Files, GzipOfTextWrittenInPiecesIsThatOfTheWholeText)
{
    std::string strText;
    // A pass adds about 35 bytes, so i ends near 172000 and i * 7919 near 1.37 billion, which
    // still fits an int. A much longer text would overflow it.
    for (int i = 0; strText.size() < 6000000; ++i)
        strText +=
            "<Node><ID>" + std::to_string(i * 7919 % 100003) + "</ID><Seed>" + std::to_string(i % 97) + "</Seed>";

    z_stream stream{};
    // The reference is made by zlib in a single call. Adding 16 to the window bits asks for a gzip
    // wrapper instead of zlib's own. The comparison is byte for byte, so the writer has to produce
    // what these settings give.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, wrapper included, so one call with Z_FINISH can
    // reach the end of the stream.
    std::string strExpected(deflateBound(&stream, strText.size()), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(strText.data());
    stream.avail_in = static_cast<uInt>(strText.size());
    stream.next_out = reinterpret_cast<Bytef*>(strExpected.data());
    stream.avail_out = static_cast<uInt>(strExpected.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    strExpected.resize(stream.total_out);
    deflateEnd(&stream);

    const CTempFolder folder;
    ASSERT_TRUE(WriteGzipFileSafely(folder.Path("pieces.gz"), [&](const FileSink& sink) {
        std::mt19937 random(3);
        for (size_t i = 0; i < strText.size();)
        {
            // Piece sizes vary from 0 to 300000 with a fixed seed, so that their borders fall
            // anywhere in relation to the writer's blocks. The last piece may ask for more than is
            // left: substr shortens it, and i then passes the end, which stops the loop.
            const size_t uiPiece = std::uniform_int_distribution<size_t>(0, 300000)(random);
            if (!sink(std::string_view(strText).substr(i, uiPiece)))
                return false;
            i += uiPiece;
        }
        return true;
    }));
    EXPECT_TRUE(folder.Read("pieces.gz") == strExpected);
}

// A window shows how far the read of a large model has come, and the user may stop it at any moment.
TEST(Files, AReadTellsHowFarItHasComeAndStopsAsSoonAsItIsToldTo)
{
    const CTempFolder folder;
    const std::string strText = Noise(3000000);
    ASSERT_TRUE(WriteGzip(folder.Path("tree.qzh"), strText));
    // Progress is counted in bytes of the compressed file, not of the text that comes out of it.
    const uint64_t uiFileBytes = folder.Read("tree.qzh").size();

    struct SCall
    {
        EReadStage m_eStage;
        uint64_t m_uiDone;
        uint64_t m_uiTotal;
    };
    std::vector<SCall> vCalls;
    size_t uiStopAt = 0; // the call that answers false; 0 for none
    const ReadProgress progress = [&](EReadStage eStage, uint64_t uiDone, uint64_t uiTotal) {
        // The call is recorded before the comparison, so the first call is number 1 and a uiStopAt
        // of 0 stops none.
        vCalls.push_back({eStage, uiDone, uiTotal});
        return vCalls.size() != uiStopAt;
    };

    EXPECT_TRUE(ReadGzipFile(folder.Path("tree.qzh"), nullptr, progress) == strText);
    ASSERT_GT(vCalls.size(), 10u);
    // The file is read in one step that is reported once, already complete; every later call is
    // about unpacking.
    EXPECT_EQ(vCalls.front().m_eStage, EReadStage::Reading);
    EXPECT_EQ(vCalls.front().m_uiDone, uiFileBytes);
    for (size_t i = 1; i < vCalls.size(); ++i)
    {
        EXPECT_EQ(vCalls[i].m_eStage, EReadStage::Unpacking) << i;
        EXPECT_EQ(vCalls[i].m_uiTotal, uiFileBytes) << i;
        // The first unpacking call is compared with 0, because the call before it belongs to
        // reading and already stands at the file's full size. From then on the count may stay but
        // not fall.
        EXPECT_LE(i > 1 ? vCalls[i - 1].m_uiDone : 0, vCalls[i].m_uiDone) << i;
    }
    EXPECT_EQ(vCalls.back().m_uiDone, uiFileBytes);

    const size_t uiCalls = vCalls.size();
    // Stops at the reading step, at the first unpacking step, half way and at the very last call.
    // Even there, with the whole file taken in, a false answer makes the read fail.
    for (const size_t uiStop : {size_t(1), size_t(2), uiCalls / 2, uiCalls})
    {
        vCalls.clear();
        uiStopAt = uiStop;
        EXPECT_FALSE(ReadGzipFile(folder.Path("tree.qzh"), nullptr, progress)) << uiStop;
        EXPECT_EQ(vCalls.size(), uiStop) << "not called again";
    }
}

// A document may name any file as its texture, mesh or job list. One larger than the read budget is refused before
// anything is allocated for it, whatever its name.
TEST(Files, AFileLargerThanTheReadBudgetIsRefusedBeforeItIsRead)
{
    const CTempFolder folder;
    for (const char* pszName : {"bark.tga", "bark.dds", "trunk.fbx", "trunk.dae", "trunk.3ds", "trunk.obj", "jobs.txt"})
    {
        // Sparse: it takes no room on the disk.
        QFile file(folder.Path(pszName).c_str());
        // 64 GiB, past the budget that holds when none is set.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(int64_t(64) << 30)) << pszName;
        file.close();
        EXPECT_FALSE(ReadWholeFile(folder.Path(pszName))) << pszName;
        EXPECT_FALSE(ReadGzipFile(folder.Path(pszName))) << pszName;
        RylTextScanner scanner;
        EXPECT_FALSE(scanner.Open(folder.Path(pszName))) << pszName;
        QFile::remove(folder.Path(pszName).c_str());
    }

    // The budget would stay in force for the tests that follow; the guard puts it back on every
    // way out of this one, also when an ASSERT returns early.
    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    SetReadBudgetBytes(1000);
    // The limit is inclusive: 1000 bytes pass and 1001 are refused.
    EXPECT_TRUE(ReadWholeFile(folder.Write("small", std::string(1000, 'x'))));
    EXPECT_EQ(TakeReadFailureNote(), "");
    EXPECT_FALSE(ReadWholeFile(folder.Write("large", std::string(1001, 'x'))));
    EXPECT_EQ(TakeReadFailureNote(), ": it holds more than the 1000 bytes that the program reads of one file");
    EXPECT_EQ(TakeReadFailureNote(), "");
    // The note is that of the last read, which failed for another reason.
    EXPECT_FALSE(ReadWholeFile(folder.Path("large")));
    EXPECT_FALSE(ReadWholeFile(folder.Path("missing")));
    EXPECT_EQ(TakeReadFailureNote(), "");
}

// A few kilobytes can inflate to gigabytes: what a compressed file holds counts against the read budget as it is
// inflated.
TEST(Files, InflatingStopsAtTheReadBudget)
{
    const CTempFolder folder;
    const std::string strText(8 << 20, '\t');
    ASSERT_TRUE(WriteGzip(folder.Path("bomb.qzh"), strText));
    ASSERT_LT(folder.Read("bomb.qzh").size(), size_t(100000));

    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    // One byte less than the text's 8388608. In the note this still rounds to 8.0 MB, and setting
    // the exact length below lets both files through.
    SetReadBudgetBytes(int64_t(strText.size()) - 1);
    EXPECT_FALSE(ReadGzipFile(folder.Path("bomb.qzh")));
    EXPECT_EQ(TakeReadFailureNote(),
              ": its compressed text inflates to more than the 8.0 MB that the program reads of one file");
    // The same text uncompressed is refused by its size on the disk, hence the other wording.
    EXPECT_FALSE(ReadGzipFile(folder.Write("plain.qzh", strText)));
    EXPECT_EQ(TakeReadFailureNote(), ": it holds more than the 8.0 MB that the program reads of one file");
    SetReadBudgetBytes(int64_t(strText.size()));
    EXPECT_TRUE(ReadGzipFile(folder.Path("bomb.qzh")) == strText);
    EXPECT_TRUE(ReadGzipFile(folder.Path("plain.qzh")) == strText);
    EXPECT_EQ(TakeReadFailureNote(), "");
}

// A file gives the length of its text, but only that of its last stream, and one may lie. A text longer than that
// is not doubled as it grows, which would hold it twice for a moment: inflating it takes about its length, and never
// more than the budget.
TEST(Files, InflatingTakesNoMoreMemoryThanTheReadBudget)
{
    const CTempFolder folder;
    // Just past a power of two, where a string that doubles grows to twice the text.
    constexpr size_t c_uiLong = size_t(136) << 20;
    // Written 136 times in a row, so that the test itself does not hold the long text before the
    // measurement.
    const std::string strMegabyte(1 << 20, '\t');
    ASSERT_TRUE(WriteGzipFileSafely(folder.Path("long.gz"), [&](const FileSink& sink) {
        for (size_t i = 0; i < c_uiLong; i += strMegabyte.size())
            sink(strMegabyte);
        return true;
    }));
    ASSERT_TRUE(WriteGzip(folder.Path("short.gz"), "<"));
    // The short stream comes last, so the length at the end of the file says 1 byte while the text
    // has 136 MiB and one byte.
    const std::string strPath = folder.Write("two.gz", folder.Read("long.gz") + folder.Read("short.gz"));

    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    // Lies between the two outcomes: the text takes 136 MiB, whereas a string that doubled past
    // 128 MiB would ask for 256.
    constexpr int64_t c_nBudget = int64_t(160) << 20;
    SetReadBudgetBytes(c_nBudget);
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the system does not let the peak of the memory held be reset";
    // Taken after the reset, so it is about what the process holds now; the peak after the read,
    // less this, is what the read added.
    const int64_t nBefore = GetPeakMemory();
    const std::optional<std::string> text = ReadGzipFile(strPath);
    const int64_t nTaken = GetPeakMemory() - nBefore;

    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), c_uiLong + 1);
    // The first character that is no tab is the "<" of the second stream, right after the long
    // text.
    EXPECT_EQ(text->find_first_not_of('\t'), c_uiLong);
    EXPECT_LT(nTaken, c_nBudget);
}

// The second copy finds its name taken and the third has no source; neither may change what the
// first one made.
TEST(Files, CopyingNeverOverwrites)
{
    const CTempFolder folder;
    EXPECT_TRUE(CopyToNewFile(folder.Write("a", "first"), folder.Path("copy")));
    EXPECT_FALSE(CopyToNewFile(folder.Write("b", "second"), folder.Path("copy")));
    EXPECT_FALSE(CopyToNewFile(folder.Path("missing"), folder.Path("other")));
    EXPECT_EQ(folder.Read("copy"), "first");
}

// Several programs that make one new file at once: one of them gets the name, and what it wrote stays there whole.
TEST(Files, OfNewFilesOfOneNameWrittenAtOnceOneTakesTheNameAndNoneReplacesIt)
{
    const CTempFolder folder;
    constexpr int c_nWriters = 8;
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        const std::string strTarget = folder.Path("bark" + std::to_string(nRound) + ".jpg");
        std::atomic<int> nReady = 0;
        // Integers and not bool, because the threads write their elements at the same time, and a
        // vector of bool packs several into one byte.
        std::vector<int> vWon(c_nWriters);
        std::vector<std::string> vNotes(c_nWriters);
        std::vector<std::thread> vThreads;
        for (int i = 0; i < c_nWriters; ++i)
        {
            vThreads.emplace_back([&, i] {
                // Each thread reports itself and then spins until all eight have, so that the
                // writes start as close together as possible.
                for (++nReady; nReady < c_nWriters;)
                    ;
                // The contents differ in their last letter alone, which tells below whose bytes
                // are in the file: writer 2 ends in "c".
                vWon[i] = WriteNewFile(strTarget, Noise(size_t(1) << 16) + char('a' + i));
                // Taken on the thread that wrote: the checks below expect each writer to find its
                // own note there.
                vNotes[i] = TakeWriteFailureNote();
            });
        }
        for (std::thread& thread : vThreads)
            thread.join();
        ASSERT_EQ(std::ranges::count(vWon, 1), 1);
        const int nWinner = int(std::ranges::find(vWon, 1) - vWon.begin());
        EXPECT_EQ(ReadWholeFile(strTarget).value_or("").back(), char('a' + nWinner));
        for (int i = 0; i < c_nWriters; ++i)
            EXPECT_EQ(vNotes[i], i == nWinner ? "" : ": another file has that name");
    }
    // The link points to nothing. Writing through it would create "elsewhere", so the name has to
    // count as taken even though no file can be opened by it.
    QFile::link(folder.Path("elsewhere").c_str(), folder.Path("link").c_str());
    EXPECT_FALSE(WriteNewFile(folder.Path("link"), "x")) << "a link holds its name";
    EXPECT_FALSE(FileExists(folder.Path("elsewhere")));
    // The three files of the rounds and the link.
    EXPECT_EQ(ListFolder(folder).size(), 4u) << "no temporaries are left";
}

// A NUL ends a name for the system, so a writer would write another file than the one that was checked, here through
// a link to a file outside the folder.
TEST(Files, NoWriterTakesANameThatHoldsANul)
{
    const CTempFolder outside;
    const CTempFolder folder;
    const std::string strOutside = outside.Write("mine.png", "mine");
    QFile::link(strOutside.c_str(), folder.Path("innocent.png").c_str());
    // A function that takes a C string would see only the part up to the NUL, "innocent.png", and
    // follow the link to the file outside, while the whole string ends in another name.
    const std::string strPath = folder.Path("innocent.png") + std::string(1, '\0') + ".png";
    EXPECT_FALSE(StaysInFolder(folder.Path(), "innocent.png" + std::string(1, '\0') + ".png"));
    EXPECT_FALSE(FileExists(strPath));
    const std::pair<const char*, std::function<bool()>> aWriters[] = {
        {"safe", [&] { return WriteFileSafely(strPath, "PNG"); }},
        {"append", [&] { return AppendToFile(strPath, "PNG"); }},
        {"new", [&] { return WriteNewFile(folder.Path("new") + std::string(1, '\0'), "PNG"); }},
        {"folders", [&] { return CreateFolders(folder.Path("sub") + std::string(1, '\0') + "/x"); }},
    };
    for (const auto& [pszWriter, write] : aWriters)
    {
        EXPECT_FALSE(write()) << pszWriter;
        EXPECT_EQ(TakeWriteFailureNote(), ": its name holds a NUL character") << pszWriter;
    }
    EXPECT_EQ(outside.Read("mine.png"), "mine");
    // Nor may the names cut at their NUL have come into being: there is no "new" and no "sub".
    EXPECT_EQ(ListFolder(folder), std::set<std::string>{"innocent.png"});
}

TEST(Files, MakingFoldersSaysWhatIsInTheWay)
{
    const CTempFolder folder;
    folder.Write("file", "x");
    // A link to itself, which the system gives up following.
    QFile::link(folder.Path("loop").c_str(), folder.Path("loop").c_str());
    // The order of the last two rows matters: the first makes three levels at once, and the second
    // finds them there. A folder that exists already is a success, with or without a slash at its
    // end.
    const std::pair<std::string, std::string> aCases[] = {
        {folder.Path("file"), ": it is a file, not a folder"},
        {folder.Path("file/sub"), ": '" + folder.Path("file") + "' is a file, not a folder"},
        {folder.Path("loop/sub"), ": its links lead round in a circle"},
        {folder.Path("a/b/c"), ""},
        {folder.Path("a/b/c/"), ""},
    };
    for (const auto& [strPath, strNote] : aCases)
    {
        EXPECT_EQ(CreateFolders(strPath), strNote.empty()) << strPath;
        EXPECT_EQ(TakeWriteFailureNote(), strNote) << strPath;
    }
    EXPECT_TRUE(QFileInfo(folder.Path("a/b/c").c_str()).isDir());
}

TEST(Files, AFileInAFolderThatMakesNoFilesIsNotReplacedAndTheNoteSaysSo)
{
    // The proc file system lets nobody create files in it, root included, so the test needs no
    // permissions that root would pass over.
    if (!QFileInfo::exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc";
    EXPECT_FALSE(WriteFileSafely("/proc/self/mem", "x"));
    EXPECT_EQ(TakeWriteFailureNote(), ": its folder takes no new files, so it cannot be replaced");
}

TEST(Files, AWriteStaysInTheFolderOnlyWhenNeitherDotsNorLinksLeadOut)
{
    const CTempFolder outside;
    const CTempFolder folder;
    QDir(folder.Path().c_str()).mkdir("sub");
    QFile::link(outside.Path().c_str(), folder.Path("away").c_str());
    QFile::link(outside.Path("x.png").c_str(), folder.Path("dangling.png").c_str());
    // This link's target does not exist either, but it would lie inside the folder, so unlike
    // dangling.png it is accepted.
    QFile::link(folder.Path("sub/a.png").c_str(), folder.Path("within.png").c_str());
    // Backslashes separate folders too, and a path whose folder is missing is refused. In
    // away/../a.png the dots cancel "away" before any link is followed, which leaves a.png in the
    // folder itself.
    const std::pair<std::string, bool> aCases[] = {
        {"a.png", true},
        {"sub/a.png", true},
        {"sub/../a.png", true},
        {folder.Path("sub/a.png"), true},
        {"within.png", true},
        {"../a.png", false},
        {"..\\a.png", false},
        {"sub/../../a.png", false},
        {outside.Path("a.png"), false},
        {"away/a.png", false},
        {"dangling.png", false},
        {"missing/a.png", false},
        {"away/../a.png", true}, // as the writers take it
        // The writers keep a drive, and then write into the current folder.
        {"C:a.png", false},
        {"c:/a.png", false},
    };
    for (const auto& [strPath, bStays] : aCases)
        EXPECT_EQ(StaysInFolder(folder.Path(), strPath), bStays) << strPath;
}

TEST(Paths, APathWithAControlCharacterOrLongerThanTheSystemTakesIsFaulty)
{
    // UTF-8 writes the control characters 0x80 to 0x9F as C2 and a second byte, so C2 85 is
    // reported as 0x85, and C2 A0 is the first one past them. Some literals are split because a
    // hex escape would take in a following "b" or "2" as another digit.
    const std::pair<std::string, std::string> aCases[] = {
        {"oak.qzh", ""},
        {"Åsa's oak (2).qzh", ""},
        {std::string("a\0b", 3), "it holds a NUL character"},
        {"a\nb", "it holds the control character 0x0A"},
        {"a\tb", "it holds the control character 0x09"},
        {"a\x7f", "it holds the control character 0x7F"},
        {"a\rb", "it holds the control character 0x0D"},
        {"a\xc2\x85"
         "b",
         "it holds the control character 0x85"},
        {"\xc2\x9b"
         "2J.png",
         "it holds the control character 0x9B"},
        {"a\xc2\x9f"
         "b",
         "it holds the control character 0x9F"},
        {"a\xc2\xa0"
         "b\xe2\x80\xae"
         "c\xc3\x85",
         ""}, // a no-break space, a bidi override and a letter
        {std::string(4095, 'a'), ""},
        {std::string(4096, 'a'), "it is longer than the 4095 bytes that a path may have"},
    };
    for (const auto& [strPath, strFault] : aCases)
        EXPECT_EQ(FindPathFault(strPath), strFault) << ShowInMessage(strPath);

    EXPECT_EQ(ShowInMessage(std::string("a\0b\x1b", 4)), "a\\x00b\\x1B");
    // In a message each byte is written out by itself, so C2 9B gives two escapes, where
    // FindPathFault names the one character 0x9B. The letter C3 85 stays as it is.
    EXPECT_EQ(ShowInMessage("a\xc2\x9b"
                            "2J\xc3\x85"),
              "a\\xC2\\x9B2J\xc3\x85");
    // A very long text is shortened in its middle: both ends survive and the whole stays below 200
    // bytes.
    const std::string strLong = ShowInMessage("start" + std::string(10'000'000, 'x') + "end");
    EXPECT_LT(strLong.size(), 200u);
    EXPECT_TRUE(strLong.starts_with("start") && strLong.ends_with("end")) << strLong;
}

// Slash and backslash both separate. For "maps/oak\\bark.2.TGA" the folder keeps its last
// separator, the stem keeps the folder and "bark.2", and the extension is "TGA" without its dot.
TEST(Paths, SplitAtTheLastDotAndTheLastSeparator)
{
    const struct
    {
        const char *m_pszPath, *m_pszFolder, *m_pszName, *m_pszStem, *m_pszExtension;
    } aCases[] = {
        {"", "", "", "", ""},
        {"bark", "", "bark", "bark", ""},
        {"maps/oak\\bark.2.TGA", "maps/oak\\", "bark.2.TGA", "maps/oak\\bark.2", "TGA"},
        {"maps/", "maps/", "", "maps/", ""},
    };
    for (const auto& row : aCases)
    {
        EXPECT_EQ(GetPath(row.m_pszPath), row.m_pszFolder);
        EXPECT_EQ(StripPath(row.m_pszPath), row.m_pszName);
        EXPECT_EQ(StripExtension(row.m_pszPath), row.m_pszStem);
        EXPECT_EQ(GetExtension(row.m_pszPath), row.m_pszExtension);
        // Since the folder keeps its separator, joining it with the name gives the path back
        // exactly, and an empty folder must not add one.
        EXPECT_EQ(JoinPath(row.m_pszFolder, row.m_pszName), row.m_pszPath);
    }
}
