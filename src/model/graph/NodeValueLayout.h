// Where the nodes of one generator keep their property values.
//
// Most values are the same for every node of a generator: nothing that a node draws or where it sits changes them.
// The generator keeps those once, here, and a node holds a slot only for each of the others. A node that the user
// edits, and the root, hold a slot for every record instead and need no layout.
#pragma once

#include "framework/properties/OffsetProperty.h"

#include <cstdint>
#include <vector>

class CNodeValueLayout
{
public:
    static constexpr int c_nShared = -1;

    // Every record shared, at the value of a default COffsetProperty: what a node holds before its generator sets it.
    explicit CNodeValueLayout(size_t uiRecords) : m_vRecords(uiRecords) {}

    size_t GetRecordCount() const { return m_vRecords.size(); }
    // The node's slot for the record, or c_nShared.
    int GetSlot(size_t uiRecord) const { return m_vRecords[uiRecord].m_nSlot; }
    int GetSlotCount() const { return m_nSlots; }
    const COffsetProperty& GetSharedValue(size_t uiRecord) const { return m_vRecords[uiRecord].m_cValue; }

    // The generator's side. A shared record keeps the draws that evaluating it takes from the node's stream, so that
    // the records after it draw what they would draw otherwise.
    void AddSlot(size_t uiRecord) { m_vRecords[uiRecord].m_nSlot = m_nSlots++; }
    COffsetProperty& GetSharedValue(size_t uiRecord) { return m_vRecords[uiRecord].m_cValue; }
    int GetSharedDraws(size_t uiRecord) const { return m_vRecords[uiRecord].m_nDraws; }
    void SetSharedDraws(size_t uiRecord, int nDraws) { m_vRecords[uiRecord].m_nDraws = static_cast<uint8_t>(nDraws); }

    bool HasSameSlots(const CNodeValueLayout& other) const
    {
        if (other.m_vRecords.size() != m_vRecords.size())
            return false;
        for (size_t i = 0; i < m_vRecords.size(); ++i)
        {
            if (m_vRecords[i].m_nSlot != other.m_vRecords[i].m_nSlot)
                return false;
        }
        return true;
    }

private:
    struct SRecord
    {
        COffsetProperty m_cValue;
        int16_t m_nSlot = c_nShared;
        uint8_t m_nDraws = 0;
    };

    std::vector<SRecord> m_vRecords;
    int m_nSlots = 0;
};
