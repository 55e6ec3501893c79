/*
 * Merges spheres two at a time, the cheapest pair first, until the wanted number is left.
 * MergeSpheres gives each sphere an entry with its cheapest later partner, then alternates between
 * FindCheapestEntry and MergeWithPartner. Entries stay in ascending order of id, so a pair is held
 * only by its first sphere, and a partner can be found by binary search after others were erased.
 */
#include "model/operations/SphereMerging.h"

#include <algorithm>
#include <span>

namespace
{
// A sphere with its cheapest partner among those after it. When that partner changes or goes, the cost remains a lower
// bound, and the search is put off until that bound is the lowest of all.
struct SEntry
{
    SLeafSphere m_sSphere;
    size_t m_uiId = 0; // ascending along the list
    size_t m_uiPartnerId = 0;
    // A merged sphere starts again from these defaults: the low bound puts it first in line for a
    // search, unless it is the last entry.
    float m_fCost = -FLT_MAX;
    bool m_bExact = false;
};

// The entry is not the last.
void FindPartner(std::span<SEntry> entries, size_t uiEntry)
{
    SEntry& entry = entries[uiEntry];
    entry.m_uiPartnerId = entries[uiEntry + 1].m_uiId;
    entry.m_fCost = FLT_MAX;
    entry.m_bExact = true;
    for (const SEntry& other : entries.subspan(uiEntry + 1))
    {
        if (const float fCost = GetMergeCost(entry.m_sSphere, other.m_sSphere); fCost < entry.m_fCost)
        {
            entry.m_fCost = fCost;
            entry.m_uiPartnerId = other.m_uiId;
        }
    }
}

size_t FindCheapestEntry(std::span<SEntry> entries)
{
    for (;;)
    {
        const auto paired = entries.first(entries.size() - 1);
        const size_t uiEntry = std::ranges::min_element(paired, {}, &SEntry::m_fCost) - paired.begin();
        if (entries[uiEntry].m_bExact)
            return uiEntry;
        FindPartner(entries, uiEntry);
    }
}

void MergeWithPartner(std::vector<SEntry>& vEntries, size_t uiEntry)
{
    SEntry& merged = vEntries[uiEntry];
    const size_t uiGoneId = merged.m_uiPartnerId;
    const auto itGone = std::ranges::lower_bound(vEntries, uiGoneId, {}, &SEntry::m_uiId);
    merged = {MergeTwoSpheres(merged.m_sSphere, itGone->m_sSphere), merged.m_uiId};

    // Entries past the erased one look only further on, so neither sphere can be their partner.
    for (SEntry& entry : std::span(vEntries.begin(), itGone))
    {
        if (entry.m_uiPartnerId == uiGoneId || entry.m_uiPartnerId == merged.m_uiId)
            entry.m_bExact = false;
        if (entry.m_uiId >= merged.m_uiId)
            continue;

        const float fCost = GetMergeCost(entry.m_sSphere, merged.m_sSphere);
        // The old cost bounds the other partners from below, so a lower one is exact at once. On a
        // tie a new search decides, since the earliest partner must win.
        if (fCost < entry.m_fCost)
            entry = {entry.m_sSphere, entry.m_uiId, merged.m_uiId, fCost, true};
        else if (fCost == entry.m_fCost)
            entry.m_bExact = false;
    }
    vEntries.erase(itGone);
}
} // namespace

// Centres 0 and 10 on an axis with radii 1 and 3 give centre (0 + 10 + 2) / 2 = 6 and radius (1 +
// 3 + 10) / 2 = 7, which spans -1 to 13.
SLeafSphere MergeTwoSpheres(const SLeafSphere& first, const SLeafSphere& second)
{
    RylVector3 vecDirection = second.m_vecCentre - first.m_vecCentre;
    const float fDistance = vecDirection.Normalize();
    return {(first.m_vecCentre + second.m_vecCentre + vecDirection * (second.m_fRadius - first.m_fRadius)) * 0.5f,
            (first.m_fRadius + second.m_fRadius + fDistance) * 0.5f};
}

std::vector<SLeafSphere> MergeSpheres(const std::vector<SLeafSphere>& vSpheres, size_t uiCount)
{
    // With at least one sphere to keep, the loop below runs only while two or more entries remain,
    // so there is a pair to merge.
    uiCount = std::max<size_t>(uiCount, 1);
    if (vSpheres.size() <= uiCount)
        return vSpheres;

    std::vector<SEntry> vEntries;
    for (const SLeafSphere& sphere : vSpheres)
        vEntries.push_back({sphere, vEntries.size()});
    for (size_t i = 0; i + 1 < vEntries.size(); ++i)
        FindPartner(vEntries, i);

    while (vEntries.size() > uiCount)
        MergeWithPartner(vEntries, FindCheapestEntry(vEntries));

    std::vector<SLeafSphere> vMerged;
    std::ranges::transform(vEntries, std::back_inserter(vMerged), &SEntry::m_sSphere);
    return vMerged;
}
