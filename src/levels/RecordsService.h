#pragma once

#include "levels/RecordsSettings.h"

namespace Platform {
class IRandom;
}

namespace Levels {

// The victory screen's percent-of-players figure: what share of players the player is behind, from the
// records curve, with a little randomness, never rising within a run.
class RecordsService {
public:
    RecordsService(RecordsSettings settings, Platform::IRandom& random)
        : _recSettings(std::move(settings)), _random(random) {}

    // -1 below the records' start level.
    int GetPercentForLevel(int levelNumber);
    int LastShownValue() const { return _lastShownValue; }
    const RecordsSettings& Settings() const { return _recSettings; }

private:
    RecordsSettings _recSettings;
    Platform::IRandom& _random;
    int _lastShownValue = 0;
};

} // namespace Levels
