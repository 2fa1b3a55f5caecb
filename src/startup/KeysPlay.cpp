#include "startup/KeysPlay.h"

#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"

namespace Startup {

std::int32_t KeysPlay::LevelIndex() const {
    return _flow.LevelsPassed();
}

bool KeysPlay::IsPaused() const {
    return _flow.IsPaused();
}

void KeysPlay::ClearKeys(bool keepRandomStage) {
    // A table without a level (a tool's empty scene) has no keys to place.
    if (_levels.StagesCount() > 0) _levels.ClearKeys(keepRandomStage);
}

void KeysPlay::GetKey(int count, int levelCount, int stepCount, int level, int coins) {
    _integration.GetKey(count, levelCount, stepCount, level, coins);
}

void KeysPlay::LostKey(int count, int levelCount, int stepCount, int level, int coins) {
    _integration.LostKey(count, levelCount, stepCount, level, coins);
}

} // namespace Startup
