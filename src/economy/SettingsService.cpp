#include "economy/SettingsService.h"

#include "platform/services/IHaptics.h"
#include "platform/store/KeyValueStore.h"
#include "util/BoolText.h"

namespace Services {

SettingsService::SettingsService(Platform::KeyValueStore& store, Platform::IHaptics& haptics)
    : _store(store), _haptics(haptics) {}

void SettingsService::Initialize() {
    LoadPrefs();
    ApplyPrefs();
}

void SettingsService::LoadPrefs() {
    _isVibrationOn = Utils::BoolText::Parse(_store.GetString("vibration", "true"));
    _isSoundOn = Utils::BoolText::Parse(_store.GetString("sound", "true"));
    _isMusicOn = Utils::BoolText::Parse(_store.GetString("music", "true"));
}

void SettingsService::ApplyPrefs() {
    _haptics.SetEnabled(_isVibrationOn);
}

void SettingsService::SavePrefs() {
    _store.SetString("vibration", Utils::BoolText::ToText(_isVibrationOn));
    _store.SetString("sound", Utils::BoolText::ToText(_isSoundOn));
    _store.SetString("music", Utils::BoolText::ToText(_isMusicOn));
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
    SoundUpdated.Raise(isOn);
}

void SettingsService::MusicOn(bool isOn) {
    if (isOn == _isMusicOn) return;
    _isMusicOn = isOn;
    SavePrefs();
    ApplyPrefs();
    MusicUpdated.Raise(isOn);
}

} // namespace Services
