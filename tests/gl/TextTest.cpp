/*
 * Checks the font file parser and the text measurements, none of which draw. The parser gets
 * damaged copies of a real font file and must refuse each of them. The measuring tests load the
 * default font first, since widths come from it.
 */
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "gl/BitmapFont.h"
#include "gl/RylTextureText.h"

#include <gtest/gtest.h>

TEST(BitmapFont, RefusesEveryTruncationAndImpossibleSizes)
{
    const std::string strFile = ReadWholeFile(GetAppDataPath("verdana_large.fnt")).value();
    ASSERT_TRUE(ParseBitmapFont(strFile));

    for (size_t uiSize = 0; uiSize < strFile.size(); ++uiSize)
        ASSERT_FALSE(ParseBitmapFont(std::string_view(strFile).substr(0, uiSize))) << uiSize;

    using Header = std::array<uint32_t, 4>;
    for (const Header& header : {Header{6665, 512, 512, 48}, Header{6666, 0, 512, 48}, Header{6666, 512, 512, 0},
                                 Header{6666, 0x10000, 0x10000, 48}})
    {
        std::string strDamaged = strFile;
        std::memcpy(strDamaged.data(), header.data(), sizeof(header));
        EXPECT_FALSE(ParseBitmapFont(strDamaged));
    }
}

TEST(TextureText, AnchorsPlaceTheBox)
{
    ASSERT_TRUE(RylTextureText::LoadDefaultFont());
    RylTextureText text;
    text.SetHeight(100.0f);
    const float fWidth = text.GetTextWidth("Trunk");
    EXPECT_NEAR(fWidth, 230.0f, 40.0f);
    // The two bytes of the non-ASCII letter and the tab add no width.
    EXPECT_EQ(text.GetTextWidth("Tr\xC3\xBC\tunk"), fWidth);

    // The pairs give the lower left corner of the box when the anchor is at the origin. At a
    // height of 100 the baseline lies 19 above the bottom, hence -19. An anchor outside the
    // enumeration acts like BottomLeft.
    const std::pair<ETextAnchor, RylVector2> aCases[] = {{ETextAnchor::TopLeft, {0, -100}},
                                                         {ETextAnchor::MiddleCenter, {-fWidth / 2, -50}},
                                                         {ETextAnchor::BaselineRight, {-fWidth, -19}},
                                                         {ETextAnchor::BottomLeft, {0, 0}},
                                                         {ETextAnchor(12), {0, 0}}};
    for (const auto& [eAnchor, vecCorner] : aCases)
    {
        text.SetAnchor(eAnchor);
        const RylBoundingBox box = text.GetExtents("Trunk");
        EXPECT_FLOAT_EQ(box.m_vecMin.x, vecCorner.x);
        EXPECT_FLOAT_EQ(box.m_vecMin.y, vecCorner.y);
        EXPECT_FLOAT_EQ(box.GetSize().x, fWidth);
    }
}

TEST(TextureText, LongTextEndsInDots)
{
    ASSERT_TRUE(RylTextureText::LoadDefaultFont());
    const RylTextureText text;
    const float fDigit = text.GetTextWidth("0");
    // Two digits and three dots fit into 4.5 digit widths, as a dot is narrower than a digit. With
    // room for 1.5 digits even the dots are cut to two, and a width of 0 means no limit.
    EXPECT_EQ(text.FitToWidth("12345678", 4.5f * fDigit), "12...");
    EXPECT_EQ(text.FitToWidth("12345678", 1.5f * fDigit), "..");
    EXPECT_EQ(text.FitToWidth("12345678", 8.5f * fDigit), "12345678");
    EXPECT_EQ(text.FitToWidth("12345678", 0.0f), "12345678");
}
