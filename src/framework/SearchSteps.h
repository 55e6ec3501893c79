// The steps that the searches of names, records and objects take on the calling thread: each name tried and each
// record or object compared, gone through or told of a change counts one. A search that must stay in proportion to its
// input is held to it by these counts, which a busy machine does not change as it changes times. Counting is one
// thread-local addition.
#pragma once

#include <cstdint>

inline thread_local uint64_t t_uiSearchSteps = 0;

inline void CountSearchSteps(uint64_t uiSteps = 1)
{
    t_uiSearchSteps += uiSteps;
}

inline uint64_t GetSearchSteps()
{
    return t_uiSearchSteps;
}
