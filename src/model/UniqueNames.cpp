#include "model/UniqueNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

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

namespace
{
std::optional<std::pair<std::string, uint32_t>> SplitAtLastBlank(const std::string& strName)
{
    const size_t uiBlank = strName.rfind(' ');
    if (uiBlank == std::string::npos)
        return std::nullopt;
    return std::pair(strName.substr(0, uiBlank), ReadNumber(strName, uiBlank + 1));
}
} // namespace

void CTakenNames::Add(const std::string& strName)
{
    ++m_mapCounts[strName];
    if (const auto split = SplitAtLastBlank(strName))
        ++m_mapNumbers[split->first][split->second];
}

void CTakenNames::Remove(const std::string& strName)
{
    if (const auto it = m_mapCounts.find(strName); it != m_mapCounts.end() && --it->second == 0)
        m_mapCounts.erase(it);
    const auto split = SplitAtLastBlank(strName);
    const auto itBase = split ? m_mapNumbers.find(split->first) : m_mapNumbers.end();
    if (itBase == m_mapNumbers.end())
        return;
    if (const auto it = itBase->second.find(split->second); it != itBase->second.end() && --it->second == 0)
        itBase->second.erase(it);
    if (itBase->second.empty())
        m_mapNumbers.erase(itBase);
}

bool CTakenNames::IsTaken(const std::string& strName, const std::string* pLeftOut) const
{
    const auto it = m_mapCounts.find(strName);
    return it != m_mapCounts.end() && it->second > (pLeftOut && *pLeftOut == strName ? 1 : 0);
}

std::string CTakenNames::MakeUnique(const std::string& strName, const std::string* pLeftOut) const
{
    if (!IsTaken(strName, pLeftOut))
        return strName;

    const std::string strBase = strName.substr(0, strName.rfind(' '));
    const auto leftOut = pLeftOut ? SplitAtLastBlank(*pLeftOut) : std::nullopt;
    uint32_t uiHighest = 1;
    if (const auto itBase = m_mapNumbers.find(strBase); itBase != m_mapNumbers.end())
    {
        for (auto it = itBase->second.rbegin(); it != itBase->second.rend(); ++it)
        {
            const bool bOnlyTheLeftOut =
                it->second == 1 && leftOut && leftOut->first == strBase && leftOut->second == it->first;
            if (!bOnlyTheLeftOut)
            {
                uiHighest = std::max(uiHighest, it->first);
                break;
            }
        }
    }
    for (uint64_t uiNumber = uint64_t{uiHighest} + 1;; ++uiNumber)
    {
        std::string strCandidate = strBase + ' ' + std::to_string(uiNumber);
        if (!IsTaken(strCandidate, pLeftOut))
            return strCandidate;
    }
}
