/*
 * Checks how picture files become grids of floats and how those grids are sampled, resized,
 * blurred and charged against a shared byte budget. Tests either write a small Targa file into the
 * fixture's folder and load it, or call the sampler on a grid built by hand or on the built-in
 * noise. The expected numbers follow from the pixels written, so changing a picture means working
 * out its result again. The budget outlives a single load, so the test that lowers it also
 * restores it and releases what it holds.
 */
#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/image/RylImage.h"
#include "support/assets/AssetFiles.h"

using ImageGrid = CAssetsTest;

TEST_F(ImageGrid, SamplingWrapsAndSurvivesAnyCoordinate)
{
    // Two rows of four, with the second row ten higher, so a result shows which column and row it
    // came from. A coordinate times the width or height gives the position, and the cell past the
    // last one is the first again.
    const SImageGrid grid{{0, 1, 2, 3, 10, 11, 12, 13}, 4, 2};
    // U 0.875 is column 3.5, halfway between 3 and the wrapped 0, which gives 1.5. V 0.75 is row
    // 1.5, halfway between 11 and the wrapped 1, which gives 6. The NAN and INFINITY cases give
    // the value at coordinate 0 on that axis, hence 10 and 2.
    const float aafCases[][3] = {{0, 0, 0},         {1, 1, 0},           {-0.25f, 0, 3},
                                 {0.875f, 0, 1.5f}, {0.25f, 0.75f, 6},   {-1e-9f, 0, 0},
                                 {NAN, 0.5f, 10},   {0.5f, INFINITY, 2}, {3e38f, -3e38f, 0}};
    for (const auto& [fU, fV, fExpected] : aafCases)
        EXPECT_FLOAT_EQ(SampleGridBilinear(grid, fU, fV), fExpected) << fU << ", " << fV;
}

TEST_F(ImageGrid, ReadsTheChosenChannel)
{
    const std::string strRed = m_folder.Write("red.tga", TargaBytes(2, 2, 3, [](int, int) { return 0xff0000; }));
    // Indexed by the numeric value of EImageChannel, so reordering that enum means reordering
    // this. For pure red the first is the mean of 1, 0 and 0.
    const float afExpected[] = {1.0f / 3.0f, 1.0f, 0.0f, 0.0f, 0.5f};
    SImageGrid grid;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(LoadImageChannel(grid, strRed, EImageChannel(i), 0.0f));
        EXPECT_EQ(grid.Values, std::vector<float>(4, afExpected[i])) << i;
    }
    // The grid still holds the picture from the last pass of the loop, so finding it empty shows
    // that a refused file clears old contents instead of leaving them to be sampled.
    EXPECT_FALSE(LoadImageChannel(grid, m_folder.Write("line.tga", SolidTarga(0, 9, 1)), EImageChannel::Red, 0.0f));
    EXPECT_TRUE(grid.IsEmpty());
}

TEST_F(ImageGrid, SmoothingShrinksTheImageWithinBounds)
{
    // Both sides shrink by about the same factor: 100 x 50 at 1 becomes 85 x 42, the 42.5 being
    // cut down. Smoothing of 10 and of 100 give the same 16 x 16, so the amount is capped, while
    // an 8 x 8 picture grows to 32 x 32 and NAN leaves the size alone.
    const struct
    {
        int nWidth, nHeight;
        float fSmooth;
        std::pair<int, int> expected;
    } aCases[] = {{64, 64, 0.1f, {62, 62}}, {100, 50, 1, {85, 42}}, {256, 256, 5, {72, 72}},
                  {256, 256, 10, {16, 16}}, {8, 8, 10, {32, 32}},   {256, 256, 100, {16, 16}},
                  {20, 20, NAN, {20, 20}}};
    for (const auto& [nWidth, nHeight, fSmooth, expected] : aCases)
    {
        SImageGrid grid;
        LoadImageChannel(grid, m_folder.Write("a.tga", SolidTarga(0xffffffff, nWidth, nHeight)), EImageChannel::Red,
                         fSmooth);
        EXPECT_EQ(std::pair(grid.Width, grid.Height), expected) << fSmooth;
        // A white picture must stay at 1 through resizing and blurring, which holds only if the
        // weights add up to 1. The at() call throws on an empty grid, which matters because the
        // result of the load is not checked above.
        EXPECT_NEAR(grid.Values.at(3), 1.0f, 1e-5f);
    }
}

