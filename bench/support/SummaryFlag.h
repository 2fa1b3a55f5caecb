#pragma once
// `--summary`: the benchmarks end with one machine-readable line per scene when it is given.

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

} // namespace BenchSupport
