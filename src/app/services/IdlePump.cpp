/*
 * Gathers requests as bits of one mask and runs a single pass for them from a one-shot timer. The
 * pass callback is expected to call Take for each kind of work, since a request stays set until
 * taken.
 */
#include "app/services/IdlePump.h"

#include "framework/ScopedValue.h"

namespace
{
uint32_t Bit(EIdleWork eWork)
{
    return 1u << static_cast<int>(eWork);
}
} // namespace

CIdlePump::CIdlePump(std::function<void()> pass) : m_pass(std::move(pass))
{
    m_cTimer.setSingleShot(true);
    m_cTimer.setTimerType(Qt::PreciseTimer);
    m_cTimer.callOnTimeout([this] { RunPass(); });
}

void CIdlePump::Request(EIdleWork eWork)
{
    m_uiRequests |= Bit(eWork);
    Wake();
}

bool CIdlePump::Take(EIdleWork eWork)
{
    return std::exchange(m_uiRequests, m_uiRequests & ~Bit(eWork)) & Bit(eWork);
}

void CIdlePump::Wake()
{
    Wake(m_bInPass ? c_nNextFrame : c_nAtOnce);
}

void CIdlePump::Wake(int nMilliseconds)
{
    // The due time only moves forward: with 16 ms left, asking for 100 changes nothing, while
    // asking for 1 restarts the timer.
    if (!m_cTimer.isActive() || m_cTimer.remainingTime() > nMilliseconds)
        m_cTimer.start(nMilliseconds);
}

// A pass that shows progress lets the timer fire inside it.
void CIdlePump::RunPass()
{
    if (m_bInPass)
        return Wake(c_nWhileBusy);
    const CScopedValue inPass(m_bInPass, true);
    ++m_uiPasses;
    m_pass();
}
