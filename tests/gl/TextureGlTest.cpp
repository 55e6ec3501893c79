/*
 * Draws and reads back real textures in a GL context, to check how picture files become GL
 * textures and what happens when they are too large, damaged, changed on disk or past the read
 * budget. Most tests write a file into a temporary folder and load it through a RylTexture; the GL
 * texture is made only when the handle is first bound or asked for its name. Handles loaded from
 * one path share a cached entry, which outlives them until a purge. The helpers read whichever
 * texture is bound, so a test must bind before it measures.
 */
#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/files/Paths.h"
#include "framework/text/Format.h"
#include "gl/Dds.h"
#include "gl/RylTexture.h"
#include "support/framework/TempFolder.h"
#include "support/gl/DdsBuilder.h"
#include "support/gl/GlFixture.h"

#include <random>

namespace
{

using TextureGl = CGlTest;

// The size must be that of level 0 of the bound texture, as GL writes the whole level whatever
// room the vector has. Red lands in the lowest byte of each value on a little-endian machine.
std::vector<uint32_t> ReadBoundTexture(int nWidth, int nHeight)
{
    std::vector<uint32_t> vTexels(nWidth * nHeight);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vTexels.data());
    return vTexels;
}

int GetTexLevelInteger(GLenum eName)
{
    GLint nValue = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, eName, &nValue);
    return nValue;
}

// Searching resumes one character after each find, so overlapping matches count too.
int CountOccurrences(std::string_view strText, std::string_view strPart)
{
    int nCount = 0;
    for (size_t i = strText.find(strPart); i != std::string_view::npos; i = strText.find(strPart, i + 1))
        ++nCount;
    return nCount;
}

// Sets what the textures may take together, half of the read budget, for the life of the scope.
class CTextureBudget
{
public:
    // The budget is doubled here because textures get half of it. The destructor sets 0 and not
    // the value found before, so these scopes cannot be nested.
    explicit CTextureBudget(int64_t nBytes) { SetReadBudgetBytes(2 * nBytes); }
    ~CTextureBudget() { SetReadBudgetBytes(0); }
};

// Relies on CreateTextureFromDds leaving the new texture bound, since the read names no texture. A
// file that fails to decode makes value() throw, which fails the test.
std::vector<uint32_t> TexelsOfDds(const std::string& strFile, bool bFlip)
{
    const SDdsImage image = DecodeDds(std::vector<uint8_t>(strFile.begin(), strFile.end()), bFlip).value();
    EXPECT_TRUE(CreateTextureFromDds(image));
    return ReadBoundTexture(image.m_vLevels[0].m_nWidth, image.m_vLevels[0].m_nHeight);
}

} // namespace

TEST_F(TextureGl, AFlippedDdsIsTheMirrorOfWhatTheDriverDecodes)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Enough for the largest case: 16 x 12 pixels of BGRA take 768 bytes.
    std::string strData(1024, '\0');
    std::ranges::generate(strData, [&] { return char(random()); });

    // Compressed formats store blocks of 4 x 4, so heights of 12, 8 and 4 fill whole blocks, while
    // 3, 2 and 1 leave rows of a block unused, which a flip must not bring into view.
    for (const char* pFormat : {"DXT1", "DXT3", "DXT5", "L", "LA", "BGR", "BGRA"})
        for (const auto& [nWidth, nHeight] : {std::pair(16, 12), {10, 8}, {3, 4}, {5, 2}, {4, 3}, {1, 1}})
        {
            const std::string strFile = BuildDds(pFormat, nWidth, nHeight, 0, strData);
            const std::vector<uint32_t> vStored = TexelsOfDds(strFile, false);
            const std::vector<uint32_t> vFlipped = TexelsOfDds(strFile, true);
            // For 3 x 4 pixels, i = 4 is column 1 of row 1 and must equal stored texel (4 - 1 - 1)
            // * 3 + 1 = 7, column 1 of row 2.
            for (int i = 0; i < nWidth * nHeight; ++i)
                ASSERT_EQ(vFlipped[i], vStored[(nHeight - 1 - i / nWidth) * nWidth + i % nWidth])
                    << pFormat << " " << nWidth << " x " << nHeight;
        }
}

