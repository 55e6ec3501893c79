/*
 * Checks that pictures are decoded, measured, saved and scaled without losing bytes, and that bad
 * ones are refused. The Targa tests build files in memory byte by byte and compare the decoded
 * pixels. The Image tests send a small picture of known bytes through files in a temporary folder,
 * comparing what the header alone tells with what loading gives.
 */
#include "framework/image/QtImage.h"

#include "support/framework/TempFolder.h"

#include <QImage>

#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// A file of 2 x 2 pixels with a three-byte image ID.
Bytes Targa(uint8_t uiType, uint8_t uiDepth, uint8_t uiDescriptor, const Bytes& vData)
{
    // The first byte is the length of the ID, "oak", which a decoder has to skip to find the
    // pixels. Bytes 12 to 15 hold width and height, low byte first; tests below overwrite them in
    // place.
    Bytes vFile = {3, 0, uiType, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, uiDepth, uiDescriptor, 'o', 'a', 'k'};
    vFile.insert(vFile.end(), vData.begin(), vData.end());
    return vFile;
}

Bytes Pixels(const RylImage& image)
{
    return {image.GetData(), image.GetData() + image.GetRowSize() * image.GetHeight()};
}

RylImage Ramp(int nBytesPerPixel)
{
    RylImage image(5, 3, nBytesPerPixel);
    // Pixel (5, 2) lies one past the end of the last row, so the bytes count up from 0 through the
    // whole picture and any lost or swapped byte shows.
    std::iota(image.GetData(), image.GetPixel(5, 2), 0);
    return image;
}
} // namespace

