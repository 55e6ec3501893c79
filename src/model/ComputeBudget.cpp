#include "model/ComputeBudget.h"

#include "framework/app/Memory.h"
#include "geometry/Skin.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int64_t c_nShareBytes = int64_t(1) << 20;

// What this thread has set aside of one compute's budget and not yet claimed.
struct SShare
{
    uint64_t m_uiRun = 0;
    int64_t m_nBytes = 0;
    int64_t m_nMeshBytes = 0; // claimed for meshes and not yet passed on
};
thread_local SShare t_sShare;
} // namespace

CComputeBudget::CComputeBudget() : m_nMostBytes(GetMemoryBudgetBytes()) {}

bool CComputeBudget::ClaimMeshVertices(int64_t nCount, const std::string& strMesh)
{
    const bool bClaimed = Claim(nCount * c_nVertexBytes);
    if (!m_bCounting)
        return bClaimed;
    SShare& share = t_sShare;
    if (share.m_uiRun != m_uiRun)
        share = {.m_uiRun = m_uiRun};
    // Passed on a share at a time, or at once when the budget has run out, which is when the count is asked for.
    share.m_nMeshBytes += nCount * c_nVertexBytes;
    if (share.m_nMeshBytes >= c_nShareBytes || !bClaimed)
        m_nMeshBytes.fetch_add(std::exchange(share.m_nMeshBytes, 0), std::memory_order_relaxed);
    if (nCount > m_nLargestMeshVertices.load(std::memory_order_relaxed))
    {
        const std::lock_guard lock(m_largestMeshMutex);
        if (nCount > m_nLargestMeshVertices.load(std::memory_order_relaxed))
        {
            m_strLargestMesh = strMesh;
            m_nLargestMeshVertices.store(nCount, std::memory_order_relaxed);
        }
    }
    return bClaimed;
}

bool CComputeBudget::MeshesTookMost() const
{
    return WasExceeded() && 2 * m_nMeshBytes.load(std::memory_order_relaxed) > m_nMostBytes;
}

bool CComputeBudget::ClaimCounted(int64_t nBytes)
{
    SShare& share = t_sShare;
    if (share.m_uiRun != m_uiRun)
        share = {.m_uiRun = m_uiRun};
    if (nBytes <= share.m_nBytes)
    {
        share.m_nBytes -= nBytes;
        return true;
    }

    const int64_t nNeeded = nBytes - share.m_nBytes;
    const int64_t nTaken = std::max(nNeeded, c_nShareBytes);
    if (m_nBytes.fetch_add(nTaken, std::memory_order_relaxed) + nTaken <= m_nMostBytes)
    {
        share.m_nBytes += nTaken - nBytes;
        return true;
    }
    // Near the end of the budget, no more than is needed.
    m_nBytes.fetch_sub(nTaken, std::memory_order_relaxed);
    if (nTaken > nNeeded && m_nBytes.fetch_add(nNeeded, std::memory_order_relaxed) + nNeeded <= m_nMostBytes)
    {
        share.m_nBytes = 0;
        return true;
    }
    Exceed();
    return false;
}

bool CComputeBudget::KeepWithinReach(CSkin& skin)
{
    if (skin.KeepOnlyIfFinite())
        return true;
    NoteOutOfReach();
    return false;
}
