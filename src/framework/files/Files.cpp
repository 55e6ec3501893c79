#include "framework/files/Files.h"

#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#define ZLIB_CONST
#include <zlib.h>

namespace
{
constexpr unsigned c_uiChunkSize = 128 * 1024;

thread_local std::string t_strReadFailure;

// The limit is named, since what the program reads depends on the machine and on the limits the process runs under.
void NoteOverBudget(const char* pszWhat)
{
    t_strReadFailure = FormatString("%s more than the %s that the program reads of one file", pszWhat,
                                    DescribeMemorySize(GetReadBudgetBytes()));
}

// Compresses what it is given into a gzip stream and passes that on.
class CGzipEncoder
{
public:
    explicit CGzipEncoder(const FileSink& sink) : m_sink(sink)
    {
        constexpr int c_nWindowBitsWithGzipHeader = MAX_WBITS + 16;
        constexpr int c_nMemoryLevel = 8;
        m_bGood = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, c_nWindowBitsWithGzipHeader,
                               c_nMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~CGzipEncoder() { deflateEnd(&m_stream); }
    CGzipEncoder(const CGzipEncoder&) = delete;
    CGzipEncoder& operator=(const CGzipEncoder&) = delete;

    bool Write(std::string_view bytes)
    {
        for (size_t i = 0; i < bytes.size(); i += c_uiChunkSize)
            Deflate(bytes.substr(i, c_uiChunkSize), Z_NO_FLUSH);
        return m_bGood;
    }

    bool Finish()
    {
        Deflate({}, Z_FINISH);
        return m_bGood;
    }

private:
    void Deflate(std::string_view bytes, int nFlush)
    {
        m_stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
        m_stream.avail_in = static_cast<uInt>(bytes.size());
        for (bool bMore = true; bMore && m_bGood; bMore = m_stream.avail_out == 0)
        {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_vOutput.data());
            m_stream.avail_out = c_uiChunkSize;
            m_bGood = deflate(&m_stream, nFlush) != Z_STREAM_ERROR &&
                      m_sink({m_vOutput.data(), c_uiChunkSize - m_stream.avail_out});
        }
    }

    const FileSink& m_sink;
    z_stream m_stream = {};
    std::vector<char> m_vOutput = std::vector<char>(c_uiChunkSize);
    bool m_bGood = false;
};

// Compresses on a thread of its own, so that the text is compressed while it is being written rather than after. The
// writer hands over blocks, of which only a few may wait, which bounds the memory. The compressed bytes are those of
// compressing all the text at once.
class CGzipWorker
{
public:
    explicit CGzipWorker(const FileSink& sink) : m_encoder(sink), m_thread([this] { Compress(); }) {}
    ~CGzipWorker() { Stop(); }
    CGzipWorker(const CGzipWorker&) = delete;
    CGzipWorker& operator=(const CGzipWorker&) = delete;

    // False once compressing or writing has failed.
    bool Write(std::string_view bytes)
    {
        m_strBlock.append(bytes);
        if (m_strBlock.size() >= c_uiBlockSize)
            HandOver();
        return !m_bFailed;
    }

    bool Finish()
    {
        HandOver();
        Stop();
        return !m_bFailed && m_encoder.Finish();
    }

private:
    static constexpr size_t c_uiBlockSize = 1 << 20;
    static constexpr size_t c_uiWaitingBlocks = 4;

    void HandOver()
    {
        {
            std::unique_lock lock(m_mutex);
            m_cvRoom.wait(lock, [this] { return m_vWaiting.size() < c_uiWaitingBlocks; });
            m_vWaiting.push_back(std::exchange(m_strBlock, {}));
        }
        m_cvWork.notify_one();
        m_strBlock.reserve(c_uiBlockSize + c_uiChunkSize);
    }

    void Stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bStopping = true;
        }
        m_cvWork.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Takes the blocks in turn until the writer stops and none is left.
    void Compress()
    {
        for (;;)
        {
            std::string strBlock;
            {
                std::unique_lock lock(m_mutex);
                m_cvWork.wait(lock, [this] { return !m_vWaiting.empty() || m_bStopping; });
                if (m_vWaiting.empty())
                    return;
                strBlock = std::move(m_vWaiting.front());
                m_vWaiting.pop_front();
            }
            m_cvRoom.notify_one();
            if (!m_bFailed && !m_encoder.Write(strBlock))
                m_bFailed = true;
        }
    }

