/*
 * Calls LimitThreadCount with different values of OMP_NUM_THREADS and compares the warning it
 * returns, an empty one where nothing is lowered.
 */
#include "framework/app/ThreadCount.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <optional>

// The count is read as the variable writes it, so that one too large for OpenMP's reader is still lowered and named.
TEST(ThreadCount, ACountAboveFourForEachProcessorIsLoweredAndNamedAsWritten)
{
    const char* pszWas = std::getenv("OMP_NUM_THREADS");
    // Copied, since a later setenv may overwrite the text that getenv points to.
    const std::optional<std::string> was = pszWas ? std::optional<std::string>(pszWas) : std::nullopt;
    const int nThreads = omp_get_max_threads();
    // With 8 processors the first two rows expect a warning that ends in 32.
    const std::string strMost = std::to_string(4 * omp_get_num_procs());
    const std::pair<const char*, std::string> aCases[] = {
        {"99999999999", "OMP_NUM_THREADS asks for 99999999999 threads; the program computes with " + strMost},
        {"4294967297", "OMP_NUM_THREADS asks for 4294967297 threads; the program computes with " + strMost},
        {" 0099999999999999999999,2", "OMP_NUM_THREADS asks for 99999999999999999999 threads"},
        {"1", ""},
        {"0", ""},
        {"many", ""},
    };
    for (const auto& [pszValue, strWarning] : aCases)
    {
        setenv("OMP_NUM_THREADS", pszValue, 1);
        const std::string strGiven = LimitThreadCount();
        // Only the start is compared, so the third row may stop early; an empty expectation fits
        // any text, hence the check of emptiness.
        EXPECT_EQ(strGiven.substr(0, strWarning.size()), strWarning) << pszValue;
        EXPECT_EQ(strGiven.empty(), strWarning.empty()) << pszValue;
        omp_set_num_threads(nThreads);
    }
    if (was)
        setenv("OMP_NUM_THREADS", was->c_str(), 1);
    else
        unsetenv("OMP_NUM_THREADS");
}
