#pragma once

#include <functional>

namespace Platform {

// Named easing curves. Each maps normalised time t in [0, 1] to progress, with 0 -> 0 and 1 -> 1;
// Elastic and Back overshoot in between. Tweens use OutQuad unless told otherwise (sequences: Linear).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The easing every value tween starts with.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// A caller-supplied curve; it should map 0 to 0 and 1 to 1 so loops and completion land on their values.
using EaseCurve = std::function<float(float)>;

// Progress for normalised time t; t is clamped to [0, 1] and the ends are exact.
float EaseFunction(Ease ease, float t);

} // namespace Platform
