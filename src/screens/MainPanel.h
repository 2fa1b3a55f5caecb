#pragma once

#include "screens/Panel.h"

#include "platform/core/Event.h"

namespace Platform {
class Button;
class Engine;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// The small menu over play: go on playing, give the stage up (to the loss screen), or open the
// developer menu in builds that have one.
class MainPanel : public Panel {
public:
    explicit MainPanel(ScreenServices& services) : _services(services) {}

    // Builds the menu under the panel's object.
    void Layout(Platform::Engine& engine);

    Platform::Button& ResetButton() const { return *_resetButton; }
    Platform::Button& CloseButton() const { return *_closeButton; }
    Platform::Button& DevMenuButton() const { return *_devMenuButton; }

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnClosing() override;

private:
    void GiveUp();
    void Disconnect();

    ScreenServices& _services;
    Platform::Button* _devMenuButton = nullptr;
    Platform::Button* _resetButton = nullptr;
    Platform::Button* _closeButton = nullptr;
    Platform::Subscription _reset = 0, _close = 0;
};

} // namespace Screens
