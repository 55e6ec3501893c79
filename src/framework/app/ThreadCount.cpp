#include "framework/app/ThreadCount.h"

#include "framework/text/Format.h"

#include <omp.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace
{
int GetMostThreads()
{
    constexpr int c_nThreadsPerProcessor = 4;
    return c_nThreadsPerProcessor * omp_get_num_procs();
}

// The first count that the variable names, as it is written. OpenMP keeps only the low bits of one too large for it, so
// that 99999999999 would read as 1215752191, and 4294967297 as one thread.
std::string ReadAskedCount()
{
    const char* pszValue = std::getenv("OMP_NUM_THREADS");
    std::string_view strValue = pszValue ? pszValue : "";
    strValue.remove_prefix(std::min(strValue.find_first_not_of(" \t"), strValue.size()));
    strValue = strValue.substr(0, std::min(strValue.find_first_not_of("0123456789"), strValue.size()));
    strValue.remove_prefix(std::min(strValue.find_first_not_of('0'), strValue.size()));
    return std::string(strValue);
}

bool IsAbove(const std::string& strDigits, int nLimit)
{
    const std::string strLimit = std::to_string(nLimit);
    return strDigits.size() != strLimit.size() ? strDigits.size() > strLimit.size() : strDigits > strLimit;
}
} // namespace

std::string LimitThreadCount()
{
    const int nMost = GetMostThreads();
    const std::string strAsked = ReadAskedCount();
    const int nAsked = omp_get_max_threads();
    if (nAsked <= nMost && !IsAbove(strAsked, nMost))
        return {};
    omp_set_num_threads(nMost);
    return FormatString(
        "OMP_NUM_THREADS asks for %s threads; the program computes with %d, four for each of the %d processors",
        IsAbove(strAsked, nMost) ? strAsked : std::to_string(nAsked), nMost, omp_get_num_procs());
}
