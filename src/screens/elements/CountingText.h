#pragma once

#include "platform/core/Routine.h"

#include <functional>

namespace Platform {
class Engine;
}

namespace Screens::Elements {

// A number that counts from one value to another on screen: waits `delay`, then every frame for
// `duration` seconds writes the integer part of the linear blend (the start value on the first frame),
// and finally writes `to` and calls `done`. `write` gets every value, including the last; it is the
// place for a per-step bounce. Run it on a long-lived component (the screens' AsyncProcessor), so a
// closing screen does not cut the count short of its end value.
Platform::Routine CountingText(const Platform::Engine& engine, std::function<void(int)> write, int from,
                               int to, float duration, std::function<void()> done = {});

// The wait before the counting starts.
inline constexpr float COUNTING_DELAY = 0.2f;

} // namespace Screens::Elements