    CGzipEncoder m_encoder; // used by the thread until it has stopped
    std::string m_strBlock;
    std::deque<std::string> m_vWaiting;
    std::mutex m_mutex;
    std::condition_variable m_cvWork;
    std::condition_variable m_cvRoom;
    bool m_bStopping = false;
    std::atomic<bool> m_bFailed = false;
    std::thread m_thread; // last, so that it starts when everything else is ready
};
// A gzip file ends with the size of its text, modulo 2^32, which spares growing the text as it is read. It is only a
// hint: a file may be damaged or hold several streams, so it is bounded by what deflate can achieve.
size_t GuessGzipTextSize(std::string_view bytes)
{
    constexpr uint64_t c_uiMostExpansion = 1032;
    if (bytes.size() < 18)
        return 0;
    uint32_t uiSize = 0;
    for (size_t i = 1; i <= 4; ++i)
        uiSize = uiSize << 8 | static_cast<uint8_t>(bytes[bytes.size() - i]);
    return static_cast<size_t>(std::min<uint64_t>(uiSize, bytes.size() * c_uiMostExpansion));
}

bool StartsGzipStream(std::string_view bytes)
{
    return bytes.starts_with("\x1f\x8b");
}

// Streams that follow each other are read as one text, as gzip itself reads them. The text goes to the consumer in
// chunks, with how much of the compressed bytes was used, until it answers false. False for a damaged or truncated
// stream, and for one that the consumer stopped.
bool InflateStreams(std::string_view bytes, SGzipExtras& extras,
                    const std::function<bool(std::string_view, size_t)>& take)
{
    z_stream stream = {};
    constexpr int c_nWindowBitsOfGzip = MAX_WBITS + 16;
    if (inflateInit2(&stream, c_nWindowBitsOfGzip) != Z_OK)
        return false;
    const CScopeExit endStream([&stream] { inflateEnd(&stream); });

    std::vector<char> vChunk(c_uiChunkSize);
    size_t uiHandedOver = 0;
    for (;;)
    {
        // zlib counts its input in 32 bits.
        if (stream.avail_in == 0 && uiHandedOver < bytes.size())
        {
            const size_t uiPart = std::min<size_t>(bytes.size() - uiHandedOver, 1u << 30);
            stream.next_in = reinterpret_cast<const Bytef*>(bytes.data() + uiHandedOver);
            stream.avail_in = static_cast<uInt>(uiPart);
            uiHandedOver += uiPart;
        }
        stream.next_out = reinterpret_cast<Bytef*>(vChunk.data());
        stream.avail_out = c_uiChunkSize;
        const int nResult = inflate(&stream, Z_NO_FLUSH);
        if (!take({vChunk.data(), c_uiChunkSize - stream.avail_out}, uiHandedOver - stream.avail_in))
            return false;
        if (nResult == Z_STREAM_END)
        {
            ++extras.m_nStreams;
            const std::string_view strRest = bytes.substr(uiHandedOver - stream.avail_in);
            if (!StartsGzipStream(strRest))
            {
                extras.m_uiTrailingBytes = strRest.size();
                return true;
            }
            inflateReset(&stream);
        }
        // A stream that is cut short needs input that is not there.
        else if (nResult != Z_OK && !(nResult == Z_BUF_ERROR && stream.avail_in == 0 && uiHandedOver < bytes.size()))
        {
            if (nResult == Z_BUF_ERROR && stream.avail_in == 0)
                t_strReadFailure = "its compressed data breaks off before its end";
            else
                t_strReadFailure = FormatString("its compressed data is damaged (%s)",
                                                stream.msg ? stream.msg : "zlib cannot read it");
            return false;
        }
    }
}

// What a compressed file inflates to has no bound but the read budget: a few megabytes can hold gigabytes of text.
// The text goes into the room that the file gives for it. Should it be longer, it is only counted on, and then
// inflated again into room of its length: a string that doubled as it grew would hold the text twice for a moment,
// up to twice the budget.
std::optional<std::string> Inflate(std::string_view bytes, SGzipExtras& extras, const ReadProgress& progress)
{
    const auto Tell = [&](size_t uiUsed) { return !progress || progress(EReadStage::Unpacking, uiUsed, bytes.size()); };
    const auto uiMostBytes = static_cast<size_t>(GetReadBudgetBytes());
    std::string strText;
    strText.reserve(std::min(GuessGzipTextSize(bytes), uiMostBytes));
    size_t uiLength = 0;
    bool bFits = true;
    const bool bRead = InflateStreams(bytes, extras, [&](std::string_view chunk, size_t uiUsed) {
        if (chunk.size() > uiMostBytes - uiLength)
        {
            NoteOverBudget("its compressed text inflates to");
            return false;
        }
        uiLength += chunk.size();
        if (bFits && chunk.size() > strText.capacity() - strText.size())
        {
            bFits = false;
            std::string().swap(strText);
        }
        if (bFits)
            strText.append(chunk);
        return Tell(uiUsed);
    });
    if (!bRead)
        return std::nullopt;
    if (bFits)
        return strText;

    strText.reserve(uiLength);
    SGzipExtras again;
    const bool bReadAgain = InflateStreams(bytes, again, [&](std::string_view chunk, size_t uiUsed) {
        strText.append(chunk);
        return Tell(uiUsed);
    });
    if (!bReadAgain)
        return std::nullopt;
    return strText;
}
} // namespace

