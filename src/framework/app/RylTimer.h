// A stopwatch. It reports the time from the last Start to the last Stop.
#pragma once

#include <chrono>

class RylTimer
{
public:
    void Start() { m_start = Clock::now(); }
    void Stop() { m_stop = Clock::now(); }
    float GetElapsedSeconds() const { return static_cast<float>(GetSeconds()); }
    float GetElapsedMilliseconds() const { return static_cast<float>(GetSeconds() * 1000.0); }

private:
    using Clock = std::chrono::steady_clock;

    double GetSeconds() const { return std::chrono::duration<double>(m_stop - m_start).count(); }

    Clock::time_point m_start;
    Clock::time_point m_stop;
};
