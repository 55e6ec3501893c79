// What the window's benchmark and the bare renderer print of the frames they timed, in one form, which scripts/bench
// reads from both. The bare renderer takes nothing else of the project's.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

inline double Median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// One line: the median, the count, the least and the most, in milliseconds. There must be a time.
inline void PrintFrameTimes(const char* pszWhat, const std::vector<double>& vMilliseconds)
{
    const auto [itLeast, itMost] = std::ranges::minmax_element(vMilliseconds);
    std::printf("%-28s median %.0f ms of %zu (from %.0f to %.0f)\n", pszWhat, Median(vMilliseconds),
                vMilliseconds.size(), *itLeast, *itMost);
}
