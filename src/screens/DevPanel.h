#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "screens/Panel.h"

#include <vector>

namespace Platform {
class Button;
class Engine;
class RectTransform;
class SceneObject;
class Slider;
class Text;
} // namespace Platform

namespace Screens {

namespace Controls {
class ButtonToggleImageSwap;
class LevelsLoader;
class SliderController;
} // namespace Controls

struct ScreenServices;

// The developer panel: the developer menu's face in the game's own interface, where no window draws
// it (a phone, a run without Dear ImGui): the level list, god mode, the constraint toggle, hide
// screens, green screen, the test level, the gravity slider and the full reset (a second tap within
// RESET_CONFIRM_SECONDS confirms it). A card at the top of the screen that catches only what it
// covers, so play goes on under it. Closing it closes the developer menu (which opens the menu again
// when it was opened from there).
class DevPanel : public Panel {
public:
    static constexpr int COLUMNS = 6;
    static constexpr float RESET_CONFIRM_SECONDS = 3.0f;

    explicit DevPanel(ScreenServices& services) : _services(services) {}

    void Layout(Platform::Engine& engine);

    Platform::Button& CloseButton() const { return *_close; }
    Platform::Button& ResetButton() const { return *_reset; }
    Platform::Button& TestLevelButton() const { return *_testLevel; }
    Platform::Button& ChromaKeyButton() const { return *_chromaKey; }
    Controls::ButtonToggleImageSwap& GodModeToggle() const { return *_godMode; }
    Controls::ButtonToggleImageSwap& ConstraintsToggle() const { return *_constraints; }
    Controls::ButtonToggleImageSwap& HideScreensToggle() const { return *_hideScreens; }
    Platform::Slider& GravitySlider() const { return *_gravity; }
    Controls::LevelsLoader& Levels() const { return *_levels; }
    bool ResetAsked() const { return _resetAsked != 0; }

protected:
    void OnOpening() override;
    void OnClosing() override;

private:
    Controls::ButtonToggleImageSwap& Toggle(Platform::Engine& engine, const char* name, const char* label,
                                            Platform::SceneObject& parent, int column);
    Platform::Button& Action(Platform::Engine& engine, const char* name, const char* label,
                             Platform::SceneObject& parent, int column);
    void Connect();
    void Disconnect();
    void AskReset();
    Platform::Routine ForgetReset();

    ScreenServices& _services;
    Platform::RectTransform* _card = nullptr;
    Platform::RectTransform* _lower = nullptr; // everything under the level list
    Platform::Text* _status = nullptr;
    Platform::Button* _close = nullptr;
    Platform::Button* _reset = nullptr;
    Platform::Text* _resetLabel = nullptr;
    Platform::Button* _testLevel = nullptr;
    Platform::Button* _chromaKey = nullptr;
    Controls::ButtonToggleImageSwap* _godMode = nullptr;
    Controls::ButtonToggleImageSwap* _constraints = nullptr;
    Controls::ButtonToggleImageSwap* _hideScreens = nullptr;
    Platform::Slider* _gravity = nullptr;
    Controls::SliderController* _gravityController = nullptr;
    Controls::LevelsLoader* _levels = nullptr;
    std::vector<Platform::Subscription> _buttons; // close, reset, test level, green screen
    Platform::Subscription _god = 0, _cons = 0, _hide = 0;
    Platform::RoutineHandle _resetAsked = 0;
};

} // namespace Screens
