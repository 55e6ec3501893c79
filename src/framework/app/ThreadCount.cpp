#include "framework/app/ThreadCount.h"

#include "framework/text/Format.h"

#include <omp.h>

namespace
{
int GetMostThreads()
{
    constexpr int c_nThreadsPerProcessor = 4;
    return c_nThreadsPerProcessor * omp_get_num_procs();
}
} // namespace

std::string LimitThreadCount()
{
    const int nAsked = omp_get_max_threads();
    const int nMost = GetMostThreads();
    if (nAsked <= nMost)
        return {};
    omp_set_num_threads(nMost);
    return FormatString(
        "OMP_NUM_THREADS asks for %d threads; the program computes with %d, four for each of the %d processors", nAsked,
        nMost, omp_get_num_procs());
}