TEST_F(TextureGl, ADdsIsCompleteWithAnyNumberOfLevels)
{
    const CTempFolder folder;
    // One DXT1 block: both end colours are 0xF800, pure red in 5-6-5 bits, and the indices are
    // zero. The length is passed because the text holds zero bytes, at which a plain literal would
    // end.
    const std::string strRedBlock("\x00\xF8\x00\xF8\0\0\0\0", 8);
    std::string strData;
    // Seven blocks serve the full chain: four for 8 x 8, then one each for 4 x 4, 2 x 2 and 1 x 1.
    for (int i = 0; i < 7; ++i)
        strData += strRedBlock;

    glEnable(GL_TEXTURE_2D);
    // GL draws an incomplete texture as if texturing were off, so a chain that stops early, such
    // as 2 levels of 8 x 8, would show the current colour instead of red unless its last level is
    // declared.
    for (const int nLevels : {0, 1, 2, 4})
    {
        RylTexture texture;
        texture.Load(folder.Write(std::to_string(nLevels) + ".dds", BuildDds("DXT1", 8, 8, nLevels, strData)));
        ASSERT_TRUE(texture.Bind());
        Clear();
        glRectf(-1, -1, 1, 1);
        EXPECT_EQ(Pixel(9, 9), c_uiRed) << nLevels;
    }
}

TEST_F(TextureGl, AnImageIsUploadedOnceAndDeletedByAPurge)
{
    const CTempFolder folder;
    RylImage image(3, 2, 3);
    // Channels are stored blue first: index 2 makes the first pixel red and index 0 makes the last
    // one blue.
    image.GetPixel(0, 0)[2] = image.GetPixel(2, 1)[0] = 255;
    ASSERT_TRUE(image.Save(folder.Path("a.tga")));

    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Path("a.tga")));
    RylTexture copy = texture;
    const GLuint uiName = texture.GetGlName();
    // Asking for the name has already uploaded the picture, yet it must leave the caller's binding
    // and pixel-store settings as they were.
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(GetInteger(GL_PACK_ROW_LENGTH), 0);
    EXPECT_EQ(copy.GetGlName(), uiName);
    EXPECT_FALSE(copy.HasAlpha());

    EXPECT_TRUE(copy.Bind());
    EXPECT_EQ(ReadBoundTexture(3, 2), (std::vector{c_uiRed, c_uiBlack, c_uiBlack, c_uiBlack, c_uiBlack, c_uiBlue}));

    // Releasing the last handle does not delete the GL texture; the cache keeps it for a later
    // load until the purge.
    texture.Release();
    copy.Release();
    EXPECT_TRUE(glIsTexture(uiName));
    RylTexture::PurgeCache(false);
    EXPECT_FALSE(glIsTexture(uiName));
    EXPECT_FALSE(copy.Bind());
}

TEST_F(TextureGl, ADdsTooLargeForTheHardwareIsReported)
{
    const CTempFolder folder;
    RylTexture texture;
    // Loading succeeds because the hardware's limit matters only once the texture is made. The
    // test counts on that limit being below 65535.
    ASSERT_TRUE(texture.Load(folder.Write("wide.dds", BuildDds("L", 65535, 1, 0, std::string(65535, 'x')))));
    EXPECT_FALSE(texture.Bind());
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_TRUE(m_app.Printed("wide.dds] failed to load"));
}

TEST_F(TextureGl, AnImageTooLargeForTheHardwareIsShrunk)
{
    const CTempFolder folder;
    const int nLargest = GetInteger(GL_MAX_TEXTURE_SIZE);
    RylImage image(nLargest + 1, 1, 3);
    // The image is one row high, so this fills it all. White stays white however neighbouring
    // pixels are averaged.
    std::fill_n(image.GetData(), image.GetRowSize(), 255);
    ASSERT_TRUE(image.Save(folder.Path("wide.tga")));

    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Path("wide.tga")));
    ASSERT_TRUE(texture.Bind());
    EXPECT_EQ(ReadBoundTexture(nLargest, 1).front(), 0xffffffffu);
}

