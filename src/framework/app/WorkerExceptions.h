// An exception may not leave an OpenMP worker: it would end the program. Workers run their share through Run, and once
// all of them have finished, the thread that started them throws the first one caught again.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

class CWorkerExceptions
{
public:
    // Skips the work once a worker has failed, since the whole of it fails.
    template <class TWork>
    void Run(TWork&& work) noexcept
    {
        if (m_bFailed.load(std::memory_order_relaxed))
            return;
        try
        {
            std::forward<TWork>(work)();
        }
        catch (...)
        {
            const std::lock_guard lock(m_mutex);
            if (!m_pFirst)
                m_pFirst = std::current_exception();
            m_bFailed.store(true, std::memory_order_relaxed);
        }
    }

    void Rethrow()
    {
        if (m_pFirst)
            std::rethrow_exception(std::exchange(m_pFirst, nullptr));
    }

private:
    std::mutex m_mutex;
    std::exception_ptr m_pFirst;
    std::atomic<bool> m_bFailed = false;
};
