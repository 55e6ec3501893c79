/*
 * Checks the jitter offsets and the export's image filters on small images whose results can be
 * worked out by hand. Put and Get move a pixel as up to four bytes, blue first, so the same kind
 * of literal serves images of three and four bytes per pixel. Each test builds its own input.
 */
#include "tree_window/export/ImageFilters.h"

#include "support/framework/TempFolder.h"

#include <QImage>

namespace
{
using Bgra = std::array<uint8_t, 4>;

void Put(RylImage& image, int x, int y, const Bgra& color)
{
    std::copy_n(color.begin(), image.GetBytesPerPixel(), image.GetPixel(x, y));
}

// A pixel of three bytes leaves the fourth at zero, so an expected alpha above 0 also proves that
// the image has four.
Bgra Get(const RylImage& image, int x, int y)
{
    Bgra color{};
    std::copy_n(image.GetPixel(x, y), image.GetBytesPerPixel(), color.begin());
    return color;
}
} // namespace

TEST(ImageFilters, JitterRingsAreCentredOnThePixel)
{
    EXPECT_EQ(GetJitterOffsets(1), std::vector{RylVector2()});

    std::map<int, int> mapRings;
    RylVector2 vecSum;
    for (const RylVector2& vecOffset : GetJitterOffsets(16))
    {
        ++mapRings[int(std::lround(100.0f * std::hypot(vecOffset.x, vecOffset.y)))];
        vecSum = vecSum + vecOffset;
    }
    EXPECT_EQ(mapRings, (std::map<int, int>{{0, 1}, {25, 3}, {67, 5}, {100, 7}}));
    EXPECT_NEAR(std::hypot(vecSum.x, vecSum.y), 0.0f, 1e-5f);
}

TEST(ImageFilters, StreaksReach24PixelsAndSpareTheBorder)
{
    RylImage image(70, 70, 4);
    for (int i = 0; i < 70 * 70; ++i)
        Put(image, i % 70, i / 70, {9, 9, 9, 0});
    const RylImage clear = image;
    StreakColors(image);
    EXPECT_EQ(image, clear);

    // The colour spreads 24 pixels each way as a square: x up to 10 + 24 = 34, y from 6 to 54.
    // Column 0 stays clear though it is only 10 away.
    Put(image, 10, 30, {10, 200, 30, 255});
    StreakColors(image);
    for (const auto& [x, y] : {std::pair(1, 30), {34, 30}, {34, 54}, {10, 6}})
        EXPECT_EQ(Get(image, x, y), (Bgra{10, 200, 30, 255})) << x << ", " << y;
    for (const auto& [x, y] : {std::pair(0, 30), {35, 30}, {34, 55}, {10, 5}, {69, 69}})
        EXPECT_EQ(Get(image, x, y), (Bgra{9, 9, 9, 0})) << x << ", " << y;
}

TEST(ImageFilters, AveragedNormalsRegainTheirLength)
{
    RylImage image(2, 1, 4);
    Put(image, 0, 0, {200, 128, 128, 7});
    // Bytes stand for values around 127.5: here 32.5, 0.5 and -32.5, of length 45.96. Stretched to
    // 127.5 they give 218, 129 and 37.
    Put(image, 1, 0, {160, 128, 95, 7});
    RenormalizeNormals(image);
    EXPECT_EQ(Get(image, 0, 0), (Bgra{255, 128, 128, 7}));
    EXPECT_EQ(Get(image, 1, 0), (Bgra{218, 129, 37, 7}));
}

TEST(ImageFilters, TransmissionCountsOnlyTheWholePartOfItsScalar)
{
    RylImage specular(1, 1, 3);
    RylImage transmission(1, 1, 4);
    Put(specular, 0, 0, {1, 2, 3});
    Put(transmission, 0, 0, {99, 99, 20, 99});
    // A scalar of 3.0 would give 300, which is held at 255.
    for (const auto& [fScalar, uiAlpha] : {std::pair<float, uint8_t>(0.9f, 0), {1.0f, 100}, {2.7f, 200}, {3.0f, 255}})
        EXPECT_EQ(Get(MergeTransmission(specular, transmission, fScalar), 0, 0), (Bgra{1, 2, 3, uiAlpha}));
}

TEST(ImageFilters, SavedImagesKeepTheirWayUp)
{
    const CTempFolder folder;
    RylImage image(1, 2, 3);
    Put(image, 0, 0, {1, 2, 3});

    ASSERT_TRUE(SaveExportedImage(image, folder.Path("a.TgA")));
    EXPECT_EQ(ReadWholeFile(folder.Path("a.TgA")),
              std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\2\0\x18\x08\1\2\3\0\0\0", 24));
    ASSERT_TRUE(SaveExportedImage(image, folder.Path("a.png")));
    // Row 0 of the image is the bottom row of the PNG.
    EXPECT_EQ(QImage(QString::fromStdString(folder.Path("a.png"))).pixel(0, 1), qRgb(3, 2, 1));
    EXPECT_FALSE(SaveExportedImage(image, folder.Path("a.unknown")));
}
