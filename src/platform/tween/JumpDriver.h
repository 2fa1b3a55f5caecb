#pragma once

#include "platform/core/Vector3.h"
#include "platform/tween/TweenDriver.h"

#include <functional>

namespace Platform {

// Moves a position to an end point along the progress, adding `jumps` parabolic hops of `height`
// to y. Relative makes the end an offset from the start; incremental loops keep hopping onwards.
class JumpDriver final : public TweenDriver {
public:
    JumpDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
               float height, int jumps);

    void Capture(bool from, bool relative) override;
    void Apply(float p, std::int64_t round) override;

private:
    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    Vector3 _given;
    float _height;
    float _jumps;
    Vector3 _start;
    Vector3 _end;
};

} // namespace Platform
