#pragma once

namespace Util::FloatExt {

// Linear map of value from [leftMin, leftMax] onto [rightMin, rightMax], unclamped.
inline float Map(float value, float leftMin, float leftMax, float rightMin, float rightMax) {
    return (value - leftMin) * (rightMax - rightMin) / (leftMax - leftMin) + rightMin;
}

} // namespace Util::FloatExt
