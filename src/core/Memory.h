// The core heap: counted allocations that a host may route through an allocator of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quercoria
{

enum class EAllocationKind
{
    Temporary = 0,
    LongLived = 1
};

class CAllocator
{
public:
    virtual ~CAllocator() = default;
    virtual void* Alloc(size_t uiBytes, EAllocationKind eKind) = 0;
    virtual void Free(void* pBlock) = 0;
};

// Every block starts with its byte or element count, which also bounds the alignment that blocks have.
constexpr size_t c_uiHeapHeaderSize = sizeof(uint64_t);

// Null selects the C heap. A block must be freed under the allocator that made it.
CAllocator*& GetHeapAllocatorSlot();

uint64_t GetHeapBytesInUse();
uint64_t GetHeapPeakBytes();
uint64_t GetHeapAllocationCount();

// Both return null when there is no memory. The label only documents the call.
void* AllocateBlock(size_t uiCount, size_t uiElementSize, EAllocationKind eKind);
void* Allocate(size_t uiBytes, const char* pLabel, EAllocationKind eKind = EAllocationKind::LongLived);

void FreeBlock(void* pBlock, size_t uiElementSize);

template <class T>
void Free(T*& pBlock)
{
    FreeBlock(pBlock, 1);
    pBlock = nullptr;
}

// The elements are neither constructed nor destroyed.
template <class T>
T* AllocateArray(size_t uiCount)
{
    static_assert(alignof(T) <= c_uiHeapHeaderSize);
    return static_cast<T*>(AllocateBlock(uiCount, sizeof(T), EAllocationKind::LongLived));
}

template <class T>
void FreeArray(T*& pElements)
{
    FreeBlock(pElements, sizeof(T));
    pElements = nullptr;
}

} // namespace Quercoria