TEST_F(TextureGl, AFileReadAgainShowsInEveryHandleUnderItsName)
{
    const CTempFolder folder;
    const std::string strPath = folder.Path("a.tga");
    RylImage image(2, 1, 3);
    image.GetPixel(0, 0)[2] = 255;
    ASSERT_TRUE(image.Save(strPath));

    RylTexture texture, other;
    ASSERT_TRUE(texture.Load(strPath) && other.Load(strPath));
    // Forces the upload of the old picture before the file changes, so that reading again has a
    // live GL texture to replace.
    const GLuint uiName = texture.GetGlName();
    ASSERT_NE(uiName, 0u);

    // Written anew, larger and blue: the handles keep the old picture until it is read again.
    RylImage blue(3, 2, 3);
    for (int i = 0; i < 6; ++i)
        blue.GetPixel(i % 3, i / 3)[0] = 255;
    ASSERT_TRUE(blue.Save(strPath));
    RylTexture later;
    ASSERT_TRUE(later.Load(strPath));
    // The load found the cached entry and did not look at the new file, which is 3 wide.
    EXPECT_EQ(later.GetWidth(), 2);

    RylTexture::ReadAgain(strPath);
    for (const RylTexture* pHandle : {&texture, &other, &later})
    {
        EXPECT_EQ(std::pair(pHandle->GetWidth(), pHandle->GetHeight()), std::pair(3, 2));
        ASSERT_TRUE(pHandle->Bind());
        // The new picture sits under the old GL name, so a name taken before the reading stays
        // valid.
        EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), int(uiName));
        EXPECT_EQ(ReadBoundTexture(3, 2), std::vector<uint32_t>(6, c_uiBlue));
    }

    // A file that cannot be read leaves the texture as it was, and says so.
    folder.Write("a.tga", "not a picture");
    RylTexture::ReadAgain(strPath);
    EXPECT_EQ(texture.GetWidth(), 3);
    EXPECT_TRUE(m_app.Printed("a.tga] failed to load"));
    m_app.m_strOutput.clear();
}

// The bytes of the pixels are damaged: the header is all that loading reads, so the damage shows when it is first
// drawn.
TEST_F(TextureGl, APictureThatFailsToDecodeIsReportedOnceWhenFirstDrawn)
{
    const CTempFolder folder;
    ASSERT_TRUE(RylImage(64, 32, 4).Save(folder.Path("whole.png")));
    std::string strDamaged = folder.Read("whole.png");
    // Skips the four letters of the chunk's name and overwrites eight bytes with as many others,
    // so the file keeps its length and chunk layout.
    strDamaged.replace(strDamaged.find("IDAT") + 4, 8, 8, 'x');

    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Write("damaged.png", strDamaged)));
    EXPECT_FALSE(m_app.Printed("failed to load"));
    // The second call must fail without another message, since drawing would otherwise repeat it
    // every frame.
    EXPECT_FALSE(texture.Bind());
    EXPECT_FALSE(texture.Bind());
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_EQ(CountOccurrences(m_app.m_strOutput, "damaged.png] failed to load"), 1) << m_app.m_strOutput;
}

// With the read budget at a megabyte, a picture of 512 x 512 pixels and its mip levels take more than it all: each is
// halved until it fits what the others leave, with one warning however often it is drawn.
TEST_F(TextureGl, TexturesTogetherTakeNoMoreThanTheReadBudget)
{
    constexpr int64_t c_nBudget = int64_t(1) << 20;
    const CTextureBudget budget(c_nBudget);
    const CTempFolder folder;
    std::vector<RylTexture> vTextures(3);
    int64_t nTaken = 0;
    for (size_t i = 0; i < vTextures.size(); ++i)
    {
        const std::string strPath = folder.Path("big" + std::to_string(i) + ".png");
        ASSERT_TRUE(RylImage(512, 512, 4).Save(strPath));
        ASSERT_TRUE(vTextures[i].Load(strPath));
        // Binding twice shows that the warning below is not repeated.
        ASSERT_TRUE(vTextures[i].Bind() && vTextures[i].Bind()) << i;
        EXPECT_EQ(vTextures[i].GetWidth(), 512); // what the file holds
        const int nWidth = GetTexLevelInteger(GL_TEXTURE_WIDTH);
        const int nHeight = GetTexLevelInteger(GL_TEXTURE_HEIGHT);
        EXPECT_EQ(CountOccurrences(m_app.m_strOutput,
                                   FormatString("big%d.png] is made at %d x %d pixels, not 512 x 512: the textures "
                                                "would take more than the 1.0 MB that the program gives them.",
                                                int(i), nWidth, nHeight)),
                  1)
            << m_app.m_strOutput;
        // Four bytes a texel, and a third more for the mip levels. At 256 x 256 this is 349525, so
        // three such textures come to 1048575, just within the budget of 1048576.
        nTaken += int64_t(nWidth) * nHeight * 4 * 4 / 3;
    }
    EXPECT_LE(nTaken, c_nBudget);
    // The lower bound catches textures halved further than the budget demands.
    EXPECT_GT(nTaken, c_nBudget / 2);

    // A purge gives the room back.
    vTextures.clear();
    RylTexture::PurgeCache(false);
    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Path("big0.png")) && texture.Bind());
    // At 512 x 512 the levels take about 1398101 bytes, more than the whole budget, so 256 is the
    // largest size even when nothing else is held.
    EXPECT_EQ(GetTexLevelInteger(GL_TEXTURE_WIDTH), 256);

    // So does a texture read again, for the one that takes its place: however often, the next is made as large.
    for (int i = 0; i < 4; ++i)
    {
        // If the replaced texture still counted, the third round would need room for four at about
        // 349525 bytes each, more than the budget, and the width would drop.
        RylTexture::ReadAgain(folder.Path("big0.png"));
        ASSERT_TRUE(texture.Bind()) << i;
        EXPECT_EQ(GetTexLevelInteger(GL_TEXTURE_WIDTH), 256) << i;
    }
    RylTexture other;
    ASSERT_TRUE(other.Load(folder.Path("big1.png")) && other.Bind());
    EXPECT_EQ(GetTexLevelInteger(GL_TEXTURE_WIDTH), 256);
}

