#include "util/ColorExt.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Util::ColorExt {

int Truncate(float value) {
    // 2^31 is exactly representable; anything at or beyond it (or NaN) does not fit.
    constexpr float limit = 2147483648.0f;
    if (!(value > -limit - 1.0f && value < limit)) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool Compare(Platform::Color a, Platform::Color b) {
    constexpr std::uint32_t mask = (1u << 29) - 1u;
    auto same = [](float x, float y) {
        return (static_cast<std::uint32_t>(Truncate(x)) & mask) ==
               (static_cast<std::uint32_t>(Truncate(y)) & mask);
    };
    return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b);
}

} // namespace Util::ColorExt
