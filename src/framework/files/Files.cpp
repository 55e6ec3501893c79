#include "framework/files/Files.h"

#include "framework/ScopedValue.h"
#include "framework/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#define ZLIB_CONST
#include <zlib.h>

namespace
{
constexpr unsigned c_uiChunkSize = 128 * 1024;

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
} // namespace

bool WriteFileSafely(const std::string& strPath, const std::function<bool(const FileSink&)>& produce)
{
    QSaveFile file(QString::fromStdString(strPath));
    if (strPath.empty() || !file.open(QIODevice::WriteOnly))
        return false;

    bool bWritten = true;
    const bool bProduced = produce([&](std::string_view bytes) {
        bWritten = bWritten && (bytes.empty() || file.write(bytes.data(), std::ssize(bytes)) == std::ssize(bytes));
        return bWritten;
    });
    // Committing does not notice when its own last flush fails.
    return bProduced && bWritten && file.flush() && file.commit();
}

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
        CGzipEncoder encoder(sink);
        return produce([&](std::string_view bytes) { return encoder.Write(bytes); }) && encoder.Finish();
    });
}

std::optional<std::string> ReadWholeFile(const std::string& strPath)
{
    QFile file(QString::fromStdString(strPath));
    if (!FileExists(strPath) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::string strBytes(file.size(), '\0');
    if (file.read(strBytes.data(), std::ssize(strBytes)) != std::ssize(strBytes))
        return std::nullopt;
    return strBytes;
}

std::optional<std::string> ReadGzipFile(const std::string& strPath)
{
    const gzFile file = FileExists(strPath) ? gzopen(strPath.c_str(), "rb") : nullptr;
    if (!file)
        return std::nullopt;
    const CScopeExit closeFile([file] { gzclose(file); });
    gzbuffer(file, c_uiChunkSize);

    std::string strBytes;
    std::vector<char> vChunk(c_uiChunkSize);
    for (int nRead; (nRead = gzread(file, vChunk.data(), c_uiChunkSize)) > 0;)
        strBytes.append(vChunk.data(), nRead);

    // A stream that is cut short reads like one that has ended; only the error state tells them apart.
    int nError = Z_OK;
    gzerror(file, &nError);
    if (nError != Z_OK)
        return std::nullopt;
    return strBytes;
}

bool CopyToNewFile(const std::string& strSource, const std::string& strTarget)
{
    if (QFileInfo::exists(QString::fromStdString(strTarget)))
        return false;
    const std::optional<std::string> bytes = ReadWholeFile(strSource);
    return bytes && WriteFileSafely(strTarget, *bytes);
}

bool FileExists(const std::string& strPath)
{
    return QFileInfo(QString::fromStdString(strPath)).isFile();
}

bool StaysInFolder(const std::string& strFolder, const std::string& strPath)
{
    const QString strRoot = QFileInfo(QString::fromStdString(strFolder)).canonicalFilePath();
    QFileInfo target(QDir(strRoot).absoluteFilePath(QString::fromStdString(ToForwardSlashes(strPath))));
    // A link, however many there are in a row, is written through to what it names.
    for (int nLinks = 0; target.isSymLink() && nLinks < 40; ++nLinks)
        target.setFile(target.absoluteDir(), target.symLinkTarget());
    const QString strTargetFolder = target.absoluteDir().canonicalPath();
    return !strRoot.isEmpty() && !strTargetFolder.isEmpty() && !target.isSymLink() &&
           (strTargetFolder == strRoot || strTargetFolder.startsWith(strRoot + '/'));
}
