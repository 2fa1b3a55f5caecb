/*
 * Turns elapsed frame time into whole numbers for a callback, frame by frame, and ends on the
 * exact target.
 */
#include "screens/elements/CountingText.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace Screens::Elements {

Platform::Routine CountingText(const Platform::Engine& engine, std::function<void(int)> write, int from,
                               int to, float duration, std::function<void()> done) {
    co_await Platform::WaitForSeconds{COUNTING_DELAY};
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, so only `to` is written.
    while (elapsed < duration) {
        const double t = elapsed / duration;
        // From 10 to 20 at t = 0.25 the blend is 12.5 and 12 is written. Subtracting in double
        // keeps a wide range from overflowing int.
        write(static_cast<int>(std::trunc(from + (static_cast<double>(to) - from) * t)));
        co_await Platform::WaitFrame{};
        elapsed += engine.GetTime().deltaTime;
    }
    write(to);
    if (done) done();
}

} // namespace Screens::Elements
