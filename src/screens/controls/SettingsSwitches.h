#pragma once

#include "platform/core/Component.h"
#include "screens/elements/Subscriptions.h"

namespace Platform {
class Engine;
class SceneObject;
class Toggle;
} // namespace Platform

namespace Screens {
struct ScreenServices;
} // namespace Screens

namespace Screens::Controls {

// The player's three switches, sound, music and vibration, one row each with its name on the left:
// in the start screen's drop-down and in the menu. They show the settings as they stand every frame
// (a switch changed on the other screen reads true here too) and change them while connected.
class SettingsSwitches : public Platform::Component {
public:
    static constexpr float ROW_HEIGHT = 150.0f;
    static constexpr float HEIGHT = 3 * ROW_HEIGHT;

    explicit SettingsSwitches(ScreenServices& services) : _services(services) {}

    // The rows under `parent`, the first `top` units below its top edge, labels `inset` in from its left
    // edge and switches from its right one; the component goes on `parent`.
    static SettingsSwitches& Create(Platform::Engine& engine, Platform::SceneObject& parent,
                                    ScreenServices& services, float top, float inset);

    // The switches take the settings' states, without a change being told.
    void Show();
    // A tap on a switch changes its setting (with the button sound) from now until Disconnect.
    void Connect();
    void Disconnect();
    void LateUpdate() override { Show(); }
    void OnDestroy() override { Disconnect(); }

    Platform::Toggle& Sound() const { return *_sound; }
    Platform::Toggle& Music() const { return *_music; }
    Platform::Toggle& Vibration() const { return *_vibration; }

private:
    void SoundChanged(bool isOn);
    void MusicChanged(bool isOn);
    void VibrationChanged(bool isOn);
    void PlayButtonSound();

    ScreenServices& _services;
    Platform::Toggle* _sound = nullptr;
    Platform::Toggle* _music = nullptr;
    Platform::Toggle* _vibration = nullptr;
    Elements::Subscriptions _subscriptions;
};

} // namespace Screens::Controls
