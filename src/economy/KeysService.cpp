/*
 * Decides which levels carry keys and tracks the keys held, along with stored lists of the levels
 * they came from. Init has to run first: it supplies the IKeysPlay that names the current level,
 * then fills the fields from the store. ClearKeys draws for keys at a level start, CollectKey adds
 * one, and LooseKeys takes back those of a level that starts again. These last two, like AddKey
 * and RemoveLastKey, report a change of the count through OnKeyCollected and save. The counters of
 * passed levels and steps live in memory alone.
 */
#include "economy/KeysService.h"

#include "economy/CrystalService.h"
#include "economy/IKeysPlay.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "util/ListText.h"

#include <algorithm>

namespace Economy {

KeysService::KeysService(Platform::KeyValueStore& store, Platform::IRandom& random,
                         const CrystalService& crystals)
    : _store(store), _random(random), _crystals(crystals) {}

void KeysService::Init(IKeysPlay& play) {
    _play = &play;
    _levelsPassedFromKey = 0;
    LoadPrefs();
}

std::int32_t KeysService::CurrentLevel() const {
    return _play ? _play->LevelIndex() : 0;
}

std::vector<std::int32_t> KeysService::ReadList(std::string_view key) const {
    std::vector<std::int32_t> list;
    const std::string text = _store.GetString(key, "");
    if (text.empty()) return list;
    bool damaged = false;
    for (const std::string& item : Util::ListText::Split(text)) {
        if (item.empty()) continue;
        const std::optional<std::int32_t> level = Util::ListText::ParseInt(item);
        // A bad or negative item is dropped by itself; the rest of the list survives and one
        // warning covers them all.
        if (!level || *level < 0) {
            damaged = true;
            continue;
        }
        list.push_back(*level);
    }
    if (damaged)
        Platform::Log::Warning("stored \"" + std::string(key) + "\": items that are no level left out");
    if (list.size() > MAX_LIST) {
        Platform::Log::Warning("stored \"" + std::string(key) + "\": too long, its oldest entries left out");
        // New entries go to the back, so the oldest stand in front: of 4100 items the first 4 are
        // erased.
        list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(MAX_LIST));
    }
    return list;
}

void KeysService::LoadPrefs() {
    const std::int32_t count = _store.GetInt(KEYS_COLLECTED, 0);
    if (count < 0 || count > MAX_KEYS)
        Platform::Log::Warning("stored \"KeysCollected\" " + std::to_string(count) +
                               " out of 0..3; held in range");
    _keysCollected = std::clamp(count, 0, MAX_KEYS);
    _keysLevels = ReadList(KEYS_LEVELS);
    _levelsLoosed = ReadList(LEVELS_LOOSED);
    _levelsWithKeysCollected = ReadList(LEVELS_WITH_KEYS);
}

void KeysService::SavePrefs() {
    _store.SetInt(KEYS_COLLECTED, _keysCollected);
    _store.SetString(KEYS_LEVELS, Util::ListText::Join(_keysLevels));
    _store.SetString(LEVELS_LOOSED, Util::ListText::Join(_levelsLoosed));
    _store.SetString(LEVELS_WITH_KEYS, Util::ListText::Join(_levelsWithKeysCollected));
}

namespace {
bool Contains(const std::vector<std::int32_t>& list, std::int32_t level) {
    return std::find(list.begin(), list.end(), level) != list.end();
}
void Append(std::vector<std::int32_t>& list, std::int32_t level) {
    if (list.size() >= KeysService::MAX_LIST) list.erase(list.begin());
    list.push_back(level);
}
} // namespace

void KeysService::ClearKeys(bool isFirst) {
    const std::int32_t level = CurrentLevel();
    bool keys = false;
    // A level in _levelsLoosed makes no draw at all, so it gets no keys however long the keyless
    // run has been.
    if (!Contains(_levelsLoosed, level)) {
        // The draw gives 0 to 8. With 4 keyless levels behind, the draws 0 to 4 give keys; with 8
        // or more, every draw does, which bounds a run without keys.
        const int r = _random.Range(0, KEY_DRAW);
        keys = _levelsPassedFromKey >= r && !Contains(_levelsWithKeysCollected, level);
    }
    if (_play) _play->ClearKeys(keys);
    Platform::Log::Dev("level " + std::to_string(level + 1) + (keys ? ": keys on one stage" : ": no keys"));
    // Keys restart the run at 0. The level shown at game start does not count as a passed one, so
    // it leaves both counters without an increment.
    if (keys)
        _levelsPassedFromKey = 0;
    else if (!isFirst)
        ++_levelsPassedFromKey;
    if (!isFirst) ++_levelsPassedFromAllKeys;
}

