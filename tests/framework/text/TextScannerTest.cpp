/*
 * Runs RylTextScanner over small files in a temporary folder and checks how it splits, classifies
 * and reports. Scan writes a text, opens it and collects the words until NextWord returns null,
 * leaving their types in m_vTypes. Options set on the scanner outlast Open, so within a test they
 * hold for the later scans.
 */
#include "framework/text/RylTextScanner.h"

#include "support/framework/TempFolder.h"
#include "support/framework/TestApp.h"

namespace
{
using Words = std::vector<std::string>;

class TextScanner : public CAppTest
{
protected:
    Words Scan(const std::string& strText)
    {
        EXPECT_TRUE(m_scanner.Open(m_folder.Write("text.txt", strText)));
        Words vWords;
        m_vTypes.clear();
        RylPropertyType eType;
        while (const char* pszWord = m_scanner.NextWord(eType, /*bReadNextLine=*/true, /*bClassify=*/true))
        {
            vWords.push_back(pszWord);
            m_vTypes.push_back(eType);
        }
        return vWords;
    }

    CTempFolder m_folder;
    RylTextScanner m_scanner;
    std::vector<RylPropertyType> m_vTypes;
};
} // namespace

TEST_F(TextScanner, SplitsAtSeparators)
{
    EXPECT_EQ(Scan(""), Words());
    EXPECT_EQ(Scan("a b,c\td"), (Words{"a b", "c", "d"}));
    // Separators side by side or at the start of a line yield empty words, but the newline at the
    // end adds none.
    EXPECT_EQ(Scan(",x\na,,b\n"), (Words{"", "x", "a", "", "b"}));

    m_scanner.SetBlankIsSeparator(true);
    m_scanner.SetQuotedStrings(true);
    // Blanks that separate do not yield empty words, even around a comma, and quotes keep the
    // blank in "a b".
    EXPECT_EQ(Scan("  \"a b\" c , d\r\ne"), (Words{"a b", "c", "d", "e"}));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(TextScanner, ClassifiesWords)
{
    using enum RylPropertyType;
    // A colour needs six or eight hex digits; #00ff has four and falls to Real, as does a lone
    // minus.
    Scan("v,1,2.5,-3,-,#00ff7F,#00ff7F80,#00ff");
    EXPECT_EQ(m_vTypes, (std::vector{String, Integer, Real, Integer, Real, Color, Color, Real}));
    m_scanner.SetNumbersAsReal(true);
    Scan("1");
    EXPECT_EQ(m_vTypes, std::vector{Real});
}

TEST_F(TextScanner, ReadsLinesLongerThanABlockAndStopsAtTheirEnd)
{
    const std::string strLong = std::string(10000, 'x') + "\n";
    ASSERT_TRUE(m_scanner.Open(m_folder.Write("text.txt", "a\n" + strLong + "last")));
    EXPECT_STREQ(m_scanner.GetWord(true), "a");
    EXPECT_EQ(m_scanner.GetWord(false), nullptr);
    EXPECT_EQ(m_scanner.ReadLine(), strLong);
    EXPECT_STREQ(m_scanner.ReadLine(), "last");
    EXPECT_EQ(m_scanner.ReadLine(), nullptr);
    EXPECT_TRUE(m_scanner.Close());
    EXPECT_FALSE(m_scanner.Open(m_folder.Path("missing.txt")));
}

TEST_F(TextScanner, WarnsOfLongWordsAndOpenQuotes)
{
    // The word is split, not cut off: 1024 + 976 = 2000 characters.
    EXPECT_EQ(Scan(std::string(2000, 'x')), (Words{std::string(1024, 'x'), std::string(976, 'x')}));
    EXPECT_TRUE(m_app.Printed("Max word size of 1024 reached"));

    m_scanner.SetQuotedStrings(true);
    EXPECT_EQ(Scan("a\n\"abc"), (Words{"a", "abc"}));
    EXPECT_TRUE(m_app.Printed("string \"abc\" on line 2 missing closing double quotes"));
}
