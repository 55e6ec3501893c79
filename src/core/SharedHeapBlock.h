// A pool of temporary buffers that keep their memory between uses, so that repeated loads allocate nothing.
#pragma once

#include "core/BasicFixedString.h"

namespace Quercoria
{

constexpr int c_nTmpBufferCount = 16;

// One entry of the pool.
class CSharedHeapBlock
{
public:
    // Null when the entry is in use or its buffer cannot grow. The caller holds the pool's lock.
    void* Lock(size_t uiBytes, const char* pLabel);

    // Gives the pool's entry back; false when it was not handed out.
    static bool Unlock(int nIndex);

    bool IsLocked() const { return m_bLocked; }
    size_t GetCapacity() const { return m_uiCapacity; }
    const void* GetBuffer() const { return m_pBuffer; }

private:
    void* m_pBuffer = nullptr;
    size_t m_uiCapacity = 0;
    CBasicFixedString<256> m_strLabel; // Names the holder, for the debugger.
    bool m_bLocked = false;
};

// Null when every entry is in use.
void* GetTmpBuffer(size_t uiBytes, const char* pLabel, int& nIndex);

// -1 for memory that is not the pool's.
int FindTmpBufferIndex(const void* pBuffer);

} // namespace Quercoria
