#pragma once

#include "screens/Panel.h"

#include "platform/core/Event.h"

namespace Platform {
class Button;
class Engine;
class Image;
class SceneObject;
} // namespace Platform

namespace Screens {

struct ScreenServices;
namespace Controls {
class SettingsSwitches;
}

// The menu over play: the sound, music and vibration switches, go on playing, give the stage up (to the
// loss screen; only while a stage is being played), or open the developer menu in builds that have one.
// It lies over every other screen and stands the game still from its opening to its closing: the
// clocks, the physics, the flow and the screens under it stop, and only the menu takes the pointer.
class MainPanel : public Panel {
public:
    explicit MainPanel(ScreenServices& services) : _services(services) { _ignoreTimeScale = true; }

    // Builds the menu under the panel's object.
    void Layout(Platform::Engine& engine);

    Platform::Button& ResetButton() const { return *_resetButton; }
    Platform::Button& CloseButton() const { return *_closeButton; }
    Platform::Button& DevMenuButton() const { return *_devMenuButton; }
    // Restores the purchases the store holds; shown while the store is open.
    Platform::Button& RestoreButton() const { return *_restoreButton; }
    Controls::SettingsSwitches& Switches() const { return *_switches; }
    // Whether the game stands still for the menu.
    bool Pausing() const { return _pausing; }

    void OnDestroy() override;

protected:
    void OnOpening() override;
    void OnOpen() override;
    void OnClose() override;
    void OnClosing() override;

private:
    void GiveUp();
    void Disconnect();
    void Resume();
    // A stage is being played: the bars are up and no other screen stands over them.
    bool InPlay() const;
    void ShowGiveUp(bool shown);
    bool DevMenuShown() const;

    ScreenServices& _services;
    Platform::Image* _card = nullptr;
    Controls::SettingsSwitches* _switches = nullptr;
    Platform::Button* _devMenuButton = nullptr;
    Platform::Button* _restoreButton = nullptr;
    Platform::Button* _resetButton = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Subscription _reset = 0, _close = 0, _dev = 0;
    bool _pausing = false;
    float _resumeScale = 1.0f;
};

} // namespace Screens
