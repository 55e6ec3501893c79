#include "core/BlockPool.h"

namespace Quercoria
{

// The memory starts with a gap, so that no block has offset 0. Its size keeps the blocks aligned.
constexpr size_t c_uiFirstOffset = c_uiHeapHeaderSize;

bool CBlockPool::Reserve(size_t uiBlocks)
{
    if (m_uiCapacity >= uiBlocks)
        return true;
    if (!m_aFreeOffsets.Reserve(uiBlocks) || !m_aMemory.Resize(c_uiFirstOffset + uiBlocks * m_uiBlockSize))
        return false;

    for (; m_uiCapacity < uiBlocks; ++m_uiCapacity)
        m_aFreeOffsets.PushBack(c_uiFirstOffset + m_uiCapacity * m_uiBlockSize);
    return true;
}

size_t CBlockPool::GrabBlock()
{
    if (m_aFreeOffsets.IsEmpty() && !Reserve(2 * m_uiCapacity + 1))
        return c_uiNoBlock;
    return m_aFreeOffsets.PopBack();
}

} // namespace Quercoria
