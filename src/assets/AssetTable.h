#pragma once

#include "assets/AssetIds.h"
#include "assets/AssetNames.h"
#include "framework/SearchSteps.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

    // Renames the record that has the ID, or else appends the given one; returns the index. A caller that adds many
    // records can keep the table's names, made from its list and changed only by these adds, which spares going
    // through all of them for each: the names that result are the same.
    int Add(std::string strName, int nId, TRecord record = {}, CAssetNames* pNames = nullptr)
    {
        if (pNames && (!pNames->IsExact() || pNames->Size() != m_vRecords.size()))
            pNames = nullptr;
        if (nId == c_nNewAssetId)
            nId = TakeFreeId();

        const TRecord* pSameId = FindCurrent(nId);
        const int nIndex =
            pSameId ? static_cast<int>(pSameId - m_vRecords.data()) : static_cast<int>(m_vRecords.size());
        if (pSameId && pSameId->Name == strName)
            return nIndex;

        CountSearchSteps(pNames ? 1 : m_vRecords.size());
        if (pNames ? pNames->Contains(strName)
                   : std::ranges::find(m_vRecords, strName, &TRecord::Name) != m_vRecords.end())
            strName = pNames ? pNames->MakeUnique(strName) : MakeUniqueName(strName, List());
        if (pNames)
            pNames->Name(static_cast<size_t>(nIndex), strName);
        if (!pSameId)
        {
            m_vRecords.push_back(std::move(record));
            m_mIndices[nId] = m_vRecords.size() - 1;
            m_uiIndexed = m_vRecords.size();
        }
        m_vRecords[nIndex].Name = std::move(strName);
        m_vRecords[nIndex].ID = nId;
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
        CountSearchSteps(m_vRecords.size());
        m_mIndices.clear();
        for (size_t i = 0; i < m_vRecords.size(); ++i)
            m_mIndices[m_vRecords[i].ID] = i;
        m_uiIndexed = m_vRecords.size();
    }

private:
    // Find, with the look-up mended first where records were added or moved by hand without a rebuild.
    const TRecord* FindCurrent(int nId)
    {
        if (m_uiIndexed == m_vRecords.size())
        {
            const TRecord* pRecord = Find(nId);
            if (!pRecord || pRecord->ID == nId)
                return pRecord;
        }
        RebuildIdMap();
        return Find(nId);
    }

    // All libraries of the process share the counter, so assets pasted from one into another rarely clash. The IDs in
    // use are looked up, not searched for: a template may bring thousands of records that each take a new one.
    int TakeFreeId()
    {
        static int s_nNextId = 1;
        if (m_uiIndexed != m_vRecords.size())
            RebuildIdMap();
        while (CountSearchSteps(), m_mIndices.contains(s_nNextId))
            ++s_nNextId;
        return s_nNextId++;
    }

    std::vector<TRecord> m_vRecords;
    std::map<int, size_t> m_mIndices;
    size_t m_uiIndexed = 0; // the number of records when the look-up was last brought up to date
};
