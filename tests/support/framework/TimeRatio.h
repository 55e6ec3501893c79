// How much longer a larger case takes than a smaller one, for the tests that a cost grows in proportion.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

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

// As LeastSecondsRatio, with the whole of each run timed.
inline double LeastTimeRatio(const std::function<void()>& larger, const std::function<void()>& smaller, int nRounds)
{
    const auto Timed = [](const std::function<void()>& run) {
        return [&run] {
            const auto start = std::chrono::steady_clock::now();
            run();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    };
    return LeastSecondsRatio(Timed(larger), Timed(smaller), nRounds);
}
