// What one compute may build. Counts multiply down the generators and across segments, so a document whose every
// property lies within its range can still ask for more than any machine holds. Past the budget, parents are left
// without their children and skins without their geometry, and the compute tells the user once it ends.
#pragma once

#include <atomic>
#include <cstdint>

class CComputeBudget
{
public:
    // Each is some twenty times what the largest trees that artists make need. A node takes about 16 kB before its
    // geometry and a vertex about 400 bytes with its levels of detail and batches: together some three gigabytes.
    static constexpr int64_t c_nMostNodes = 100000;
    static constexpr int64_t c_nMostVertices = 4000000;

    // Outside a compute nothing is counted and every claim succeeds.
    void Begin()
    {
        m_nNodes = 0;
        m_nVertices = 0;
        m_bExceeded = false;
        m_bCounting = true;
    }
    void End() { m_bCounting = false; }

    // Workers claim what they are about to build; false past the budget, and from then on until the compute ends.
    bool ClaimNodes(int64_t nCount) { return Claim(m_nNodes, nCount, c_nMostNodes); }
    bool ClaimVertices(int64_t nCount) { return Claim(m_nVertices, nCount, c_nMostVertices); }
    // For a request that is too large to claim piece by piece.
    void Exceed()
    {
        if (m_bCounting)
            m_bExceeded.store(true, std::memory_order_relaxed);
    }

    bool StopsBuilding() const { return m_bCounting && WasExceeded(); }
    // Of the compute that runs, or else of the last one.
    bool WasExceeded() const { return m_bExceeded.load(std::memory_order_relaxed); }

private:
    bool Claim(std::atomic<int64_t>& nClaimed, int64_t nCount, int64_t nMost)
    {
        if (!m_bCounting)
            return true;
        if (!WasExceeded() && nClaimed.fetch_add(nCount, std::memory_order_relaxed) + nCount <= nMost)
            return true;
        Exceed();
        return false;
    }

    std::atomic<int64_t> m_nNodes = 0;
    std::atomic<int64_t> m_nVertices = 0;
    std::atomic<bool> m_bExceeded = false;
    bool m_bCounting = false; // set and cleared on the main thread, outside the workers' part of the compute
};
