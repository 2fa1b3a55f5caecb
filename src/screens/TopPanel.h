#pragma once

#include "screens/Panel.h"
#include "screens/elements/Subscriptions.h"

#include <functional>

namespace Platform {
class Button;
class Engine;
class SceneObject;
class Text;
class UiAnimator;
} // namespace Platform

namespace Screens {

struct ScreenServices;
namespace Controls {
class ProgressController;
}
namespace Controls {
class BonusBallsController;
}
namespace Controls {
class RestartButton;
class SkipByRewardedButton;
} // namespace Controls

// The bar over the play area: the level being played and the next one with the stage dots between
// them (or, on a bonus level, the balls left), the crystal balance, the menu and restart buttons and
// the skip button. Only its buttons catch the pointer, so the ball can be dragged under it.
class TopPanel : public Panel {
public:
    explicit TopPanel(ScreenServices& services) : _services(services) {}

    // Builds the bar's contents under the panel's object.
    void Layout(Platform::Engine& engine);

    // The win sequence takes the skip button away before the bars close.
    void DeactivateSkipButton();
    // Whether a rewarded advertisement could pay for a skip now; without one the skip button stays
    // hidden (the skip by advertisement is not wired in yet).
    void SetSkipAvailability(std::function<bool()> available) { _skipAvailable = std::move(available); }

    Platform::Text& CurrentLevelText() const { return *_currentLevelText; }
    Platform::Text& NextLevelText() const { return *_nextLevelText; }
    Platform::Text& CrystalCountText() const { return *_crystalCountText; }
    Platform::SceneObject& BonusText() const { return *_bonusText; }
    Controls::ProgressController& Progress() const { return *_progressController; }
    Controls::BonusBallsController& BonusBalls() const { return *_bonusController; }
    Platform::Button& SkipButton() const { return *_skipByRewardedButton; }
    Controls::SkipByRewardedButton& SkipByRewarded() const { return *_skip; }
    Platform::Button& MenuButton() const { return *_menuButton; }
    Controls::RestartButton& Restart() const { return *_restartButton; }
    // The second row: the level badges and the stage dots.
    Platform::SceneObject* ProgressRow() const { return _progressRow; }

protected:
    void OnOpening() override;
    void OnClose() override;

private:
    void WriteLevelNumbers();
    void UpdateBonusBalls();
    void OpenMenu();

    ScreenServices& _services;
    Platform::Text* _currentLevelText = nullptr;
    Platform::Text* _nextLevelText = nullptr;
    Platform::Text* _crystalCountText = nullptr;
    Platform::UiAnimator* _crystallAnimator = nullptr;
    Controls::ProgressController* _progressController = nullptr;
    Platform::SceneObject* _progressRow = nullptr;
    Platform::SceneObject* _bonusText = nullptr;
    Controls::BonusBallsController* _bonusController = nullptr;
    Platform::Button* _skipByRewardedButton = nullptr;
    Controls::SkipByRewardedButton* _skip = nullptr;
    Platform::Button* _menuButton = nullptr;
    Controls::RestartButton* _restartButton = nullptr;
    std::function<bool()> _skipAvailable;
    Elements::Subscriptions _subscriptions;
};

} // namespace Screens
