/*
 * Checks how compiled model files are read, scaled and refused. Most tests take bytes from
 * BuildCompiledModel, change some of them by field name or at random, and parse them from memory;
 * the fixture's tests go through a real file to cover loading, buffers and file times. Failures
 * and warnings arrive as messages in a list that outlives a single call, so the tests clear it
 * before the step they examine and then pop the message they expect.
 */
#include "core/ErrorHandler.h"
#include "core/FileSystem.h"
#include "core/Parser.h"
#include "core/SharedHeapBlock.h"
#include "support/core/CompiledModelBuilder.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <random>
#include <unistd.h>

using namespace Quercoria;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

// From a buffer of exactly the file's size, so that a sanitizer sees any read beyond it.
bool Parse(std::string_view strBytes, CCore& model)
{
    // Messages left by an earlier parse would otherwise be taken for this one's, so after several
    // parses NextError tells about the last.
    ClearErrorMessages();
    const std::vector<uint8_t> vBytes(strBytes.begin(), strBytes.end());
    return CParser::Parse(vBytes.data(), vBytes.size(), model);
}

// Uses EXPECT because ASSERT cannot return from a function that gives back a value; after a failed
// parse the caller still goes on with the model.
CCore Parsed(const SCompiledModelFile& file)
{
    CCore model;
    EXPECT_TRUE(Parse(file.m_strBytes, model));
    return model;
}

// Takes the message out of the list, so a second call gives the next one. An empty string means
// that none was left.
std::string NextError()
{
    const char* pText = PopErrorMessage();
    return pText ? pText : "";
}

// Reads from the second LOD, so the model must have at least two, and the second needs a draw
// call.
std::array<float, 4> Attribute(const CCore& model, size_t uiAttribute, size_t uiVertex)
{
    std::array<float, 4> afValues = {};
    EXPECT_TRUE(ReadVertexAttribute(model.GetGeometry().m_vLods[1].m_vDrawCalls[0], uiAttribute, uiVertex, afValues));
    return afValues;
}

class CompiledModelOnDisk : public testing::Test
{
protected:
    // Runs after a failed assertion too, so no file is left behind.
    ~CompiledModelOnDisk() override { std::filesystem::remove(m_strPath); }

    // Replaces what an earlier call wrote. The stream is a temporary that closes at the end of its
    // statement, so the bytes are on file before the path is returned. The pointer is valid as
    // long as the fixture.
    const char* Write(const std::string& strBytes) const
    {
        std::ofstream(m_strPath, std::ios::binary) << strBytes;
        return m_strPath.c_str();
    }

    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    const std::string m_strPath = testing::TempDir() + "model" + std::to_string(getpid()) + ".qlw";
};

} // namespace

TEST(CompiledModel, ReadsEverySection)
{
    const CCore model = Parsed(BuildCompiledModel());
    // A sound file must load without even a warning.
    EXPECT_EQ(NextError(), "");

    EXPECT_TRUE(model.AreTexCoordsFlipped());
    EXPECT_THAT(model.GetExtents(), ElementsAre(0, 5, -3, 1, 6, -2));
    EXPECT_EQ(model.GetLodProfile(), (SLodProfile{10, 20, 30, 45, true}));
    EXPECT_STREQ(model.GetString(model.GetCollisionObjects().at(0).m_nString), "trunk");
    EXPECT_STREQ(model.GetString(model.GetCustomStrings()[2]), "oak");
    EXPECT_EQ(model.GetBillboards().m_vImages.at(1), (SBillboardImage{0.25f, 0, 0.25f, 1, true}));
    // 258 is 0x0102, which would read as 513 with its bytes swapped, so this index also checks the
    // byte order.
    EXPECT_THAT(model.GetBillboards().m_vIndices, ElementsAre(0, 1, 258));

    const SGeometry& geometry = model.GetGeometry();
    EXPECT_EQ(geometry.m_aRenderStateSets[1], SRenderStateSet());
    EXPECT_THAT(geometry.m_aRenderStateSets[2].m_sDefault.m_anStrings, ElementsAre(0, 1, 2, 0, 1, 2, 0, 1, 1, 2));
    // The two LODs list their corners in opposite order, so a mix-up between them shows.
    EXPECT_THAT(geometry.m_vLods.at(0).m_vDrawCalls.at(0).m_vIndices, ElementsAre(0, 1, 2));
    EXPECT_THAT(geometry.m_vLods.at(1).m_vDrawCalls.at(0).m_vIndices, ElementsAre(2, 1, 0));
}

