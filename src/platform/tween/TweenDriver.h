#pragma once

#include <cstdint>

namespace Platform {

// The value side of a tween: reads the start once, then writes the value for a given progress.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    // Called once, when the delay has passed. `from` swaps the roles of the given and the current value;
    // `relative` makes the given value an offset from the current one.
    virtual void Capture(bool from, bool relative) = 0;
    // Writes the value at eased progress p of the round; `round` is the number of finished rounds and
    // only matters for incremental loops, which shift the whole range by the change per round.
    virtual void Apply(float p, std::int64_t round) = 0;
};

} // namespace Platform
