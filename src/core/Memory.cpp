/*
 * Hands out heap blocks with their element count stored just in front, and keeps running totals.
 * AllocateBlock writes the count and returns the address after it; FreeBlock steps back to read it
 * and must be given the same element size, or the total drifts. An installed allocator replaces
 * malloc and free, and must not change while blocks are in use, since the one current at release
 * gets them.
 */
#include "core/Memory.h"

#include <atomic>
#include <cstdlib>
#include <limits>

namespace Quercoria
{
namespace
{

// Atomic because compute workers grow arrays at the same time.
std::atomic<uint64_t> g_uiBytesInUse;
std::atomic<uint64_t> g_uiPeakBytes;
std::atomic<uint64_t> g_uiAllocationCount;

void CountAllocation(size_t uiBytes)
{
    const uint64_t uiInUse = g_uiBytesInUse += uiBytes;
    uint64_t uiPeak = g_uiPeakBytes;
    // A failed exchange reloads the peak, so a thread with a total of 100 stops once another has
    // stored 150.
    while (uiPeak < uiInUse && !g_uiPeakBytes.compare_exchange_weak(uiPeak, uiInUse))
        continue;
    ++g_uiAllocationCount;
}

} // namespace

CAllocator*& GetHeapAllocatorSlot()
{
    static CAllocator* s_pAllocator = nullptr;
    return s_pAllocator;
}

uint64_t GetHeapBytesInUse()
{
    return g_uiBytesInUse;
}

uint64_t GetHeapPeakBytes()
{
    return g_uiPeakBytes;
}

uint64_t GetHeapAllocationCount()
{
    return g_uiAllocationCount;
}

void* AllocateBlock(size_t uiCount, size_t uiElementSize, EAllocationKind eKind)
{
    // Dividing instead of multiplying keeps the test itself from overflowing; the element size
    // must not be zero.
    if (uiCount > (size_t(std::numeric_limits<ptrdiff_t>::max()) - c_uiHeapHeaderSize) / uiElementSize)
        return nullptr;

    const size_t uiBytes = uiCount * uiElementSize + c_uiHeapHeaderSize;
    CAllocator* pAllocator = GetHeapAllocatorSlot();
    auto* pHeader = static_cast<uint64_t*>(pAllocator ? pAllocator->Alloc(uiBytes, eKind) : std::malloc(uiBytes));
    if (!pHeader)
        return nullptr;

    *pHeader = uiCount;
    CountAllocation(uiBytes);
    return pHeader + 1;
}

void* Allocate(size_t uiBytes, const char* /*pLabel*/, EAllocationKind eKind)
{
    return AllocateBlock(uiBytes, 1, eKind);
}

void FreeBlock(void* pBlock, size_t uiElementSize)
{
    if (!pBlock)
        return;

    uint64_t* pHeader = static_cast<uint64_t*>(pBlock) - 1;
    g_uiBytesInUse -= *pHeader * uiElementSize + c_uiHeapHeaderSize;
    if (CAllocator* pAllocator = GetHeapAllocatorSlot())
        pAllocator->Free(pHeader);
    else
        std::free(pHeader);
}

} // namespace Quercoria
