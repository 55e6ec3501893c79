#include "gl/Dds.h"
#include "gl/RylTexture.h"
#include "support/framework/TempFolder.h"
#include "support/gl/DdsBuilder.h"
#include "support/gl/GlFixture.h"

#include <random>

namespace
{

using TextureGl = CGlTest;

std::vector<uint32_t> ReadBoundTexture(int nWidth, int nHeight)
{
    std::vector<uint32_t> vTexels(nWidth * nHeight);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vTexels.data());
    return vTexels;
}

std::vector<uint32_t> TexelsOfDds(const std::string& strFile, bool bFlip)
{
    const SDdsImage image = DecodeDds(std::vector<uint8_t>(strFile.begin(), strFile.end()), bFlip).value();
    EXPECT_TRUE(CreateTextureFromDds(image));
    return ReadBoundTexture(image.m_vLevels[0].m_nWidth, image.m_vLevels[0].m_nHeight);
}

} // namespace

TEST_F(TextureGl, AFlippedDdsIsTheMirrorOfWhatTheDriverDecodes)
{
    std::mt19937 random(5);
    std::string strData(1024, '\0');
    std::ranges::generate(strData, [&] { return char(random()); });

    for (const char* pFormat : {"DXT1", "DXT3", "DXT5", "L", "LA", "BGR", "BGRA"})
        for (const auto& [nWidth, nHeight] : {std::pair(16, 12), {10, 8}, {3, 4}, {5, 2}, {4, 3}, {1, 1}})
        {
            const std::string strFile = BuildDds(pFormat, nWidth, nHeight, 0, strData);
            const std::vector<uint32_t> vStored = TexelsOfDds(strFile, false);
            const std::vector<uint32_t> vFlipped = TexelsOfDds(strFile, true);
            for (int i = 0; i < nWidth * nHeight; ++i)
                ASSERT_EQ(vFlipped[i], vStored[(nHeight - 1 - i / nWidth) * nWidth + i % nWidth])
                    << pFormat << " " << nWidth << " x " << nHeight;
        }
}

TEST_F(TextureGl, ADdsIsCompleteWithAnyNumberOfLevels)
{
    const CTempFolder folder;
    const std::string strRedBlock("\x00\xF8\x00\xF8\0\0\0\0", 8);
    std::string strData;
    for (int i = 0; i < 7; ++i)
        strData += strRedBlock;

    glEnable(GL_TEXTURE_2D);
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
    image.GetPixel(0, 0)[2] = image.GetPixel(2, 1)[0] = 255;
    ASSERT_TRUE(image.Save(folder.Path("a.tga")));

    RylTexture texture;
    ASSERT_TRUE(texture.Load(folder.Path("a.tga")));
    RylTexture copy = texture;
    const GLuint uiName = texture.GetGlName();
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(GetInteger(GL_PACK_ROW_LENGTH), 0);
    EXPECT_EQ(copy.GetGlName(), uiName);
    EXPECT_FALSE(copy.HasAlpha());

    EXPECT_TRUE(copy.Bind());
    EXPECT_EQ(ReadBoundTexture(3, 2), (std::vector{c_uiRed, c_uiBlack, c_uiBlack, c_uiBlack, c_uiBlack, c_uiBlue}));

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
    const GLuint uiName = texture.GetGlName();
    ASSERT_NE(uiName, 0u);

    // Written anew, larger and blue: the handles keep the old picture until it is read again.
    RylImage blue(3, 2, 3);
    for (int i = 0; i < 6; ++i)
        blue.GetPixel(i % 3, i / 3)[0] = 255;
    ASSERT_TRUE(blue.Save(strPath));
    RylTexture later;
    ASSERT_TRUE(later.Load(strPath));
    EXPECT_EQ(later.GetWidth(), 2);

    RylTexture::ReadAgain(strPath);
    for (const RylTexture* pHandle : {&texture, &other, &later})
    {
        EXPECT_EQ(std::pair(pHandle->GetWidth(), pHandle->GetHeight()), std::pair(3, 2));
        ASSERT_TRUE(pHandle->Bind());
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
