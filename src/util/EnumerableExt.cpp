/*
 * Holds the process-wide random source, which starts as a generator with a fixed seed.
 */
#include "util/EnumerableExt.h"

namespace Util::ExtentionMethods {
namespace {
Platform::SeededRandom g_default(0x5eed);
Platform::IRandom* g_shared = &g_default;
} // namespace

Platform::IRandom& SharedRandom() {
    return *g_shared;
}
// Null restores the default.
void SetSharedRandom(Platform::IRandom* rng) {
    g_shared = rng ? rng : &g_default;
}

} // namespace Util::ExtentionMethods