TEST(Targa, DecodesEveryKindAndRefusesEachCutShort)
{
    const Bytes vRamp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Decoded rows run bottom-up, so descriptor 0x20, a file stored top-down, swaps the two rows.
    // Descriptor 0x10 stores pixels right to left: grey 1, 2, 3, 4 becomes 2, 1, 4, 3, each
    // written three times. In the packed kinds 0x82 repeats the next pixel 0x02 + 1 = 3 times, and
    // 0x00 is followed by one plain pixel.
    const std::pair<Bytes, Bytes> aCases[] = {
        {Targa(2, 24, 0x00, vRamp), vRamp},
        {Targa(2, 24, 0x20, vRamp), {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {Targa(3, 8, 0x10, {1, 2, 3, 4}), {2, 2, 2, 1, 1, 1, 4, 4, 4, 3, 3, 3}},
        {Targa(10, 32, 0x00, {0x82, 1, 2, 3, 4, 0x00, 5, 6, 7, 8}), {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}},
        {Targa(11, 8, 0x00, {0xff, 7}), Bytes(12, 7)}, // the run is longer than the image
    };
    for (const auto& [vFile, vExpected] : aCases)
    {
        RylImage image;
        ASSERT_TRUE(image.DecodeTga(vFile));
        for (size_t uiKept = 0; uiKept < vFile.size(); ++uiKept)
            EXPECT_FALSE(image.DecodeTga(Bytes(vFile.begin(), vFile.begin() + uiKept))) << uiKept;
        // Compared after the refused calls, so a failed decode must also leave the earlier pixels
        // untouched.
        EXPECT_EQ(Pixels(image), vExpected);
    }
}

TEST(Targa, RefusesWhatItCannotHold)
{
    Bytes vMapped = Targa(2, 24, 0, Bytes(12));
    // Byte 1 announces a colour map, which is refused even though the pixels are plain 24-bit
    // ones.
    vMapped[1] = 1;
    Bytes vHuge = Targa(10, 32, 0, Bytes(100, 0xff));
    // Width and height become 65535, about 17 GB at four bytes a pixel, with only 100 bytes of
    // data behind them.
    std::fill_n(vHuge.begin() + 12, 4, 0xff);
    for (const Bytes& vFile :
         {vMapped, vHuge, Targa(2, 16, 0, Bytes(16)), Targa(2, 8, 0, Bytes(16)), Targa(1, 24, 0, Bytes(16))})
        EXPECT_FALSE(RylImage().DecodeTga(vFile));
}

// Runs of 128 pixels fill 20000 x 20000 grey pixels, 1.2 GB as three bytes a pixel, from 6 MB.
TEST(Targa, RefusesAPictureLargerThanTheOtherFormatsDecode)
{
    const auto Runs = [](uint16_t uiSide) {
        Bytes vFile = Targa(11, 8, 0, {});
        std::memcpy(&vFile[12], &uiSide, 2);
        std::memcpy(&vFile[14], &uiSide, 2);
        // Each packet of two bytes covers 128 pixels. Both sides used here give squares that
        // divide evenly by 128, so the data is complete and the refusal can only come from the
        // size.
        for (size_t i = 0; i < size_t(uiSide) * uiSide / 128; ++i)
            vFile.insert(vFile.end(), {0xff, 7});
        return vFile;
    };
    const Bytes vHuge = Runs(20000);
    EXPECT_FALSE(RylImage().DecodeTga(vHuge));
    EXPECT_TRUE(RylImage().DecodeTga(Runs(1024)));

    const CTempFolder folder;
    folder.Write("huge.tga", std::string(vHuge.begin(), vHuge.end()));
    std::string strWhyNot;
    // The header check must apply the same limit, or a picture could be accepted here and fail
    // when it is loaded.
    EXPECT_FALSE(RylImage::ReadHeader(folder.Path("huge.tga"), false, &strWhyNot));
    EXPECT_EQ(strWhyNot,
              "its 20000 x 20000 pixels would take more than the 1.1 GB that the program decodes of one picture");
}

// Textures read only the header until they are drawn.
TEST(Image, TheHeaderTellsTheSizeThatLoadingGives)
{
    const CTempFolder folder;
    for (const char* pszName : {"ramp.png", "ramp.tga"})
    {
        for (const int nBytesPerPixel : {3, 4})
        {
            ASSERT_TRUE(Ramp(nBytesPerPixel).Save(folder.Path(pszName)));
            for (const bool bPadRows : {false, true})
            {
                RylImage image;
                ASSERT_TRUE(image.Load(folder.Path(pszName), bPadRows));
                const std::optional<SImageHeader> header = RylImage::ReadHeader(folder.Path(pszName), bPadRows);
                ASSERT_TRUE(header) << pszName;
                EXPECT_EQ(std::tuple(header->m_nWidth, header->m_nHeight, header->m_bAlpha),
                          std::tuple(image.GetWidth(), image.GetHeight(), image.HasAlpha()))
                    << pszName << nBytesPerPixel << bPadRows;
            }
        }
    }
    // The contents are PNG despite the name, so the format has to be found from the data. Padding
    // turns the width of 5 into 8, and the header must report the padded width.
    EXPECT_EQ(RylImage::ReadHeader(folder.Write("misnamed.tga", folder.Read("ramp.png")), true)->m_nWidth, 8);
    // Fifty bytes still hold the complete 18-byte Targa header, so ReadHeader must also notice
    // that pixels are missing.
    EXPECT_FALSE(RylImage::ReadHeader(folder.Write("cut.tga", folder.Read("ramp.tga").substr(0, 50))));
    EXPECT_FALSE(RylImage::ReadHeader(folder.Write("text.png", "not a picture")));
    EXPECT_FALSE(RylImage::ReadHeader(folder.Path("missing.png")));
}

TEST(Image, AHeaderThatCannotBeReadSaysWhy)
{
    const CTempFolder folder;
    const std::pair<std::string, std::string> aCases[] = {
        {"/dev/zero", "it is a folder, a device or a pipe, not a file"},
        {folder.Path(), "it is a folder, a device or a pipe, not a file"},
        {folder.Write("text.png", "not a picture"), "it holds no picture in a format that the program reads"},
        {folder.Path("missing.png"), ""},
    };
    for (const auto& [strPath, strWhy] : aCases)
    {
        // The starting text proves that the reason is always written: a missing file has to clear
        // it to an empty string.
        std::string strWhyNot = "untouched";
        EXPECT_FALSE(RylImage::ReadHeader(strPath, false, &strWhyNot)) << strPath;
        EXPECT_EQ(strWhyNot, strWhy) << strPath;
    }
}

TEST(Image, FilesKeepEveryByte)
{
    const CTempFolder folder;
    // The upper-case ending checks that Save picks the format without regard to case.
    for (const char* pszName : {"ramp.png", "ramp.TGA"})
    {
        for (const int nBytesPerPixel : {3, 4})
        {
            RylImage image;
            ASSERT_TRUE(Ramp(nBytesPerPixel).Save(folder.Path(pszName)));
            ASSERT_TRUE(image.Load(folder.Path(pszName)));
            EXPECT_EQ(image, Ramp(nBytesPerPixel)) << pszName;
        }
    }

    RylImage image;
    EXPECT_FALSE(image.Load(folder.Write("cut.tga", folder.Read("ramp.TGA").substr(0, 50))));
    EXPECT_FALSE(image.Load(folder.Path("missing.png")));
    ASSERT_TRUE(image.Load(folder.Write("misnamed.tga", folder.Read("ramp.png")), /*bPadRows=*/true));
    EXPECT_EQ(image.GetWidth(), 8);
}

TEST(Image, RowsRunBottomUpWithBlueFirst)
{
    // Qt counts rows from the top, so its row 2 is the first row in memory. The bytes 0, 1, 2
    // there are blue, green and red, and a fourth byte is alpha.
    EXPECT_EQ(ToQImage(Ramp(3)).pixel(0, 2), qRgb(2, 1, 0));
    EXPECT_EQ(ToQImage(Ramp(4)).pixel(0, 2), qRgba(2, 1, 0, 3));
}

TEST(Image, ScalingKeepsTheColourOfTransparentPixels)
{
    RylImage image;
    // An image without pixels cannot be scaled.
    EXPECT_FALSE(image.Resize(2, 2));
    // The first pixel has alpha 0 but a colour of 10, 20, 30. Scaling by way of premultiplied
    // colours would turn it black.
    std::ranges::copy(Bytes{10, 20, 30, 0, 40, 50, 60, 200}, image.Allocate(1, 2, 4));
    ASSERT_TRUE(image.Resize(2, 2));
    EXPECT_EQ(Pixels(image), (Bytes{10, 20, 30, 0, 10, 20, 30, 0, 40, 50, 60, 200, 40, 50, 60, 200}));
}
