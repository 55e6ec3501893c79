// How much longer a larger case takes than a smaller one, for the tests that a cost grows in proportion.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// Each case runs in turn with the other, and the least time of each counts: a busy machine that slows one minute
// slows both cases alike. The smaller case runs last, so what it leaves behind is what the test sees afterwards.
inline double LeastTimeRatio(const std::function<void()>& larger, const std::function<void()>& smaller, int nRounds)
{
    const auto Seconds = [](const std::function<void()>& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double dLarger = 1e9;
    double dSmaller = 1e9;
    for (int nRound = 0; nRound < nRounds; ++nRound)
    {
        dLarger = std::min(dLarger, Seconds(larger));
        dSmaller = std::min(dSmaller, Seconds(smaller));
    }
    return dLarger / dSmaller;
}