// A picture of 400 x 400 pixels takes 0.8 of the megabyte. A DDS file's largest levels are then left out, and a file
// with one level that does not fit is refused, once: its layer is drawn without it.
TEST_F(TextureGl, PastTheBudgetADdsLosesItsLargestLevelsOrIsRefused)
{
    const CTextureBudget budget(int64_t(1) << 20);
    const CTempFolder folder;
    RylTexture picture, levels, single;
    ASSERT_TRUE(RylImage(400, 400, 4).Save(folder.Path("picture.png")));
    ASSERT_TRUE(picture.Load(folder.Path("picture.png")) && picture.Bind());
    EXPECT_FALSE(m_app.Printed("picture.png"));

    // The nine levels take 349524 bytes, but the picture leaves only about 195243. Without the
    // largest level they take 87380, which fits.
    constexpr int c_nLevelBytes = 4 * (256 * 256 + 128 * 128 + 64 * 64 + 32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1);
    ASSERT_TRUE(
        levels.Load(folder.Write("levels.dds", BuildDds("BGRA", 256, 256, 9, std::string(c_nLevelBytes, 'x')))));
    ASSERT_TRUE(levels.Bind());
    EXPECT_EQ(std::pair(GetTexLevelInteger(GL_TEXTURE_WIDTH), GetTexLevelInteger(GL_TEXTURE_HEIGHT)),
              std::pair(128, 128));
    EXPECT_EQ(levels.GetWidth(), 256);
    EXPECT_TRUE(m_app.Printed("levels.dds] is made at 128 x 128 pixels, not 256 x 256: the textures would take more "
                              "than the 1.0 MB that the program gives them."))
        << m_app.m_strOutput;

    // Its 160000 bytes would fit beside the picture alone; only after levels.dds has taken its
    // share, leaving about 107863, is there too little room, so the order of the binds matters.
    ASSERT_TRUE(single.Load(folder.Write("single.dds", BuildDds("BGRA", 200, 200, 0, std::string(160000, 'x')))));
    EXPECT_FALSE(single.Bind());
    EXPECT_EQ(single.GetGlName(), 0u);
    EXPECT_FALSE(single.IsLoaded());
    EXPECT_EQ(CountOccurrences(m_app.m_strOutput, "single.dds] failed to load: the textures would take more than the "
                                                  "1.0 MB that the program gives them."),
              1)
        << m_app.m_strOutput;
}

// Its icons and marks are the program's own, few and small: the model's pictures never crowd them out.
TEST_F(TextureGl, TheProgramsOwnPicturesAreMadeWholePastTheBudget)
{
    const CTextureBudget budget(int64_t(1) << 20);
    const CTempFolder folder;
    RylTexture picture, mark;
    ASSERT_TRUE(RylImage(400, 400, 4).Save(folder.Path("picture.png")));
    ASSERT_TRUE(picture.Load(folder.Path("picture.png")) && picture.Bind());
    ASSERT_TRUE(mark.Load(GetAppDataPath("man.tga")) && mark.Bind());
    // GetWidth tells what the file holds and GL what was made, so equality means that nothing was
    // halved.
    EXPECT_EQ(GetTexLevelInteger(GL_TEXTURE_WIDTH), mark.GetWidth());
    EXPECT_FALSE(m_app.Printed("man.tga")) << m_app.m_strOutput;
}