TEST(CompiledModel, DecodesVertexAttributes)
{
    const CCore model = Parsed(BuildCompiledModel());
    EXPECT_THAT(Attribute(model, 0, 2), ElementsAre(2, 3, 4, 7));
    EXPECT_THAT(Attribute(model, 3, 1), ElementsAre(0.5f, 1, 1.5f, 0));
    // The expected values are -256/255 and 254/255: the range is not symmetric and goes slightly
    // below -1, so a decoder that clamps to -1 would fail.
    EXPECT_FLOAT_EQ(Attribute(model, 1, 0)[0], -(1 + 1 / 255.0f));
    EXPECT_FLOAT_EQ(Attribute(model, 1, 0)[1], 1 - 1 / 255.0f);

    // A copy, because the model is const and the write below changes the vertex data.
    SDrawCall call = model.GetGeometry().m_vLods[0].m_vDrawCalls[0];
    std::array<uint16_t, 4> auiHalves = {};
    EXPECT_TRUE(WriteVertexAttributeFloat(call, 0, 1, {1, 0.5f, -2, 0}));
    EXPECT_TRUE(ReadVertexAttributeHalf(call, 0, 1, auiHalves));
    // These are the half-precision patterns of 1, 0.5 and -2, which halves hold exactly, so no
    // rounding enters the comparison.
    EXPECT_THAT(auiHalves, ElementsAre(0x3C00, 0x3800, 0xC000, 0));

    EXPECT_FALSE(WriteVertexAttributeFloat(call, 3, 0, {}));
    // The last pair names attribute 0, which was just read at vertex 1, so there only the vertex
    // number can be the cause of the refusal.
    for (const auto& [uiAttribute, uiVertex] : {std::pair(2, 0), {19, 0}, {0, 3}})
        EXPECT_FALSE(ReadVertexAttributeHalf(call, uiAttribute, uiVertex, auiHalves));
}

TEST(CompiledModel, BothByteOrdersGiveTheSameModel)
{
    const CCore little = Parsed(BuildCompiledModel(false));
    const CCore big = Parsed(BuildCompiledModel(true));
    // The big-endian file has to be parsed last, since each parse clears the messages of the one
    // before.
    EXPECT_THAT(NextError(), HasSubstr("wrong endian format"));

    EXPECT_TRUE(little.GetGeometry() == big.GetGeometry());
    EXPECT_TRUE(little.GetWind() == big.GetWind());
    EXPECT_EQ(little.GetCollisionObjects(), big.GetCollisionObjects());
    EXPECT_EQ(little.GetLodProfile(), big.GetLodProfile());
    EXPECT_EQ(little.GetExtents(), big.GetExtents());
    EXPECT_EQ(little.GetCustomStrings(), big.GetCustomStrings());
}

TEST(CompiledModel, ScalingChangesLengthsAndRatesOnly)
{
    CCore model = Parsed(BuildCompiledModel());
    model.ApplyScale(2.0f);

    // The first three components double while the fourth stays at 7, as it is not a length.
    EXPECT_THAT(Attribute(model, 0, 2), ElementsAre(4, 6, 8, 7));
    EXPECT_THAT(Attribute(model, 3, 1), ElementsAre(1, 2, 3, 0));
    EXPECT_EQ(model.GetExtents()[4], 12);
    // The last two distances, 30 and 45, are 15 apart, which doubles to 30.
    EXPECT_EQ(model.GetLodProfile().GetSecondLength(), 30);
    EXPECT_EQ(model.GetCollisionObjects()[0].m_afDimensions[6], 14);
    EXPECT_EQ(model.GetBillboards().m_fTop, 40);
    EXPECT_EQ(model.GetBillboards().m_afPoints[1], 8);
    EXPECT_EQ(model.GetGeometry().m_vLods[0].m_vSideRecords[0].m_afDistances[6], 64);
    EXPECT_EQ(model.GetGeometry().m_vLods[0].m_vSideRecords[0].m_afScalars[0], 36);

    // Each wind value starts as its own byte offset.
    std::map<int, float> factors = {{416, 2.0f}, {984, 0.5f}, {1208, 0.5f}, {1288, 0.5f}};
    for (const int nCurve : {424, 504, 636, 768, 992, 1216})
        for (int i = 0; i < 10; ++i)
            factors[nCurve + 4 * i] = 2.0f;
    // The cast compiles only while the block is exactly 333 floats, or 1332 bytes, so a change of
    // its size shows at once.
    const auto afWind = std::bit_cast<std::array<float, 333>>(model.GetWind().m_sBlock);
    // The step of 8 at 1280 leaves out the value at 1284.
    for (int nOffset = 0; nOffset < 1332; nOffset += nOffset == 1280 ? 8 : 4)
        EXPECT_EQ(afWind[nOffset / 4], nOffset * (factors.contains(nOffset) ? factors[nOffset] : 1.0f)) << nOffset;

    model.ApplyScale(0.0f);
    // The trailing rate is the value at 1288, halved to 644 by the first scaling. A scale of zero
    // must leave it there rather than divide by zero.
    EXPECT_EQ(model.GetWind().m_sBlock.m_fTrailingRate, 644.0f);
}

