#pragma once

#include "assets/AssetIds.h"
#include "framework/properties/AssetListEntry.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A name like the requested one that no entry has: "Bark" becomes "Bark 1", "Bark 2" and so on.
std::string MakeUniqueName(const std::string& strName, const std::vector<SAssetListEntry>& vEntries);

// The records of one kind of asset in display order, with their look-up by ID.
template <class TRecord>
class CAssetTable
{
public:
    std::vector<TRecord>& Records() { return m_vRecords; }
    const std::vector<TRecord>& Records() const { return m_vRecords; }

    const TRecord* Find(int nId) const
    {
        const auto it = m_mIndices.find(nId);
        return it != m_mIndices.end() && it->second < m_vRecords.size() ? &m_vRecords[it->second] : nullptr;
    }

    TRecord* Find(int nId) { return const_cast<TRecord*>(std::as_const(*this).Find(nId)); }

    // Renames the record that has the ID, or else appends the given one; returns the index.
    int Add(std::string strName, int nId, TRecord record = {})
    {
        if (nId == c_nNewAssetId)
            nId = TakeFreeId();

        const auto itSameId = std::ranges::find(m_vRecords, nId, &TRecord::ID);
        const int nIndex = static_cast<int>(itSameId - m_vRecords.begin());
        if (itSameId != m_vRecords.end() && itSameId->Name == strName)
            return nIndex;

        if (std::ranges::find(m_vRecords, strName, &TRecord::Name) != m_vRecords.end())
            strName = MakeUniqueName(strName, List());
        if (itSameId == m_vRecords.end())
            m_vRecords.push_back(std::move(record));
        m_vRecords[nIndex].Name = std::move(strName);
        m_vRecords[nIndex].ID = nId;
        RebuildIdMap();
        return nIndex;
    }

    void Remove(size_t uiIndex)
    {
        if (uiIndex >= m_vRecords.size())
            return;
        m_vRecords.erase(m_vRecords.begin() + uiIndex);
        RebuildIdMap();
    }

    void KeepOnly(const std::set<int>& setIds)
    {
        std::erase_if(m_vRecords, [&](const TRecord& record) { return !setIds.contains(record.ID); });
        RebuildIdMap();
    }

    std::vector<SAssetListEntry> List() const
    {
        std::vector<SAssetListEntry> vEntries;
        for (const TRecord& record : m_vRecords)
            vEntries.push_back({record.Name, record.ID});
        return vEntries;
    }

    void RebuildIdMap()
    {
        m_mIndices.clear();
        for (size_t i = 0; i < m_vRecords.size(); ++i)
            m_mIndices[m_vRecords[i].ID] = i;
    }

private:
    // All libraries of the process share the counter, so assets pasted from one into another rarely clash.
    int TakeFreeId() const
    {
        static int s_nNextId = 1;
        while (std::ranges::find(m_vRecords, s_nNextId, &TRecord::ID) != m_vRecords.end())
            ++s_nNextId;
        return s_nNextId++;
    }

    std::vector<TRecord> m_vRecords;
    std::map<int, size_t> m_mIndices;
};
