#pragma once
// `--summary`: the benchmarks end with one machine-readable line per scene when it is given.

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace BenchSupport {

// Removes --summary from the arguments handed on to Google Benchmark; true when it was there.
inline bool TakeSummaryFlag(int argc, char** argv, std::vector<char*>& rest) {
    bool summary = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else
            rest.push_back(argv[i]);
    }
    return summary;
}

// Runs the registered benchmarks with the arguments less --summary; true when --summary was given.
inline bool RunBenchmarks(int argc, char** argv) {
    std::vector<char*> args;
    const bool summary = TakeSummaryFlag(argc, argv, args);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return summary;
}

} // namespace BenchSupport
