#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks the command line selects, once the program's own set-up
// (the application object and the like) is done. The exit code for main.
inline int kvRunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
