// How many threads the program computes with.
#pragma once

#include <string>

// OpenMP starts as many threads as OMP_NUM_THREADS asks for, and dies in its first parallel region when the system
// will not give it that many. Past a few for each processor more threads gain nothing, so a count above that is
// lowered to it. Answers the warning to give when it was, and nothing otherwise. Call it before any parallel region.
std::string LimitThreadCount();
