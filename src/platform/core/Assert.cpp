#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Platform {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to standard error, past any log sink: the process ends here.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

} // namespace Platform
