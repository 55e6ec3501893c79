#pragma once

#include <atomic>

// Marks work that the first of many reading threads does for all. A thread that finds the flag clear also sees
// everything that was written before it was cleared. Unlike a bare atomic it can be copied with its record.
class CPendingFlag
{
public:
    CPendingFlag(bool bPending = false) noexcept : m_bPending(bPending) {}
    CPendingFlag(const CPendingFlag& other) noexcept : m_bPending(bool(other)) {}

    CPendingFlag& operator=(const CPendingFlag& other) noexcept
    {
        m_bPending.store(bool(other), std::memory_order_release);
        return *this;
    }

    operator bool() const noexcept { return m_bPending.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_bPending;
};
