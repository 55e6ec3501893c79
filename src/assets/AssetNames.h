// The names of one kind of asset, looked up by name and by base, so that a name is made unique without going through
// every record: a document may hold thousands of assets under one name.
#pragma once

#include "framework/properties/AssetListEntry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// A name like the requested one that no entry has: "Bark" becomes "Bark 1", "Bark 2" and so on. The number is one
// above the highest that a name of the same base carries, counted in the entries' order: the requested name itself
// counts one up from the numbers before it.
std::string MakeUniqueName(const std::string& strName, const std::vector<SAssetListEntry>& vEntries);

// The names of a table's records by their place in it. It gives what MakeUniqueName gives for the same records, as
// long as no two records share a name; it says when they do.
class CAssetNames
{
public:
    CAssetNames() = default;
    explicit CAssetNames(const std::vector<SAssetListEntry>& vEntries);

    // False once two records have had the same name.
    bool IsExact() const { return m_bExact; }
    // The number of records it knows of.
    size_t Size() const { return m_vNames.size(); }
    bool Contains(const std::string& strName) const { return m_mapPlaces.contains(strName); }
    std::string MakeUnique(const std::string& strName);
    // The record at the place, one past the last for a new one, takes the name.
    void Name(size_t uiPlace, const std::string& strName);

private:
    // The records whose name is the base, a blank and at least one more character, by the number that follows.
    struct SBase
    {
        std::map<int, std::set<size_t>> m_mapPlacesByNumber;
        // The numbered names from the first up to the last but one were found taken, and none of the base has been
        // given up since: a long run of them is gone through once, not once for each name made unique.
        int64_t m_nTakenFrom = 0;
        int64_t m_nTakenTo = 0;
    };

    void Forget(size_t uiPlace, const std::string& strName);

    std::unordered_map<std::string, size_t> m_mapPlaces;
    std::unordered_map<std::string, SBase> m_mapBases;
    std::vector<std::string> m_vNames; // by place
    bool m_bExact = true;
};
