#include "framework/files/Files.h"

#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/files/Paths.h"
#include "framework/text/RylTextScanner.h"
#include "support/framework/TempFolder.h"

#include <QDir>
#include <QFile>
#include <random>

#define ZLIB_CONST
#include <zlib.h>

namespace
{
// Bytes that do not compress.
std::string Noise(size_t uiSize)
{
    std::string strBytes(uiSize, '\0');
    std::ranges::generate(strBytes, std::mt19937(1));
    return strBytes;
}

bool WriteGzip(const std::string& strPath, std::string_view bytes)
{
    return WriteGzipFileSafely(strPath, [bytes](const FileSink& sink) { return sink(bytes); });
}
} // namespace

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
    EXPECT_FALSE(WriteFileSafely(strPath, [](const FileSink& sink) { return !sink("abandoned"); }));
    EXPECT_FALSE(WriteFileSafely(folder.Path("missing/tree.qzh"), "new"));
    EXPECT_FALSE(WriteFileSafely(folder.Path(), "new"));

    EXPECT_EQ(folder.Read("tree.qzh"), "old");
    EXPECT_EQ(QDir(folder.Path().c_str()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Files, GzipComesBackWholeOrNotAtAll)
{
    const CTempFolder folder;
    const std::string strBytes = Noise(400000);
    ASSERT_TRUE(WriteGzip(folder.Path("épicéa.gz"), strBytes));
    EXPECT_TRUE(ReadGzipFile(folder.Path("épicéa.gz")) == strBytes);
    EXPECT_EQ(ReadGzipFile(folder.Write("plain", "as it is")), "as it is");

    std::string strGzip = folder.Read("épicéa.gz");
    for (const size_t uiKept : {size_t(5), strGzip.size() / 2, strGzip.size() - 1})
        EXPECT_FALSE(ReadGzipFile(folder.Write("cut.gz", strGzip.substr(0, uiKept)))) << uiKept;
    strGzip[1000] ^= 1;
    EXPECT_FALSE(ReadGzipFile(folder.Write("damaged.gz", strGzip)));
}

// The text is compressed while it is written, in blocks on a thread of their own.
TEST(Files, GzipOfTextWrittenInPiecesIsThatOfTheWholeText)
{
    std::string strText;
    for (int i = 0; strText.size() < 6000000; ++i)
        strText +=
            "<Node><ID>" + std::to_string(i * 7919 % 100003) + "</ID><Seed>" + std::to_string(i % 97) + "</Seed>";

    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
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
            const size_t uiPiece = std::uniform_int_distribution<size_t>(0, 300000)(random);
            if (!sink(std::string_view(strText).substr(i, uiPiece)))
                return false;
            i += uiPiece;
        }
        return true;
    }));
    EXPECT_TRUE(folder.Read("pieces.gz") == strExpected);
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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(int64_t(64) << 30)) << pszName;
        file.close();
        EXPECT_FALSE(ReadWholeFile(folder.Path(pszName))) << pszName;
        EXPECT_FALSE(ReadGzipFile(folder.Path(pszName))) << pszName;
        RylTextScanner scanner;
        EXPECT_FALSE(scanner.Open(folder.Path(pszName))) << pszName;
        QFile::remove(folder.Path(pszName).c_str());
    }

    const auto restore = CScopeExit([] { SetReadBudgetBytes(0); });
    SetReadBudgetBytes(1000);
    EXPECT_TRUE(ReadWholeFile(folder.Write("small", std::string(1000, 'x'))));
    EXPECT_FALSE(ReadWholeFile(folder.Write("large", std::string(1001, 'x'))));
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
    SetReadBudgetBytes(int64_t(strText.size()) - 1);
    EXPECT_FALSE(ReadGzipFile(folder.Path("bomb.qzh")));
    EXPECT_FALSE(ReadGzipFile(folder.Write("plain.qzh", strText)));
    SetReadBudgetBytes(int64_t(strText.size()));
    EXPECT_TRUE(ReadGzipFile(folder.Path("bomb.qzh")) == strText);
    EXPECT_TRUE(ReadGzipFile(folder.Path("plain.qzh")) == strText);
}

TEST(Files, CopyingNeverOverwrites)
{
    const CTempFolder folder;
    EXPECT_TRUE(CopyToNewFile(folder.Write("a", "first"), folder.Path("copy")));
    EXPECT_FALSE(CopyToNewFile(folder.Write("b", "second"), folder.Path("copy")));
    EXPECT_FALSE(CopyToNewFile(folder.Path("missing"), folder.Path("other")));
    EXPECT_EQ(folder.Read("copy"), "first");
}

TEST(Files, AWriteStaysInTheFolderOnlyWhenNeitherDotsNorLinksLeadOut)
{
    const CTempFolder outside;
    const CTempFolder folder;
    QDir(folder.Path().c_str()).mkdir("sub");
    QFile::link(outside.Path().c_str(), folder.Path("away").c_str());
    QFile::link(outside.Path("x.png").c_str(), folder.Path("dangling.png").c_str());
    QFile::link(folder.Path("sub/a.png").c_str(), folder.Path("within.png").c_str());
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
        EXPECT_EQ(JoinPath(row.m_pszFolder, row.m_pszName), row.m_pszPath);
    }
}
