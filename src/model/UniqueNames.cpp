#include "model/UniqueNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace
{
bool IsTaken(const std::string& strName, const std::vector<std::string>& vTaken)
{
    return std::ranges::find(vTaken, strName) != vTaken.end();
}

// 0 when the text from there on does not begin with a number that fits.
uint32_t ReadNumber(const std::string& strText, size_t uiStart)
{
    uint32_t uiNumber = 0;
    std::from_chars(strText.data() + uiStart, strText.data() + strText.size(), uiNumber);
    return uiNumber;
}

std::string FindFreeName(const std::string& strBase, uint64_t uiNumber, const std::vector<std::string>& vTaken)
{
    for (;; ++uiNumber)
    {
        std::string strCandidate = strBase + ' ' + std::to_string(uiNumber);
        if (!IsTaken(strCandidate, vTaken))
            return strCandidate;
    }
}
} // namespace

std::string MakeUniqueName(const std::string& strName, const std::vector<std::string>& vTaken)
{
    if (!IsTaken(strName, vTaken))
        return strName;

    const std::string strBase = strName.substr(0, strName.rfind(' '));
    uint32_t uiHighest = 1;
    for (const std::string& strOther : vTaken)
    {
        if (strOther.rfind(' ') == strBase.size() && strOther.starts_with(strBase))
            uiHighest = std::max(uiHighest, ReadNumber(strOther, strBase.size() + 1));
    }
    return FindFreeName(strBase, uint64_t{uiHighest} + 1, vTaken);
}

std::string MakeFirstFreeName(const std::string& strBase, const std::vector<std::string>& vTaken)
{
    return FindFreeName(strBase, 1, vTaken);
}
