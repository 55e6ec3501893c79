// Runs the benchmarks of the model with no display, as the command line computes.

#include "framework/app/HeapSettings.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The same heap as the program's, so that its figures and the program's first compute compare.
    RestartWithHeapSettings(argv);
    // The targets are set for eight cores; OMP_NUM_THREADS chooses others.
    if (!std::getenv("OMP_NUM_THREADS"))
        omp_set_num_threads(8);
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
