/*
 * Holds the two ends of an animated value: Capture reads the getter and fixes both ends, and Apply
 * blends between those stored ends and hands the result to the setter, so Capture has to come
 * first.
 */
#pragma once

#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenValue.h"

#include <functional>
#include <utility>

namespace Platform {

// Drives a value through a getter and a setter from its start to an end value.
template <TweenValue T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T given)
        : _getter(std::move(getter)), _setter(std::move(setter)), _given(given) {}

    void Capture(bool from, bool relative) override {
        T current = _getter ? _getter() : T{};
        // With a current value of 5 and a given 3, relative runs 5 to 8, and adding from swaps
        // that to 8 to 5.
        T other = relative ? TweenMath::Offset(current, _given) : _given;
        _start = from ? other : current;
        _end = from ? current : other;
    }

    void Apply(float p, std::int64_t round) override {
        if (!_setter) return;
        if (round == 0) {
            _setter(TweenMath::Lerp(_start, _end, p));
            return;
        }
        // Ends at 0 and 10 make round 2 run from 20 to 30.
        T a = TweenMath::Shift(_start, _end, round);
        T b = TweenMath::Shift(_start, _end, round + 1);
        _setter(TweenMath::Lerp(a, b, p));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _given;
    T _start{};
    T _end{};
};

} // namespace Platform