TEST(CompiledModel, RefusesEveryTruncationAndKeepsTheOldModel)
{
    // The same model goes through all the failed parses, so the LOD count at the end shows that
    // none of them touched it.
    CCore model = Parsed(BuildCompiledModel());
    for (const bool bBigEndian : {false, true})
    {
        const std::string strBytes = BuildCompiledModel(bBigEndian).m_strBytes;
        // Runs from the empty file to one byte short of the whole; the full length is left out
        // because it parses.
        for (size_t uiSize = 0; uiSize < strBytes.size(); ++uiSize)
            ASSERT_FALSE(Parse(std::string_view(strBytes).substr(0, uiSize), model)) << uiSize;
    }
    EXPECT_EQ(model.GetGeometry().m_vLods.size(), 2u);
}

TEST(CompiledModel, RefusesBadCountsAndIndicesWithTheReasonFirst)
{
    // Negative counts become huge when taken as unsigned, and others are picked to overflow:
    // 0x20000000 times 8 and 0x40000000 times 4 are both 2^32, which is 0 in 32 bits. A size check
    // done in 32 bits would let such counts through.
    const struct
    {
        const char* m_pField;
        int32_t m_nValue;
        const char* m_pReason;
        // Moves the patch on from the start of the named field, so that one field can be damaged
        // in several places.
        size_t m_uiSkip = 0;
    } aCases[] = {{"string count", -1, "ParseStringTable, premature"},
                  {"string length", -5, "ParseStringTable, premature"},
                  {"string data", 0x41414141, "not terminated"},
                  {"collision count", 0x071C71C8, "ParseCollisionObjects, premature"}, // Times 36, this wraps to 32.
                  {"collision string", 3, "string index 3"},
                  {"image count", -1, "ParseBillboards, premature"},
                  {"pair count", 0x20000000, "ParseBillboards, premature"},
                  {"custom string", 2000, "string index 2000"},
                  {"render state count", INT32_MAX, "ParseRenderStateBlock, premature"},
                  {"render state string", -1, "string index -1"},
                  {"vertex layout", 0x7F7F7F7F, "invalid vertex layout", 16 * 14 + 9}, // Component offsets.
                  {"vertex layout", 0, "invalid vertex layout", 14},                   // One property too many.
                  {"lod count", -1, "Parse3dGeometry, premature"},
                  {"draw call count", -1, "Parse3dGeometry, premature"},
                  {"side record count", 1000, "Parse3dGeometry, premature"},
                  {"render state index", 1, "render state index 1"},
                  {"vertex count", -3, "Parse3dGeometry, premature"},
                  {"index count", 0x40000000, "ParseVertexAndIndexData, premature"}};

    for (const auto& [pField, nValue, pReason, uiSkip] : aCases)
    {
        SCompiledModelFile file = BuildCompiledModel();
        // The changed coordinate system adds a message that does not stop the load, so the check
        // below proves that the reason for the refusal still comes out first.
        file.Patch(pField, nValue, uiSkip).Patch("coordinate system", uint8_t(1));
        CCore model;
        EXPECT_FALSE(Parse(file.m_strBytes, model)) << pField;
        EXPECT_THAT(NextError(), HasSubstr(pReason)) << pField;
    }

    CCore model;
    EXPECT_FALSE(Parse(BuildCompiledModel().Patch("lod count", 0).m_strBytes, model));
    // Position 5 is the 7 in "QLW 07.0.0", so the header turns into version 06.0.0.
    EXPECT_FALSE(Parse(BuildCompiledModel().m_strBytes.replace(5, 1, "6"), model));
    EXPECT_THAT(NextError(), HasSubstr("expected header [QLW 07.0.0] but got [QLW 06.0.0]"));
}

TEST(CompiledModel, LoadsInSpiteOfOddities)
{
    // The returned model is not needed, as Parsed itself checks that the load succeeded.
    Parsed(BuildCompiledModel().Patch("coordinate system", uint8_t(1)));
    EXPECT_THAT(NextError(),
                HasSubstr("[right-handed, Y up] coord system, but SDK is set to use [right-handed, Z up]"));
    Parsed(BuildCompiledModel().Patch("coordinate system", uint8_t(200)));
    EXPECT_THAT(NextError(), HasSubstr("[unknown]"));

    // A refused LOD profile does not fail the load; the model falls back to the default profile
    // and a message tells of it.
    EXPECT_EQ(Parsed(BuildCompiledModel().Patch("lod profile", 35.0f, 4)).GetLodProfile(), SLodProfile());
    EXPECT_THAT(NextError(), HasSubstr("SetLodProfile"));

    // Index 1001 loads and stands for no name, unlike index 3 in the table above, which is
    // refused.
    const CCore unnamed = Parsed(BuildCompiledModel().Patch("collision string", 1001));
    EXPECT_EQ(unnamed.GetString(unnamed.GetCollisionObjects()[0].m_nString), nullptr);
}

