/*
 * Finds free names by putting a rising number behind a base. MakeUniqueName and MakeFirstFreeName
 * scan a vector for each try, while CTakenNames counts whole names and, for each base, the numbers
 * behind it, so that look-ups replace the scans. Both tables count copies, so each Add needs its
 * own Remove. MakeUnique also notes in the base's record which run of numbers it found taken, and
 * Remove shortens that run when a name in it becomes free.
 */
#include "model/UniqueNames.h"

#include "framework/SearchSteps.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace
{
bool IsTaken(const std::string& strName, const std::vector<std::string>& vTaken)
{
    CountSearchSteps(vTaken.size());
    return std::ranges::find(vTaken, strName) != vTaken.end();
}

// 0 when the text from there on does not begin with a number that fits.
uint32_t ReadNumber(const std::string& strText, size_t uiStart)
{
    uint32_t uiNumber = 0;
    // A failed conversion leaves the 0 from above in place. Reading stops at the first other
    // character, so "7b" gives 7.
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

    // For a name without a blank rfind gives npos and substr keeps it whole, so "Curl" and "Curl
    // 7" share the base "Curl".
    const std::string strBase = strName.substr(0, strName.rfind(' '));
    // Starting at 1 makes 2 the lowest number given: a taken "Curl" becomes "Curl 2".
    uint32_t uiHighest = 1;
    CountSearchSteps(vTaken.size());
    for (const std::string& strOther : vTaken)
    {
        // The last blank must stand right behind the base, so "Curl big 9" does not count for
        // "Curl".
        if (strOther.rfind(' ') == strBase.size() && strOther.starts_with(strBase))
            uiHighest = std::max(uiHighest, ReadNumber(strOther, strBase.size() + 1));
    }
    // The sum is made in 64 bits, since 4294967295 plus 1 would wrap to 0. The result may still be
    // taken, because "Curl 4294967296" does not fit and was read as 0.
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

// The number n of a name that is the base, a blank and n as MakeUniqueName writes it.
std::optional<uint64_t> CandidateNumber(const std::string& strName, const std::string& strBase)
{
    if (strName.size() <= strBase.size() + 1 || !strName.starts_with(strBase) || strName[strBase.size()] != ' ')
        return std::nullopt;
    const std::string_view strDigits = std::string_view(strName).substr(strBase.size() + 1);
    uint64_t uiNumber = 0;
    const auto [pEnd, error] = std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), uiNumber);
    // Only the spelling that to_string gives counts. "Curl 07" is not number 7, and removing it
    // must not cut a run.
    if (error != std::errc() || pEnd != strDigits.data() + strDigits.size() || std::to_string(uiNumber) != strDigits)
        return std::nullopt;
    return uiNumber;
}
} // namespace

void CTakenNames::Add(const std::string& strName)
{
    ++m_mapCounts[strName];
    if (const auto split = SplitAtLastBlank(strName))
        ++m_mapBases[split->first].m_mapNumbers[split->second];
}

void CTakenNames::Remove(const std::string& strName)
{
    const auto split = SplitAtLastBlank(strName);
    const auto itBase = split ? m_mapBases.find(split->first) : m_mapBases.end();
    if (const auto it = m_mapCounts.find(strName); it != m_mapCounts.end() && --it->second == 0)
    {
        m_mapCounts.erase(it);
        // A run of taken names ends before the one that is free now.
        const auto number = itBase == m_mapBases.end() ? std::nullopt : CandidateNumber(strName, itBase->first);
        if (number)
        {
            SRun& run = itBase->second.m_sRun;
            // In a run from 2 to 6 the numbers 2 to 5 are taken. Removing "Curl 4" leaves a run
            // from 2 to 4.
            if (run.m_uiFrom <= *number && *number < run.m_uiTo)
                run.m_uiTo = *number;
        }
    }
    if (itBase == m_mapBases.end())
        return;
    std::map<uint32_t, int>& mapNumbers = itBase->second.m_mapNumbers;
    if (const auto it = mapNumbers.find(split->second); it != mapNumbers.end() && --it->second == 0)
        mapNumbers.erase(it);
    // MakeUnique takes a missing base to mean that no numbered name of it is held, so an empty
    // record must go.
    if (mapNumbers.empty())
        m_mapBases.erase(itBase);
}

bool CTakenNames::IsTaken(const std::string& strName, const std::string* pLeftOut) const
{
    CountSearchSteps();
    const auto it = m_mapCounts.find(strName);
    // Leaving a name out forgives one copy of it. A name held twice is still taken.
    return it != m_mapCounts.end() && it->second > (pLeftOut && *pLeftOut == strName ? 1 : 0);
}

std::string CTakenNames::MakeUnique(const std::string& strName, const std::string* pLeftOut) const
{
    if (!IsTaken(strName, pLeftOut))
        return strName;

    const std::string strBase = strName.substr(0, strName.rfind(' '));
    const auto itBase = m_mapBases.find(strBase);
    // Without a numbered name of the base, the first number above 1 is free.
    if (itBase == m_mapBases.end())
        return strBase + " 2";
    const SBase& base = itBase->second;

    const auto leftOut = pLeftOut ? SplitAtLastBlank(*pLeftOut) : std::nullopt;
    uint32_t uiHighest = 1;
    // Goes from the highest number down. At most one entry can be the left-out one, so the second
    // step ends the loop at the latest.
    for (auto it = base.m_mapNumbers.rbegin(); it != base.m_mapNumbers.rend(); ++it)
    {
        CountSearchSteps();
        const bool bOnlyTheLeftOut =
            it->second == 1 && leftOut && leftOut->first == strBase && leftOut->second == it->first;
        if (!bOnlyTheLeftOut)
        {
            uiHighest = std::max(uiHighest, it->first);
            break;
        }
    }
    const uint64_t uiFirst = uint64_t{uiHighest} + 1;
    SRun& run = base.m_sRun;
    uint64_t uiNumber = uiFirst;
    // A run from 2 to 6 also serves a first number of 4, since 4 and 5 are known to be taken. A
    // new record's run from 0 to 0 never passes.
    if (run.m_uiFrom <= uiFirst && uiFirst < run.m_uiTo)
    {
        // All up to the run's end are taken, unless the left-out name is one of them and frees it.
        const auto leftOut = pLeftOut ? CandidateNumber(*pLeftOut, strBase) : std::nullopt;
        if (leftOut && uiFirst <= *leftOut && *leftOut < run.m_uiTo && !IsTaken(*pLeftOut, pLeftOut))
            return *pLeftOut;
        uiNumber = run.m_uiTo;
    }
    else
        run.m_uiFrom = uiFirst;
    for (;; ++uiNumber)
    {
        std::string strCandidate = strBase + ' ' + std::to_string(uiNumber);
        if (!IsTaken(strCandidate, pLeftOut))
        {
            // The end is the free number itself. Until the caller adds the name, the same call
            // gives it again.
            run.m_uiTo = uiNumber;
            return strCandidate;
        }
    }
}
