// Reads a text file line by line and splits each line into words at tabs, commas and, when asked, blanks.
#pragma once

#include "framework/properties/RylPropertyType.h"

#include <array>
#include <cstdio>
#include <string>

class RylTextScanner
{
public:
    static constexpr size_t c_uiMaxWordSize = 1024;

    RylTextScanner() = default;
    ~RylTextScanner() { Close(); }
    RylTextScanner(const RylTextScanner&) = delete;
    RylTextScanner& operator=(const RylTextScanner&) = delete;

    bool Open(const std::string& strPath);
    // False when no file was open or when reading it failed.
    bool Close();

    void SetNumbersAsReal(bool bOn) { m_bNumbersAsReal = bOn; }
    void SetBlankIsSeparator(bool bOn) { m_bBlankIsSeparator = bOn; }
    void SetQuotedStrings(bool bOn) { m_bQuotedStrings = bOn; }

    // The next line with its line feed, or null at the end of the file. Valid until the next line is read.
    const char* ReadLine();
    int GetLineNumber() const { return m_nLineNumber; }

    // The next word, or null when there is none; valid until the next word is read. Classifying tells Integer, Real,
    // Color and String apart.
    const char* NextWord(RylPropertyType& eType, bool bReadNextLine, bool bClassify);
    const char* GetWord(bool bReadNextLine);

private:
    bool ReadBlock();
    bool IsWhiteSpace(char c) const;
    void SkipWhiteSpace();
    void ReadPlainWord();
    void ReadQuotedString();
    template <typename TPredicate>
    void TakeWord(TPredicate endsWord);
    RylPropertyType ClassifyWord() const;

    std::FILE* m_pFile = nullptr;
    std::array<char, 4096> m_acBlock;
    size_t m_uiBlockSize = 0;
    size_t m_uiBlockPos = 0;
    std::string m_strLine;
    const char* m_pCurrentLinePos = nullptr;
    int m_nLineNumber = 0;
    std::string m_strWord;
    bool m_bNumbersAsReal = false;
    bool m_bBlankIsSeparator = false;
    bool m_bQuotedStrings = false;
};
