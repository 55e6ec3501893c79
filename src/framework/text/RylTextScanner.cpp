/*
 * Delivers a file as lines and each line as words. ReadLine gathers a line from fixed-size blocks
 * into m_strLine, and m_pCurrentLinePos then moves through that string while NextWord copies one
 * word at a time into m_strWord. The returned pointers lead into these two strings, which later
 * reads overwrite. Open has to succeed before anything can be read.
 */
#include "framework/text/RylTextScanner.h"

#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/files/Files.h"

#include <QFileInfo>

#include <algorithm>

namespace
{
// False for an empty text, so a lone "-" does not count as an integer.
bool ConsistsOf(std::string_view strText, std::string_view strCharacters)
{
    return !strText.empty() && strText.find_first_not_of(strCharacters) == std::string_view::npos;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

bool RylTextScanner::Open(const std::string& strPath)
{
    // Only a plain file: opening a pipe waits for a writer, and a device may never end. And none that is larger than
    // what the program reads into memory: a line may be as long as the file.
    if (!FileExists(strPath) || QFileInfo(QString::fromStdString(strPath)).size() > GetReadBudgetBytes())
        return false;
    Close();
    // Close leaves the block as it is. Without this reset, the unread rest of the previous file
    // would become the start of the new one.
    m_uiBlockSize = m_uiBlockPos = 0;
    m_pCurrentLinePos = nullptr;
    m_nLineNumber = 0;
    m_pFile = std::fopen(strPath.c_str(), "rb");
    return m_pFile != nullptr;
}

bool RylTextScanner::Close()
{
    if (!m_pFile)
        return false;
    // The error state has to be read before fclose, which ends the life of the stream.
    const bool bReadWell = !std::ferror(m_pFile);
    return std::fclose(std::exchange(m_pFile, nullptr)) == 0 && bReadWell;
}

const char* RylTextScanner::ReadLine()
{
    if (!m_pFile)
        return nullptr;

    m_strLine.clear();
    m_pCurrentLinePos = nullptr;
    for (bool bComplete = false; !bComplete && (m_uiBlockPos < m_uiBlockSize || ReadBlock());)
    {
        const char* pBegin = m_acBlock.data() + m_uiBlockPos;
        const char* pEnd = m_acBlock.data() + m_uiBlockSize;
        const char* pStop = std::find_if(pBegin, pEnd, [](char c) { return c == '\n' || c == '\0'; });
        bComplete = pStop != pEnd;
        const size_t uiCount = pStop - pBegin + (bComplete ? 1 : 0);
        m_strLine.append(pBegin, uiCount);
        m_uiBlockPos += uiCount;
    }
    // A blank line still holds its line feed, so an empty string means that nothing was left to
    // read.
    if (m_strLine.empty())
        return nullptr;

    ++m_nLineNumber;
    m_pCurrentLinePos = m_strLine.c_str();
    return m_pCurrentLinePos;
}

const char* RylTextScanner::NextWord(RylPropertyType& eType, bool bReadNextLine, bool bClassify)
{
    if (!m_pCurrentLinePos || *m_pCurrentLinePos == '\0')
        return bReadNextLine && ReadLine() ? NextWord(eType, /*bReadNextLine=*/false, /*bClassify=*/true) : nullptr;

    eType = RylPropertyType::String;
    // A comma at the start of the line means an empty first word: ",a" gives "" and then "a".
    if (m_pCurrentLinePos == m_strLine.c_str() && *m_pCurrentLinePos == ',')
    {
        ++m_pCurrentLinePos;
        m_strWord.clear();
        return m_strWord.c_str();
    }

    SkipWhiteSpace();
    if (*m_pCurrentLinePos == ',')
    {
        ++m_pCurrentLinePos;
        SkipWhiteSpace();
    }

    if (m_bQuotedStrings && *m_pCurrentLinePos == '"')
    {
        ReadQuotedString();
    }
    else
    {
        ReadPlainWord();
        if (bClassify)
            eType = ClassifyWord();
    }
    // Skipping the line feed now lets the next call see the end of the line instead of finding an
    // empty word there.
    SkipWhiteSpace();
    return m_strWord.c_str();
}

const char* RylTextScanner::GetWord(bool bReadNextLine)
{
    RylPropertyType eIgnored = RylPropertyType::String;
    return NextWord(eIgnored, bReadNextLine, /*bClassify=*/false);
}

bool RylTextScanner::ReadBlock()
{
    m_uiBlockPos = 0;
    m_uiBlockSize = std::fread(m_acBlock.data(), 1, m_acBlock.size(), m_pFile);
    // A carriage return becomes a blank, so outside quotes it counts as white space just when
    // blanks are separators.
    std::replace(m_acBlock.data(), m_acBlock.data() + m_uiBlockSize, '\r', ' ');
    return m_uiBlockSize != 0;
}

bool RylTextScanner::IsWhiteSpace(char c) const
{
    return c == '\t' || c == '\n' || (c == ' ' && m_bBlankIsSeparator);
}

void RylTextScanner::SkipWhiteSpace()
{
    while (IsWhiteSpace(*m_pCurrentLinePos))
        ++m_pCurrentLinePos;
}

void RylTextScanner::ReadPlainWord()
{
    TakeWord([this](char c) { return c == ',' || IsWhiteSpace(c); });
}

void RylTextScanner::ReadQuotedString()
{
    ++m_pCurrentLinePos;
    // Commas, blanks and even the line feed belong to the word until a quote, the end of the text
    // or the size limit stops it.
    TakeWord([](char c) { return c == '"'; });
    if (*m_pCurrentLinePos == '\0' || *m_pCurrentLinePos == '\n')
        Printf("<warning> string \"%s\" on line %d missing closing double quotes\n", m_strWord, m_nLineNumber);
    else if (*m_pCurrentLinePos == '"')
        ++m_pCurrentLinePos;
}

template <typename TPredicate>
void RylTextScanner::TakeWord(TPredicate endsWord)
{
    size_t uiSize = 0;
    while (uiSize < c_uiMaxWordSize && m_pCurrentLinePos[uiSize] != '\0' && !endsWord(m_pCurrentLinePos[uiSize]))
        ++uiSize;
    // A word beyond the limit is split, and the cursor stays at its rest for the next call.
    m_strWord.assign(m_pCurrentLinePos, uiSize);
    m_pCurrentLinePos += uiSize;
    if (uiSize == c_uiMaxWordSize)
        Printf("<warning> Max word size of %d reached\n", c_uiMaxWordSize);
}

RylPropertyType RylTextScanner::ClassifyWord() const
{
    const std::string_view strWord = m_strWord;
    if ((strWord.size() == 7 || strWord.size() == 9) && strWord.front() == '#' &&
        ConsistsOf(strWord.substr(1), "0123456789abcdefABCDEF"))
        return RylPropertyType::Color;
    // Whatever passes this point is a number: "-12" is Integer unless numbers are wanted as Real,
    // and "1.5" is Real.
    if (strWord.empty() || IsLetter(strWord.front()))
        return RylPropertyType::String;
    const bool bInteger = !m_bNumbersAsReal && ConsistsOf(strWord.substr(strWord.front() == '-' ? 1 : 0), "0123456789");
    return bInteger ? RylPropertyType::Integer : RylPropertyType::Real;
}
