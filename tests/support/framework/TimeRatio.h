// How much longer a larger case takes than a smaller one, for the tests that a cost grows in proportion.
#pragma once

#include <algorithm>
#include <functional>
#include <time.h>

// Seconds of processor time that the calling thread has used so far. Time that other processes take from it on a
// busy machine does not count, nor does work done on other threads: what is timed with it must run on the calling
// thread alone.
inline double ThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Each case runs in turn with the other, and the least time of each counts: a busy machine that slows one minute
// slows both cases alike. The smaller case runs last, so what it leaves behind is what the test sees afterwards. Each
// run gives the seconds that count of it, for cases that make ready what they do not time.
inline double LeastSecondsRatio(const std::function<double()>& larger, const std::function<double()>& smaller,
                                int nRounds)
{
    double dLarger = 1e9;
    double dSmaller = 1e9;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        dLarger = std::min(dLarger, larger());
        dSmaller = std::min(dSmaller, smaller());
    }
    return dLarger / dSmaller;
}

// As LeastSecondsRatio, with the whole of each run timed by the processor time of the calling thread.
inline double LeastTimeRatio(const std::function<void()>& larger, const std::function<void()>& smaller, int nRounds)
{
    const auto Timed = [](const std::function<void()>& run) {
        return [&run] {
            const double dStart = ThreadSeconds();
            run();
            return ThreadSeconds() - dStart;
        };
    };
    return LeastSecondsRatio(Timed(larger), Timed(smaller), nRounds);
}
