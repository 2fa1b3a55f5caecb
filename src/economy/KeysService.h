#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {
class IRandom;
class KeyValueStore;
} // namespace Platform

namespace Economy {

class CrystalService;
class IKeysPlay;

// The keys on the table and in the player's hand: which levels carry keys, the count held (three open
// the reward chest), the keys of a level taken back when the player has to play it again, all stored.
class KeysService {
public:
    static constexpr std::int32_t MAX_KEYS = 3;
    // A level gets keys when the keyless levels since the last keys reach a draw in [0, KEY_DRAW).
    static constexpr int KEY_DRAW = 9;
    // Stored lists longer than this keep their newest entries (a damaged file cannot grow them).
    static constexpr std::size_t MAX_LIST = 4096;

    static constexpr std::string_view KEYS_COLLECTED = "KeysCollected";
    static constexpr std::string_view KEYS_LEVELS = "KeysLevels";
    static constexpr std::string_view LEVELS_LOOSED = "LevelsLoosed";
    static constexpr std::string_view LEVELS_WITH_KEYS = "LevelsWithKeys";

    KeysService(Platform::KeyValueStore& store, Platform::IRandom& random, const CrystalService& crystals);

    // Raised with the new count after a collected key, +1 after a key given back, -1 after a key spent
    // or keys lost.
    Platform::Event<std::int32_t> OnKeyCollected;

    // The flow's levels and pause, the level service's stages and the reports; reads the stored state.
    void Init(IKeysPlay& play);

    // At the start of every level (`isFirst`: the level shown when the game starts).
    void ClearKeys(bool isFirst);
    // A stage switch or reset has completed.
    void StepChange();
    // A key on the table was reached.
    void CollectKey();
    // The level starts again after a lost stage: its keys are taken back.
    void LooseKeys();
    // One key given back (the chest's advertisement); nothing with three held.
    void AddKey();
    // One key spent (a chest box opened); nothing with none held.
    void RemoveLastKey();

    // A key was collected on the level being played (the loss screen's key version).
    bool KeysOnLevel() const;
    bool IsKeyAvailable(std::int32_t level) const;
    bool IsKeyAvailable() const;
    bool RandomKeyAvail();
    void ResetKeys();
    // Writes the first-run state of the four keys.
    void ResetPrefs();

    std::int32_t KeysCollected() const { return _keysCollected; }
    bool AllKeysCollected() const { return _keysCollected > MAX_KEYS - 1; }
    std::int32_t LevelsPassedFromKey() const { return _levelsPassedFromKey; }
    const std::vector<std::int32_t>& KeysLevels() const { return _keysLevels; }
    const std::vector<std::int32_t>& LevelsLoosed() const { return _levelsLoosed; }
    const std::vector<std::int32_t>& LevelsWithKeysCollected() const { return _levelsWithKeysCollected; }

private:
    void LoadPrefs();
    void SavePrefs();
    std::int32_t CurrentLevel() const;
    std::vector<std::int32_t> ReadList(std::string_view key) const;

    Platform::KeyValueStore& _store;
    Platform::IRandom& _random;
    const CrystalService& _crystals;
    IKeysPlay* _play = nullptr;
    std::int32_t _keysCollected = 0;
    std::vector<std::int32_t> _keysLevels;
    std::vector<std::int32_t> _levelsLoosed;
    std::vector<std::int32_t> _levelsWithKeysCollected;
    std::int32_t _levelsPassedFromKey = 0;
    std::int32_t _levelsPassedFromAllKeys = 0;
    std::int32_t _stepsPassedFromAllKeys = 0;
};

} // namespace Economy
