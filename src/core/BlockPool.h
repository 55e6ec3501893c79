// Hands out equal-sized blocks of one allocation. Blocks are named by byte offset, because growing moves them.
#pragma once

#include "core/Array.h"

namespace Quercoria
{

class CBlockPool
{
public:
    static constexpr size_t c_uiNoBlock = 0;

    explicit CBlockPool(size_t uiBlockSize) : m_uiBlockSize(uiBlockSize) {}

    size_t GetCapacity() const { return m_uiCapacity; }
    size_t GetFreeCount() const { return m_aFreeOffsets.GetSize(); }

    bool Reserve(size_t uiBlocks);

    // Grows the pool when it is used up; c_uiNoBlock when that fails.
    size_t GrabBlock();
    void ReleaseBlock(size_t uiOffset) { m_aFreeOffsets.PushBack(uiOffset); }
    void* Resolve(size_t uiOffset) { return &m_aMemory[uiOffset]; }

private:
    CArray<std::byte> m_aMemory;
    CArray<size_t> m_aFreeOffsets;
    size_t m_uiCapacity = 0;
    size_t m_uiBlockSize;
};

} // namespace Quercoria