void KeysService::StepChange() {
    ++_stepsPassedFromAllKeys;
}

void KeysService::CollectKey() {
    if (_play && _play->IsPaused()) return;
    if (_keysCollected < MAX_KEYS) ++_keysCollected;
    const std::int32_t level = CurrentLevel();
    if (_play)
        _play->GetKey(_keysCollected, _levelsPassedFromAllKeys, _stepsPassedFromAllKeys, level + 1,
                      _crystals.CollectedCount());
    // The level is entered once for each key, duplicates included, because LooseKeys counts these
    // entries to know how many keys to take back.
    Append(_keysLevels, level);
    Append(_levelsWithKeysCollected, level);
    Platform::Log::Dev("keys collected: " + std::to_string(_keysCollected));
    OnKeyCollected.Raise(_keysCollected);
    SavePrefs();
}

void KeysService::LooseKeys() {
    const std::int32_t level = CurrentLevel();
    // Counted before the erase, since n is needed again below. With _keysLevels 2, 5, 5 on level
    // 5, n is 2 and a held count of 3 drops to 1.
    const auto n = std::count(_keysLevels.begin(), _keysLevels.end(), level);
    if (n > 0) {
        std::erase(_keysLevels, level);
        // RemoveLastKey lowers the count without touching _keysLevels, so n can exceed the keys
        // still held; the floor at 0 covers that.
        _keysCollected = std::max<std::int32_t>(0, _keysCollected - static_cast<std::int32_t>(n));
        OnKeyCollected.Raise(-1);
        if (_play)
            _play->LostKey(_keysCollected, _levelsPassedFromAllKeys, _stepsPassedFromAllKeys, level + 1,
                           _crystals.CollectedCount());
    }
    if (!Contains(_levelsLoosed, level)) Append(_levelsLoosed, level);
    const int r = _random.Range(0, KEY_DRAW);
    // A replay gets keys only if none were just taken back, and then still subject to the draw.
    if (_play) _play->ClearKeys(_levelsPassedFromKey >= r && n == 0);
    if (auto it = std::find(_levelsWithKeysCollected.begin(), _levelsWithKeysCollected.end(), level);
        it != _levelsWithKeysCollected.end())
        _levelsWithKeysCollected.erase(it);
    SavePrefs();
}

void KeysService::AddKey() {
    if (_keysCollected >= MAX_KEYS) return;
    ++_keysCollected;
    OnKeyCollected.Raise(+1);
    SavePrefs();
    // Both counters go to -1 so that the next StepChange and the next ClearKeys(false) bring them
    // to 0 rather than 1.
    if (_keysCollected >= MAX_KEYS) _levelsPassedFromAllKeys = _stepsPassedFromAllKeys = -1;
}

void KeysService::RemoveLastKey() {
    if (_keysCollected <= 0) return;
    --_keysCollected;
    OnKeyCollected.Raise(-1);
    SavePrefs();
}

bool KeysService::KeysOnLevel() const {
    return Contains(_keysLevels, CurrentLevel());
}

bool KeysService::IsKeyAvailable(std::int32_t level) const {
    return !Contains(_levelsLoosed, level);
}

bool KeysService::IsKeyAvailable() const {
    return IsKeyAvailable(CurrentLevel());
}

// Each call makes a fresh draw, so two calls in a row can disagree, and each one advances the
// shared random source.
bool KeysService::RandomKeyAvail() {
    return _levelsPassedFromKey >= _random.Range(0, KEY_DRAW);
}

// Works on memory only: the level lists and the store keep their content and no event is raised.
void KeysService::ResetKeys() {
    _keysCollected = 0;
    _levelsPassedFromKey = 0;
    _levelsPassedFromAllKeys = 0;
}

// Works on the store only. The fields keep their values until Init reads again, and a SavePrefs
// before that writes them back.
void KeysService::ResetPrefs() {
    _store.SetInt(KEYS_COLLECTED, 0);
    _store.SetString(KEYS_LEVELS, "");
    _store.SetString(LEVELS_LOOSED, "");
    _store.SetString(LEVELS_WITH_KEYS, "");
}

} // namespace Economy
