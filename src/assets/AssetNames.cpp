/*
 * Finds free names by raising the number after a name's last blank. MakeUniqueName scans a list,
 * while CAssetNames answers from maps by name and by base that Name and Forget keep in step with
 * the records. Both must count alike, so a change to one rule needs the same change in the other.
 */
#include "assets/AssetNames.h"

#include "framework/SearchSteps.h"
#include "framework/text/Text.h"

#include <algorithm>
#include <optional>

namespace
{
// The base and the number of a name that is a base, a blank and at least one more character.
std::optional<std::pair<std::string, int>> SplitNumbered(const std::string& strName)
{
    const size_t uiBlank = strName.rfind(' ');
    if (uiBlank == std::string::npos || uiBlank + 1 == strName.size())
        return std::nullopt;
    return std::pair(strName.substr(0, uiBlank), ParseInt(std::string_view(strName).substr(uiBlank + 1)));
}
} // namespace

std::string MakeUniqueName(const std::string& strName, const std::vector<SAssetListEntry>& vEntries)
{
    // The last word gives way to the number, whatever it is.
    const std::string strBase = strName.substr(0, strName.rfind(' '));

    // Starting at -1 makes the first exact match count as 0, so a lone "Bark" leads to "Bark 1". A
    // request for "Bark" beside just "Bark 3" gives "Bark 4", although "Bark" itself is free.
    int64_t nHighest = -1;
    CountSearchSteps(vEntries.size());
    for (const SAssetListEntry& entry : vEntries)
    {
        const std::string_view strOther = entry.m_strName;
        const size_t uiBlank = strOther.rfind(' ');
        if (strOther == strName)
            ++nHighest;
        else if (uiBlank == strBase.size() && strOther.starts_with(strBase) && uiBlank + 1 < strOther.size())
            nHighest = std::max<int64_t>(nHighest, ParseInt(strOther.substr(uiBlank + 1)));
    }
    if (nHighest < 0)
        return strName;

    std::string strUnique;
    do
    {
        strUnique = FormatString("%s %d", strBase, ++nHighest);
        CountSearchSteps(vEntries.size());
    } while (std::ranges::find(vEntries, strUnique, &SAssetListEntry::m_strName) != vEntries.end());
    return strUnique;
}

CAssetNames::CAssetNames(const std::vector<SAssetListEntry>& vEntries)
{
    for (size_t i = 0; i < vEntries.size(); ++i)
        Name(i, vEntries[i].m_strName);
}

// With names all different, the requested one stands at most once. The numbers before it and the highest after it
// decide, so what counts is the highest number of the base and whether a record before the requested one has it.
std::string CAssetNames::MakeUnique(const std::string& strName)
{
    const std::string strBase = strName.substr(0, strName.rfind(' '));
    const auto itSelf = m_mapPlaces.find(strName);
    const bool bTaken = itSelf != m_mapPlaces.end();
    SBase& base = m_mapBases[strBase];

    std::optional<std::pair<int, size_t>> highest; // the number, and the first place that has it
    // Walks down from the highest number, passing over the requested record itself. Places in a
    // set ascend, so the first one accepted is the earliest with that number.
    for (auto it = base.m_mapPlacesByNumber.rbegin(); it != base.m_mapPlacesByNumber.rend() && !highest; ++it)
    {
        for (const size_t uiPlace : it->second)
        {
            CountSearchSteps();
            if (!bTaken || uiPlace != itSelf->second)
            {
                highest = {it->first, uiPlace};
                break;
            }
        }
    }

    int64_t nNumber = 0;
    if (!bTaken)
    {
        nNumber = highest ? std::max(-1, highest->first) : -1;
        if (nNumber < 0)
            return strName;
    }
    else if (highest && highest->first >= 0)
        nNumber = int64_t{highest->first} + (highest->second < itSelf->second ? 1 : 0);

    const int64_t nFirst = nNumber + 1;
    // A start inside the known run skips to its end. The start is at least 1, so the initial 0 to
    // 0 never matches.
    const bool bInRun = base.m_nTakenFrom <= nFirst && nFirst <= base.m_nTakenTo;
    int64_t nCandidate = bInRun ? std::max(nFirst, base.m_nTakenTo) : nFirst;
    std::string strUnique;
    while (CountSearchSteps(), Contains(strUnique = strBase + ' ' + std::to_string(nCandidate)))
        ++nCandidate;
    base.m_nTakenFrom = bInRun ? base.m_nTakenFrom : nFirst;
    base.m_nTakenTo = nCandidate;
    return strUnique;
}

void CAssetNames::Name(size_t uiPlace, const std::string& strName)
{
    if (uiPlace > m_vNames.size())
    {
        m_bExact = false;
        return;
    }
    // The old name has to leave the maps before it is overwritten, since Forget finds its entries
    // by that name.
    if (uiPlace == m_vNames.size())
        m_vNames.emplace_back();
    else
        Forget(uiPlace, m_vNames[uiPlace]);

    m_vNames[uiPlace] = strName;
    // A duplicate leaves the first record's place in the map.
    if (!m_mapPlaces.emplace(strName, uiPlace).second)
        m_bExact = false;
    if (const auto numbered = SplitNumbered(strName))
        m_mapBases[numbered->first].m_mapPlacesByNumber[numbered->second].insert(uiPlace);
}

void CAssetNames::Forget(size_t uiPlace, const std::string& strName)
{
    // With duplicates the entry may belong to another record, which must keep it.
    if (const auto it = m_mapPlaces.find(strName); it != m_mapPlaces.end() && it->second == uiPlace)
        m_mapPlaces.erase(it);
    const auto numbered = SplitNumbered(strName);
    if (!numbered)
        return;
    SBase& base = m_mapBases[numbered->first];
    if (const auto it = base.m_mapPlacesByNumber.find(numbered->second); it != base.m_mapPlacesByNumber.end())
    {
        it->second.erase(uiPlace);
        if (it->second.empty())
            base.m_mapPlacesByNumber.erase(it);
    }
    // The name given up may lie inside the run, so the run is no longer known to be taken.
    base.m_nTakenFrom = base.m_nTakenTo = 0;
}
