/*
 * Keeps three player switches in memory and in the store, and passes the vibration one on to the
 * haptics service. Initialize must come before any setter: SavePrefs writes all three switches at
 * once, so a save before loading would store the initial false for sound and music.
 */
#include "economy/SettingsService.h"

#include "platform/services/IHaptics.h"
#include "platform/store/KeyValueStore.h"
#include "util/BoolText.h"

namespace Economy {

SettingsService::SettingsService(Platform::KeyValueStore& store, Platform::IHaptics& haptics)
    : _store(store), _haptics(haptics) {}

void SettingsService::Initialize() {
    LoadPrefs();
    ApplyPrefs();
}

void SettingsService::LoadPrefs() {
    // A switch that was never stored reads as on.
    _isVibrationOn = Util::BoolText::Parse(_store.GetString("vibration", "true"));
    _isSoundOn = Util::BoolText::Parse(_store.GetString("sound", "true"));
    _isMusicOn = Util::BoolText::Parse(_store.GetString("music", "true"));
}

void SettingsService::ApplyPrefs() {
    _haptics.SetEnabled(_isVibrationOn);
}

void SettingsService::SavePrefs() {
    _store.SetString("vibration", Util::BoolText::ToText(_isVibrationOn));
    _store.SetString("sound", Util::BoolText::ToText(_isSoundOn));
    _store.SetString("music", Util::BoolText::ToText(_isMusicOn));
}

void SettingsService::VibrationOn(bool isOn) {
    _isVibrationOn = isOn;
    SavePrefs();
    ApplyPrefs();
}

void SettingsService::SoundOn(bool isOn) {
    if (isOn == _isSoundOn) return;
    _isSoundOn = isOn;
    SavePrefs();
    ApplyPrefs();
    // Raised after the save, and not from Initialize, so a listener reads the starting state
    // through IsSoundOn.
    SoundUpdated.Raise(isOn);
}

void SettingsService::MusicOn(bool isOn) {
    if (isOn == _isMusicOn) return;
    _isMusicOn = isOn;
    SavePrefs();
    ApplyPrefs();
    MusicUpdated.Raise(isOn);
}

} // namespace Economy
