/*
 * Numbers a name that clashes with one in a list: it scans the entries for the highest number in
 * use after the same base, then counts up until the result is free.
 */
#include "assets/AssetTable.h"

#include "framework/text/Text.h"

std::string MakeUniqueName(const std::string& strName, const std::vector<SAssetListEntry>& vEntries)
{
    // The last word gives way to the number, whatever it is.
    const std::string strBase = strName.substr(0, strName.rfind(' '));

    int64_t nHighest = -1;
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
    // The entry equal to strName only adds one, its own number unread, so the count can land on
    // it: with "Leaf 2" and "Leaf 1" listed, "Leaf 2" is tried, found taken, and "Leaf 3" results.
    do
        strUnique = FormatString("%s %d", strBase, ++nHighest);
    while (std::ranges::find(vEntries, strUnique, &SAssetListEntry::m_strName) != vEntries.end());
    return strUnique;
}
