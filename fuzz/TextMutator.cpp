#include "TextMutator.h"

#include "FuzzValues.h"

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* pData, size_t uiSize, size_t uiMaxSize);

namespace
{

struct SSpan
{
    size_t m_uiStart, m_uiLength;
};

bool IsNumberCharacter(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+-.eE", c);
}

// The runs of characters that can make a number and hold a digit; an index list such as 1/2/3 gives three.
std::vector<SSpan> FindNumbers(std::string_view text)
{
    std::vector<SSpan> vNumbers;
    for (size_t i = 0; i < text.size();)
    {
        size_t uiEnd = i;
        bool bDigit = false;
        for (; uiEnd < text.size() && IsNumberCharacter(text[uiEnd]); ++uiEnd)
            bDigit = bDigit || std::isdigit(static_cast<unsigned char>(text[uiEnd]));
        if (bDigit)
            vNumbers.push_back({i, uiEnd - i});
        i = std::max(uiEnd, i + 1);
    }
    return vNumbers;
}

std::vector<SSpan> FindLines(std::string_view text)
{
    std::vector<SSpan> vLines;
    for (size_t i = 0; i < text.size();)
    {
        const size_t uiEnd = std::min(text.find('\n', i), text.size() - 1) + 1;
        vLines.push_back({i, uiEnd - i});
        i = uiEnd;
    }
    return vLines;
}

std::string Cut(const std::string& strText, SSpan span)
{
    return strText.substr(span.m_uiStart, span.m_uiLength);
}

} // namespace

size_t MutateText(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    std::minstd_rand random(uiSeed);
    std::string strText(reinterpret_cast<const char*>(pData), uiSize);
    const std::vector<SSpan> vNumbers = FindNumbers(strText);
    const std::vector<SSpan> vLines = FindLines(strText);
    if (vNumbers.empty() || random() % 6 == 0)
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);

    const SSpan number = vNumbers[random() % vNumbers.size()];
    const SSpan line = vLines[random() % vLines.size()];
    switch (random() % 7)
    {
    case 0: // a number taken from elsewhere, such as a count or an index
        strText.replace(number.m_uiStart, number.m_uiLength, Cut(strText, vNumbers[random() % vNumbers.size()]));
        break;
    case 1: // a line twice, so that there is more than a count says
        strText.insert(line.m_uiStart, Cut(strText, line));
        break;
    case 2: // a line gone
        strText.erase(line.m_uiStart, line.m_uiLength);
        break;
    case 3: // a line copied elsewhere
        strText.insert(vLines[random() % vLines.size()].m_uiStart, Cut(strText, line));
        break;
    default: // an extreme value
        strText.replace(number.m_uiStart, number.m_uiLength,
                        c_apszExtremeValues[random() % c_apszExtremeValues.size()]);
        break;
    }
    if (strText.size() > uiMaxSize)
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);
    std::memcpy(pData, strText.data(), strText.size());
    return strText.size();
}