TEST_F(ImageGrid, BlurSpreadsBothWaysAcrossTheSeam)
{
    const auto Dot = [](int x, int y) { return x == 0 && y == 0 ? 0xffffffu : 0u; };
    SImageGrid grid;
    ASSERT_TRUE(
        LoadImageChannel(grid, m_folder.Write("dot.tga", TargaBytes(24, 16, 3, Dot)), EImageChannel::Red, 1.0f));
    // The indices below count in rows of 24, so they would point at other cells if smoothing had
    // resized the picture.
    ASSERT_EQ(grid.Width, 24);
    // Blurring moves brightness about but neither adds nor loses any: the single white dot still
    // sums to 1.
    EXPECT_NEAR(std::accumulate(grid.Values.begin(), grid.Values.end(), 0.0f), 1.0f, 1e-5f);
    // The dot's four neighbours: 1 is to the right, 23 to the left across the seam, 24 one row on,
    // and 15 * 24 the last row, reached across the other seam. A Gaussian of width 1 falls to
    // exp(-0.5), about 0.607, at distance 1.
    for (const int nNeighbour : {1, 23, 24, 15 * 24})
        EXPECT_NEAR(grid.Values[nNeighbour], grid.Values[0] * std::exp(-0.5f), 1e-6f);
}

TEST_F(ImageGrid, TheBuiltInNoiseIsSmoothAcrossItsEdges)
{
    EXPECT_FLOAT_EQ(m_assets.SampleDisplacement(c_nNoiseDisplacementId, 0, 0, 0), 0.5f * (128 / 255.0f - 0.5f) + 0.5f);

    const std::vector<float>& vNoise = BuiltInNoise().Values;
    EXPECT_NEAR(std::accumulate(vNoise.begin(), vNoise.end(), 0.0f) / 4096, -0.084f, 0.01f);
    // A flat image would pass the smoothness checks below, so the noise must also span a fair
    // range.
    EXPECT_GT(std::ranges::max(vNoise) - std::ranges::min(vNoise), 0.7f);
    for (int i = 0; i < 4096; ++i)
    {
        // The next cell in the same row of 64, wrapping at its end: 127 gives 64 + 128 % 64 = 64,
        // the start of that row. The line below steps one row on, so 4095 wraps to 63.
        ASSERT_NEAR(vNoise[i], vNoise[i / 64 * 64 + (i + 1) % 64], 0.25f);
        ASSERT_NEAR(vNoise[i], vNoise[(i + 64) % 4096], 0.25f);
    }
}

TEST_F(ImageGrid, RoughnessFollowsTheNormalLayerOnEveryThread)
{
    SAssetMaterial& material = NewMaterial("Bark", 1);
    // With no normal layer named, the material answers with the middle value.
    EXPECT_EQ(m_assets.SampleDisplacement(c_nMaterialDisplacementId, 1, 0.3f, 0.3f), 0.5f);

    // The alpha byte 0x33 is 51, and 51 / 255 is 0.2. The picture is one solid colour, so the
    // place sampled does not matter.
    material.SetLayerFilename(LAYER_NORMAL, m_folder.Write("normal.tga", SolidTarga(0x33000000, 256, 256)));
    std::vector<float> vSamples(64);
#pragma omp parallel for num_threads(8)
    // Nothing samples the new file before this loop, so several threads can be the first to need
    // it and all must still see the finished image. Each writes only its own element.
    for (size_t i = 0; i < vSamples.size(); ++i)
        vSamples[i] = m_assets.SampleDisplacement(c_nMaterialDisplacementId, 1, 0.3f, 0.3f);
    EXPECT_EQ(vSamples, std::vector<float>(64, 0.2f));
}

