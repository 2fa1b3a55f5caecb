#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/tween/TweenDriver.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace Platform {

// Adds a curve of offsets to the start value: a position or scale (Vector3), or a rotation
// (Quaternion, offsets read as Euler degrees applied in the local frame). The curve returns to zero,
// so the tween ends where it began. `from` and `relative` do not apply.
template <class Curve, class T>
class OffsetDriver final : public TweenDriver {
public:
    OffsetDriver(std::function<T()> getter, std::function<void(T)> setter, Curve curve)
        : _getter(std::move(getter)), _setter(std::move(setter)), _curve(std::move(curve)) {}

    void Capture(bool, bool) override { _start = _getter ? _getter() : T{}; }

    void Apply(float p, std::int64_t) override {
        if (!_setter) return;
        if constexpr (std::is_same_v<T, Quaternion>)
            _setter(_start * Quaternion::Euler(_curve.At(p)));
        else
            _setter(_start + _curve.At(p));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    Curve _curve;
    T _start{};
};

} // namespace Platform