TEST(CompiledModel, WhateverDamagedFileLoadsIsSafeToUse)
{
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i)
    {
        std::string strBytes = BuildCompiledModel(i % 2).m_strBytes;
        // Places may repeat and a byte may get its old value, so up to eight bytes really change.
        for (int j = 0; j < 8; ++j)
        {
            const size_t uiPlace = random() % strBytes.size();
            strBytes[uiPlace] = char(random());
        }

        CCore model;
        // Refusing a damaged file is a good result too; only models that load are examined
        // further.
        if (!Parse(strBytes, model))
            continue;
        model.ApplyScale(2.0f);
        // The vertex data must be exactly as long as count and vertex size say, since offsets into
        // it are worked out from the two.
        for (const SLod& lod : model.GetGeometry().m_vLods)
            for (const SDrawCall& call : lod.m_vDrawCalls)
                ASSERT_EQ(call.m_vVertexData.size(), call.m_uiVertexCount * call.m_sLayout.m_uiVertexSize);
    }
}

TEST_F(CompiledModelOnDisk, LoadsAgainAndReportsOnlyTheLatestFailure)
{
    // Taken before the model exists and compared while it is still alive, so the loads must have
    // given back whatever they took from this count.
    const uint64_t uiHeapBefore = GetHeapBytesInUse();
    CCore model;
    const char* pPath = Write(BuildCompiledModel(true).m_strBytes);
    EXPECT_TRUE(model.LoadTree(pPath));
    // Loads over a model that is already filled, this time at double scale.
    EXPECT_TRUE(model.LoadTree(pPath, false, 2.0f));
    EXPECT_STREQ(model.GetPath(), pPath);
    EXPECT_EQ(model.GetBillboards().m_fWidth, 16);

    // An empty file, a missing one and a directory must all fail as files that cannot be opened.
    // Write runs once, when the list is built, so the file stays empty throughout the loop.
    for (const std::string& strPath : {std::string(Write("")), m_strPath + ".missing", testing::TempDir()})
    {
        EXPECT_FALSE(model.LoadTree(strPath.c_str()));
        EXPECT_THAT(NextError(), HasSubstr("CCore::LoadTree, failed to open [" + strPath));
    }
    EXPECT_FALSE(model.LoadTree(Write("QLW")));
    // Compares the whole text, so a message left over from the loads above would show if it came
    // out first.
    EXPECT_EQ(NextError(), "CParser::ParseHeader, premature end-of-file\n");
    EXPECT_EQ(GetHeapBytesInUse(), uiHeapBefore);
}

TEST_F(CompiledModelOnDisk, AFileLargerThanItsBufferIsRefused)
{
    ClearErrorMessages();
    std::vector<uint8_t> vBuffer(4);
    // Starts at 1 so that the 0 expected below must have been set by the call.
    size_t uiSize = 1;
    CCore::LoadFileIntoBuffer(Write("0123456789"), uiSize, vBuffer.data(), vBuffer.size());
    EXPECT_EQ(uiSize, 0u);
    EXPECT_THAT(NextError(), HasSubstr("Only read 4 of 10 bytes"));
}

TEST_F(CompiledModelOnDisk, ShortLivedFilesComeFromThePool)
{
    ClearErrorMessages();
    CFileSystem& files = GetFileSystem();
    size_t uiSize = 0;
    uint8_t* pBytes = files.LoadFile(Write("bark"), /*bLongLived=*/false, uiSize);
    // Built from the returned size, as the bytes need not end in a zero.
    EXPECT_EQ(std::string(pBytes, pBytes + uiSize), "bark");
    // An index of 0 or more shows that the buffer belongs to the pool.
    EXPECT_GE(FindTmpBufferIndex(pBytes), 0);
    files.Release(pBytes);
    EXPECT_EQ(NextError(), "");
    // The first release unlocked the buffer without a message, so the second must be reported.
    files.Release(pBytes);
    EXPECT_THAT(NextError(), HasSubstr("was not locked"));

    EXPECT_EQ(files.CompareFileTimes(m_strPath.c_str(), m_strPath.c_str()), EFileTimeOrder::Equal);
    EXPECT_EQ(files.CompareFileTimes(m_strPath.c_str(), "missing"), EFileTimeOrder::Unreadable);
}
