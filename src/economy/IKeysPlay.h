#pragma once

#include <cstdint>

namespace Economy {

// What the keys ask of the layers above the economy: where play stands, the stage that carries the
// level's keys, and the reports of keys gained and lost. The composition implements it.
class IKeysPlay {
public:
    virtual ~IKeysPlay() = default;

    // The game flow's levels passed while this level is played: the level's index.
    virtual std::int32_t LevelIndex() const = 0;
    // The loss screen is open: nothing is collected meanwhile.
    virtual bool IsPaused() const = 0;
    // Keys stay on one stage of the level drawn at random (`keepRandomStage`) or on none.
    virtual void ClearKeys(bool keepRandomStage) = 0;
    // Analytics "Get_key" / "Lost_key".
    virtual void GetKey(int count, int levelCount, int stepCount, int level, int coins) = 0;
    virtual void LostKey(int count, int levelCount, int stepCount, int level, int coins) = 0;
};

} // namespace Economy
