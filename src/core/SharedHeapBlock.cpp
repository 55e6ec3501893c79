/*
 * Hands out temporary buffers from a fixed pool guarded by one mutex. GetTmpBuffer picks a free
 * entry and has Lock grow it if needed; Unlock frees the entry by index but leaves its memory for
 * the next request. A holder that has only the pointer can get the index from FindTmpBufferIndex.
 */
#include "core/SharedHeapBlock.h"

#include "core/ErrorHandler.h"
#include "core/Memory.h"

#include <array>
#include <mutex>

namespace Quercoria
{
namespace
{

std::array<CSharedHeapBlock, c_nTmpBufferCount> g_aPool;
std::mutex g_poolLock;

template <class TPredicate>
int FindEntry(TPredicate predicate)
{
    const auto it = std::ranges::find_if(g_aPool, predicate);
    return it == g_aPool.end() ? -1 : int(it - g_aPool.begin());
}

} // namespace

void* CSharedHeapBlock::Lock(size_t uiBytes, const char* pLabel)
{
    if (m_bLocked)
    {
        ReportError("CSharedHeapBlock::Lock(), overlapping tmp buffer requests; likely CCore::UnlockTmpBuffer was not "
                    "called");
        return nullptr;
    }

    if (!m_pBuffer || m_uiCapacity < uiBytes)
    {
        // The old contents are not carried over. If the allocation fails, the capacity drops to 0
        // and the entry stays unlocked, so a later request can try again.
        Free(m_pBuffer);
        m_pBuffer = Allocate(uiBytes, "CSharedHeapBlock::Lock", EAllocationKind::Temporary);
        m_uiCapacity = m_pBuffer ? uiBytes : 0;
        if (!m_pBuffer)
            return nullptr;
    }

    m_bLocked = true;
    m_strLabel = pLabel;
    return m_pBuffer;
}

bool CSharedHeapBlock::Unlock(int nIndex)
{
    const std::scoped_lock lock(g_poolLock);
    if (nIndex < 0 || nIndex >= c_nTmpBufferCount || !g_aPool[nIndex].m_bLocked)
    {
        ReportError("CSharedHeapBlock::Unlock() called when buffer was not locked");
        return false;
    }

    g_aPool[nIndex].m_bLocked = false;
    g_aPool[nIndex].m_strLabel = "";
    return true;
}

void* GetTmpBuffer(size_t uiBytes, const char* pLabel, int& nIndex)
{
    const std::scoped_lock lock(g_poolLock);
    // An entry that is already large enough wins: for 500 bytes, a free one of 800 is taken before
    // a free one of 200.
    nIndex = FindEntry([=](const auto& entry) { return !entry.IsLocked() && entry.GetCapacity() >= uiBytes; });
    if (nIndex < 0)
        nIndex = FindEntry([](const auto& entry) { return !entry.IsLocked(); });
    return nIndex < 0 ? nullptr : g_aPool[nIndex].Lock(uiBytes, pLabel);
}

int FindTmpBufferIndex(const void* pBuffer)
{
    const std::scoped_lock lock(g_poolLock);
    // Null would otherwise match an entry that has no buffer yet.
    return pBuffer ? FindEntry([=](const auto& entry) { return entry.GetBuffer() == pBuffer; }) : -1;
}

} // namespace Quercoria
