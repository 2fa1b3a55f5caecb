#include "levels/RecordsService.h"

#include "platform/core/IRandom.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Levels {

int RecordsService::GetPercentForLevel(int levelNumber) {
    const int s = _recSettings.startLevel;
    const int e = _recSettings.endLevel;
    const int n = std::min(levelNumber, e);
    if (n < s) return -1;
    // The level itself over the span, not its distance from the start: the curve's end is reached early.
    // In 64 bits: the record's levels may lie far apart.
    const std::int64_t span = std::int64_t{e} - s;
    const float at = span > 0 ? static_cast<float>(n) / static_cast<float>(span) : 1.0f;
    // A share of players: a record's curve beyond 0..1 (or out of float range between its keys) is held
    // there.
    float v = _recSettings.percentByLevel.Evaluate(at);
    v = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
    const std::int64_t sum =
        static_cast<std::int64_t>(100.0f - v * 100.0f) + _random.Range(0, _recSettings.randomFactor);
    const int c = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    const int result = (_lastShownValue == 0 || c <= _lastShownValue) ? c : _lastShownValue;
    _lastShownValue = result;
    return result;
}

} // namespace Levels
