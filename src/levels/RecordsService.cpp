#include "levels/RecordsService.h"

#include "platform/core/IRandom.h"

#include <algorithm>

namespace Levels {

int RecordsService::GetPercentForLevel(int levelNumber) {
    const int s = _recSettings.startLevel;
    const int e = _recSettings.endLevel;
    const int n = std::min(levelNumber, e);
    if (n < s) return -1;
    // The level itself over the span, not its distance from the start: the curve's end is reached early.
    const int span = e - s;
    const float at = span > 0 ? static_cast<float>(n) / static_cast<float>(span) : 1.0f;
    const float v = _recSettings.percentByLevel.Evaluate(at);
    const int c = static_cast<int>(100.0f - v * 100.0f) + _random.Range(0, _recSettings.randomFactor);
    const int result = (_lastShownValue == 0 || c <= _lastShownValue) ? c : _lastShownValue;
    _lastShownValue = result;
    return result;
}

} // namespace Levels
