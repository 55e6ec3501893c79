/*
 * Checks the text helpers: FormatString against the C library and with arguments that do not match
 * their format, the number formatters and parsers, and the Base64 pair. Most tests walk a table of
 * inputs and expected results. The failure cases also pin down what is left in the output, since
 * callers can see a partly filled buffer.
 */
#include "framework/text/Text.h"

#include "framework/math/RylVector3.h"
#include "framework/text/Base64.h"

#include <gtest/gtest.h>

namespace
{
// Tries each format with each value and takes snprintf as the reference. The buffer of 512 must
// hold the longest result: 1e300 under %f takes 301 digits, a point and six decimals, 308
// characters.
template <typename T>
void ExpectLikePrintf(std::initializer_list<const char*> formats, std::initializer_list<T> values)
{
    for (const char* pszFormat : formats)
    {
        for (const T value : values)
        {
            char szExpected[512];
            std::snprintf(szExpected, sizeof(szExpected), pszFormat, value);
            EXPECT_EQ(FormatString(pszFormat, value), szExpected) << pszFormat;
        }
    }
}
} // namespace

TEST(FormatString, AgreesWithTheCLibrary)
{
    ExpectLikePrintf({"%d", "%i%%", "[%5d]", "%-5d|", "%03d", "%+d", "% d", "%.3d", "%u", "%x", "%08X"},
                     {0, 7, -42, INT_MAX, INT_MIN});
    ExpectLikePrintf({"%g", "%f", "%.2f", "%.0f", "%8.3f", "%+08.1f", "%e", "%.9g", "%G"},
                     {0.0, -1.5, 1e-7, 123456789.0, 1e300});
    ExpectLikePrintf({"%s", "%6s", "%-6s|", "%.2s"}, {"", "50% oak"});
    // For the character 0 the expected text is compared as a C string and ends after "a", so
    // FormatString has to end there too.
    ExpectLikePrintf({"a%cb"}, {'x', '\0'});
}

TEST(FormatString, IsSafeWithArgumentsThatDoNotFit)
{
    const std::string strLong(5000, 'x');
    EXPECT_EQ(FormatString("%s", strLong), strLong);
    // The type of the argument wins over the letter: 12 prints under %s and "oak" under %d, while
    // -2.9 under %d loses its fraction and gives -2.
    EXPECT_EQ(FormatString("%s %d %d %g", 12, "oak", -2.9, 3), "12 oak -2 3");
    // A specifier without an argument stays in the text as it is, as do %n and the lone percent
    // sign at the end.
    EXPECT_EQ(FormatString("%d %s %n 100%", size_t(1)), "1 %s %n 100%");
}

TEST(Text, FormatsCountsAndPoints)
{
    const std::pair<int64_t, const char*> aCases[] = {{0, "0"},
                                                      {999, "999"},
                                                      {1000, "1,000"},
                                                      {1002003, "1,002,003"},
                                                      {2000000001, "2,000,000,001"},
                                                      {-123456, "-123,456"}};
    for (const auto& [nValue, pszExpected] : aCases)
        EXPECT_EQ(FormatIntegerWithCommas(nValue), pszExpected);
    EXPECT_EQ(FormatPoint({1.5f, -2.5f, 0.25f}), "(X:1.5, Y:-2.5, Z:0.25)");
}

TEST(Text, ParsersReadWhatLeadsTheText)
{
    // Parsing stops at the first character that does not fit, so "1,5" gives 1, and text with no
    // number gives 0. An exponent too large gives infinity, but not for a mantissa of 0.
    const std::pair<const char*, float> aCases[] = {
        {"", 0},       {"oak", 0}, {" \t-1.5", -1.5f}, {"+.25", 0.25f}, {"1.2e3", 1200},      {"5E-1", 0.5f},
        {"12abc", 12}, {"1,5", 1}, {"0e999", 0},       {"1e-999", 0},   {"-1e999", -INFINITY}};
    for (const auto& [pszText, fExpected] : aCases)
    {
        EXPECT_FLOAT_EQ(ParseFloat(pszText), fExpected) << pszText;
        EXPECT_FLOAT_EQ(ParseDouble(pszText), fExpected) << pszText;
    }
    EXPECT_EQ(ParseInt(" +12.9"), 12);
    // An integer out of range stops at the limit instead of wrapping around.
    EXPECT_EQ(ParseInt("-99999999999999999999999"), INT_MIN);
}

TEST(Base64, CodesEveryLength)
{
    // Lengths 0 to 4 cover both kinds of padding and a group after a full one. The last entry also
    // yields + and /, the two characters that are neither letters nor digits.
    const std::pair<std::string, std::string> aCases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff\xfe!", "+//+IQ=="}};
    for (const auto& [strBytes, strText] : aCases)
    {
        EXPECT_EQ(Base64Encode(strBytes.data(), strBytes.size()), strText);
        std::string strDecoded(strBytes.size(), '?');
        EXPECT_TRUE(Base64Decode(strText, strDecoded.data(), strDecoded.size()));
        EXPECT_EQ(strDecoded, strBytes);
    }
}

TEST(Base64, RefusesShortAndForeignText)
{
    std::string strBuffer = "????";
    // Four characters give three bytes, one fewer than asked for, and the buffer stays untouched.
    EXPECT_FALSE(Base64Decode("Zm9v", strBuffer.data(), 4));
    EXPECT_EQ(strBuffer, "????");
    // Here the length fits, so decoding starts: "fo" is complete before the foreign character, and
    // the rest of the buffer is zeroed.
    EXPECT_FALSE(Base64Decode("Zm9\xe9Zg==", strBuffer.data(), 4));
    EXPECT_EQ(strBuffer, std::string("fo\0\0", 4));

    // Past the whole groups before it, a foreign character in a long text is found as in a short one.
    const std::string strBytes = "the bark of a thirty-year oak.";
    std::string strText = Base64Encode(strBytes.data(), strBytes.size());
    ASSERT_EQ(Base64Encode(strBytes.data(), 29), strText.substr(0, 36) + "YWs=");
    // Character 17 lies in the fifth group of four, whose bytes start at 4 * 3 = 12. The first 12
    // bytes therefore survive and the other 18 become zero.
    strText[17] = '#';
    strBuffer.assign(strBytes.size(), '?');
    EXPECT_FALSE(Base64Decode(strText, strBuffer.data(), strBuffer.size()));
    EXPECT_EQ(strBuffer, strBytes.substr(0, 12) + std::string(18, '\0'));
}
