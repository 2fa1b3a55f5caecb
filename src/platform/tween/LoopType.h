#pragma once

namespace Platform {

// How a looping tween starts its next round.
enum class LoopType {
    Restart,     // jump back to the start value
    Yoyo,        // play backwards, then forwards again
    Incremental, // continue from the end value by the same change (sequences treat it as Restart)
};

// Loop count that never ends.
inline constexpr int INFINITE_LOOPS = -1;

} // namespace Platform
