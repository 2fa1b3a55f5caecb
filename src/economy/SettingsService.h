#pragma once

#include "platform/core/Event.h"
#include "util/IInitializable.h"

namespace Platform {
class IHaptics;
class KeyValueStore;
} // namespace Platform

namespace Economy {

// The player's switches for vibration, sound effects and music, kept as "True"/"False" under
// "vibration", "sound" and "music". The vibration switch is handed to the haptics service, which drops
// every request while it is off.
class SettingsService : public Util::IInitializable {
public:
    SettingsService(Platform::KeyValueStore& store, Platform::IHaptics& haptics);

    Platform::Event<bool> SoundUpdated;
    Platform::Event<bool> MusicUpdated;

    bool IsVibrationOn() const { return _isVibrationOn; }
    bool IsSoundOn() const { return _isSoundOn; }
    bool IsMusicOn() const { return _isMusicOn; }

    void Initialize() override;
    void LoadPrefs();
    void ApplyPrefs();
    void SavePrefs();
    // Stores and applies the switch even when it did not change; no event.
    void VibrationOn(bool isOn);
    // Nothing happens when the switch is already in that state.
    void SoundOn(bool isOn);
    void MusicOn(bool isOn);

private:
    Platform::KeyValueStore& _store;
    Platform::IHaptics& _haptics;
    bool _isVibrationOn = true;
    bool _isSoundOn = false;
    bool _isMusicOn = false;
};

} // namespace Economy