bool WriteFileSafely(const std::string& strPath, std::string_view bytes)
{
    return WriteFileSafely(strPath, [bytes](const FileSink& sink) { return sink(bytes); });
}

bool WriteFileSafely(const std::string& strPath, const void* pData, size_t uiBytes)
{
    return WriteFileSafely(strPath, std::string_view(static_cast<const char*>(pData), uiBytes));
}

bool WriteGzipFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce)
{
    return WriteFileSafely(strPath, [&](const FileSink& sink) {
        CGzipWorker worker(sink);
        return produce([&](std::string_view bytes) { return worker.Write(bytes); }) && worker.Finish();
    });
}

std::optional<std::string> ReadWholeFile(const std::string& strPath, const ReadProgress& progress)
{
    t_strReadFailure.clear();
    QFile file(QString::fromStdString(strPath));
    if (!FileExists(strPath) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > GetReadBudgetBytes())
    {
        NoteOverBudget("it holds");
        return std::nullopt;
    }
    std::string strBytes(file.size(), '\0');
    // Without anyone to tell, in one piece.
    const size_t uiPiece = progress ? 64 * c_uiChunkSize : strBytes.size();
    for (size_t uiDone = 0; uiDone < strBytes.size();)
    {
        const auto nPart = static_cast<qint64>(std::min(uiPiece, strBytes.size() - uiDone));
        if (file.read(strBytes.data() + uiDone, nPart) != nPart)
            return std::nullopt;
        uiDone += nPart;
        if (progress && !progress(EReadStage::Reading, uiDone, strBytes.size()))
            return std::nullopt;
    }
    return strBytes;
}

std::optional<std::string> ReadGzipFile(const std::string& strPath, SGzipExtras* pExtras, const ReadProgress& progress)
{
    std::optional<std::string> bytes = ReadWholeFile(strPath, progress);
    if (!bytes || !StartsGzipStream(*bytes))
        return bytes;
    SGzipExtras extras;
    std::optional<std::string> text = Inflate(*bytes, extras, progress);
    if (pExtras)
        *pExtras = extras;
    return text;
}

std::string TakeReadFailureNote()
{
    const std::string strWhy = std::exchange(t_strReadFailure, {});
    return strWhy.empty() ? strWhy : ": " + strWhy;
}

void NoteReadFailure(std::string strWhy)
{
    t_strReadFailure = std::move(strWhy);
}

bool CopyToNewFile(const std::string& strSource, const std::string& strTarget)
{
    const std::optional<std::string> bytes = ReadWholeFile(strSource);
    return bytes && WriteNewFile(strTarget, *bytes);
}

bool FileExists(const std::string& strPath)
{
    return strPath.find('\0') == std::string::npos && QFileInfo(QString::fromStdString(strPath)).isFile();
}

bool StaysInFolder(const std::string& strFolder, const std::string& strPath)
{
    if (strPath.find('\0') != std::string::npos)
        return false;
    const QString strRoot = QFileInfo(QString::fromStdString(strFolder)).canonicalFilePath();
    // The path is taken as the writers take it: ".." is resolved before the links, and one with a drive is left as it
    // is, and so written into the current folder.
    const std::string strAbsolute = AbsolutePathFrom(strRoot.toStdString(), strPath);
    if (strRoot.isEmpty() || !strAbsolute.starts_with('/'))
        return false;
    QFileInfo target(QString::fromStdString(strAbsolute));
    // A link, however many there are in a row, is written through to what it names.
    for (int nLinks = 0; target.isSymLink() && nLinks < 40; ++nLinks)
        target.setFile(target.absoluteDir(), target.symLinkTarget());
    const QString strTargetFolder = target.absoluteDir().canonicalPath();
    return !strTargetFolder.isEmpty() && !target.isSymLink() &&
           (strTargetFolder == strRoot || strTargetFolder.startsWith(strRoot + '/'));
}