// With the read budget at a megabyte, a grid of 400 x 400 floats takes 0.6 of it: a displacement, roughness or mask
// image of that size is then halved to fit what the first leaves, and gives the room back when it goes. An image that
// fits at no size is left out.
TEST_F(ImageGrid, TheImagesTogetherTakeNoMoreThanTheReadBudget)
{
    SetReadBudgetBytes(int64_t(1) << 20);
    // The budget would otherwise stay lowered for later tests, and a failing ASSERT leaves the
    // function early, so the reset is tied to the scope.
    const CScopeExit restore([] { SetReadBudgetBytes(0); });
    // Lives through the whole test, because its 640,000 bytes are what crowd the others out.
    SAssetMask first;
    first.Filename = m_folder.Write("first.tga", SolidTarga(0xff808080, 400, 400));
    ASSERT_TRUE(CAssets::LoadMaskImage(first));
    ASSERT_EQ(first.Image.Width, 400);

    const std::function<int(const std::string&)> aLoaders[] = {
        [](const std::string& strFile) {
            SAssetMask mask;
            mask.Filename = strFile;
            CAssets::LoadMaskImage(mask);
            return mask.Image.Width;
        },
        [](const std::string& strFile) {
            SAssetDisplacement displacement;
            displacement.Filename = strFile;
            CAssets::LoadDisplacementImage(displacement);
            return displacement.Image.Width;
        },
        [this](const std::string& strFile) {
            SAssetMaterial& material = NewMaterial("Bark", 1);
            material.SetLayerFilename(LAYER_NORMAL, strFile);
            m_assets.SampleDisplacement(c_nMaterialDisplacementId, 1, 0.3f, 0.3f);
            // Sampling is what loads the roughness image, so the width is read after it. It must
            // also be read before ClearAssets, which the material reference does not outlive.
            const int nWidth = material.RoughnessSource.Image.Width;
            m_assets.ClearAssets();
            return nWidth;
        },
    };
    for (size_t i = 0; i < std::size(aLoaders); ++i)
    {
        // The output is not cleared between passes, so a name of its own keeps each image from
        // matching an earlier one's message.
        const std::string strName = FormatString("image%d.tga", int(i));
        // 408,576 bytes are left: 400 x 400 floats need 640,000, but 200 x 200 need 160,000 and
        // fit.
        EXPECT_EQ(aLoaders[i](m_folder.Write(strName, SolidTarga(0xff808080, 400, 400))), 200) << i;
        EXPECT_TRUE(m_app.Printed(strName + "] is read at 200 x 200 pixels, not 400 x 400: the displacement, roughness "
                                            "and mask images would take more than the 1.0 MB that the program gives "
                                            "them."))
            << m_app.m_strOutput;
    }
    // Only the first image is still counted, so each loader's image has returned its share.
    EXPECT_EQ(CGridShare::GetHeld(), 400 * 400 * 4);

    // What is left when the first goes is too little for a picture read whole but not for one that Qt reads.
    SetReadBudgetBytes(400 * 400 * 4 + 8);
    ASSERT_TRUE(RylImage(4, 4, 3).Save(m_folder.Path("small.png")));
    EXPECT_EQ(aLoaders[0](m_folder.Path("small.png")), 0);
    EXPECT_TRUE(m_app.Printed("small.png] is left out: the displacement, roughness and mask images would take more "
                              "than the "));
    // Assigning an empty grid gives the share back at once, without waiting for the mask to be
    // destroyed.
    first.Image = {};
    EXPECT_EQ(CGridShare::GetHeld(), 0);
    EXPECT_EQ(aLoaders[0](m_folder.Path("small.png")), 4);
}
