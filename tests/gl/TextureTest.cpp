/*
 * Checks DDS decoding and the texture cache without a GL context, so no picture is ever uploaded
 * here. The decoder gets files built in memory, cut short or with one header field altered, and
 * must refuse them. The cache tests follow one file through loads, copies, releases and purges,
 * and check when a failure is reported. The cache and its size-only switch are shared by all
 * handles, so a test has to purge or reset what it leaves.
 */
#include "framework/image/RylImage.h"
#include "gl/Dds.h"
#include "gl/RylTexture.h"
#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"
#include "support/gl/DdsBuilder.h"

namespace
{

std::optional<SDdsImage> Decode(std::string_view strFile)
{
    return DecodeDds(std::vector<uint8_t>(strFile.begin(), strFile.end()), /*bFlip=*/true);
}

using TextureCache = CAppTest;

} // namespace

TEST(Dds, RefusesEveryTruncation)
{
    // Each file holds exactly the data that its levels need. For DXT1 at 10 x 6 these are 6, 2, 1
    // and 1 blocks of 8 bytes, for levels of 10 x 6, 5 x 3, 2 x 1 and 1 x 1.
    for (const std::string& strFile :
         {BuildDds("DXT1", 10, 6, 4, std::string((6 + 2 + 1 + 1) * 8, 'x')),
          BuildDds("DXT5", 4, 4, 5, std::string(5 * 16, 'x')), BuildDds("BGR", 3, 2, 2, std::string((6 + 1) * 3, 'x')),
          BuildDds("LA", 2, 2, 0, std::string(4 * 2, 'x'))})
    {
        // The whole file must decode, or the refusals below would prove nothing.
        EXPECT_TRUE(Decode(strFile));
        for (size_t uiSize = 0; uiSize < strFile.size(); ++uiSize)
            ASSERT_FALSE(Decode(std::string_view(strFile).substr(0, uiSize))) << uiSize;
    }
}

TEST(Dds, RefusesHeadersThatItCannotHonour)
{
    // Byte offsets from the start of the file, magic included, with the value written there. A
    // width of 0x40000000 at 4 bytes a pixel makes 2^32, which is 0 in 32 bits.
    const std::pair<size_t, uint32_t> aDamage[] = {
        {0, 0},           // magic
        {12, 0},          // height
        {16, 0x10002},    // a width that is 2 in 16 bits
        {16, 0x40000000}, // a width whose rows are 0 bytes in 32 bits
        {28, UINT32_MAX}, // mip-map count
        {80, 0x4},        // an unknown FourCC
        {88, 16},         // bit depth
        {112, 0x200},     // cube map
    };
    for (const auto& [uiOffset, uiValue] : aDamage)
    {
        // Built anew so that one field at a time is wrong. The data outlasts even the width of
        // 0x10002, which needs 65538 * 2 * 4 = 524304 bytes, so that header is not refused merely
        // for want of data.
        std::string strFile = BuildDds("BGRA", 2, 2, 0, std::string(600000, 'x'));
        PatchDds(strFile, uiOffset, uiValue);
        EXPECT_FALSE(Decode(strFile)) << uiOffset;
    }
}

TEST_F(TextureCache, SharesOneDecodedFileUntilItIsPurgedWithoutAContext)
{
    const CTempFolder folder;
    const std::string strPath = folder.Write("a.DDS", BuildDds("L", 3, 2, 0, "abcdef"));

    RylTexture first, second;
    ASSERT_TRUE(first.Load(strPath));
    // Overwritten while cached: a size of 3 x 2 below proves that the second load did not read the
    // file.
    folder.Write("a.DDS", BuildDds("L", 1, 1, 0, "a"));
    ASSERT_TRUE(second.Load(strPath));
    RylTexture copy = second;
    EXPECT_EQ(std::pair(copy.GetWidth(), copy.GetHeight()), std::pair(3, 2));
    EXPECT_EQ(first.GetReferenceCount(), 3);

    EXPECT_EQ(first.Release(), 2);
    second.Release();
    // With false, a purge spares an entry that a handle still holds, here by copy.
    RylTexture::PurgeCache(false);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_TRUE(copy.Load(strPath) && copy.GetWidth() == 3);

    copy.Release();
    RylTexture::PurgeCache(false);
    EXPECT_TRUE(copy.Load(strPath) && copy.GetWidth() == 1);
    // With true, the entry goes even though copy holds it, and the handle then counts as not
    // loaded.
    RylTexture::PurgeCache(true);
    EXPECT_FALSE(copy.IsLoaded());
}

TEST_F(TextureCache, WarnsOfAFailureOnlyWhenAsked)
{
    RylTexture texture;
    // An empty name fails silently even when a warning is asked for.
    EXPECT_FALSE(texture.Load("", true));
    EXPECT_FALSE(texture.Load("missing.tga", false));
    EXPECT_FALSE(m_app.Printed("Texture ["));
    EXPECT_FALSE(texture.Load("missing.dds", true));
    EXPECT_TRUE(m_app.Printed("Texture [missing.dds] failed to load"));
}

// A compute never draws, and a window draws only some materials: a picture is decoded only when its texture is made.
TEST_F(TextureCache, APictureIsNotDecodedUntilItIsDrawn)
{
    const CTempFolder folder;
    ASSERT_TRUE(RylImage(64, 32, 4).Save(folder.Path("whole.png")));
    // The pixels' compressed data, after the chunk's name, is overwritten.
    std::string strDamaged = folder.Read("whole.png");
    const size_t uiPixels = strDamaged.find("IDAT") + 4;
    strDamaged.replace(uiPixels, 8, 8, 'x');
    folder.Write("damaged.png", strDamaged);

    for (const bool bOnlySizes : {true, false})
    {
        RylTexture texture;
        RylTexture::ReadOnlySizes(bOnlySizes);
        EXPECT_TRUE(texture.Load(folder.Path("damaged.png")));
        // The switch is static, so it is turned off at once, lest it affect later loads.
        RylTexture::ReadOnlySizes(false);
        EXPECT_EQ(std::tuple(texture.GetWidth(), texture.GetHeight(), texture.HasAlpha()), std::tuple(64, 32, true));
        EXPECT_FALSE(m_app.Printed("failed to load"));
        texture.Release();
        // Without the purge the second round would find the first round's entry and never read the
        // file in its own mode.
        RylTexture::PurgeCache(true);
    }
}
