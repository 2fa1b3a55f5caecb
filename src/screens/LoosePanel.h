#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "screens/Panel.h"
#include "screens/elements/LocalisationParameters.h"
#include "screens/elements/TapPulse.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class UiAnimator;
} // namespace Platform

namespace CrossPromo {
class CrossPromoView;
}

namespace Screens {

struct ScreenServices;
namespace Controls {
class ButtonFade;
class CircleTimer;
} // namespace Controls

// The lost stage: tap anywhere to play the level again (after an interstitial when one is due), pay
// crystals to replay the stage, or skip the level for a rewarded video. The game flow is paused from
// the opening to the closing, so a late verdict of the lost stage changes nothing.
class LoosePanel : public Panel {
public:
    struct Parts {
        Platform::Button* againButton = nullptr;          // the whole screen
        Controls::ButtonFade* againFade = nullptr;        // its tap text coming in
        CrossPromo::CrossPromoView* crossPromo = nullptr; // another game's banner; null without one
        Platform::Button* videoButton = nullptr;
        Platform::Button* timerButton = nullptr;
        Controls::CircleTimer* timer = nullptr;
        Platform::CanvasGroup* tapText = nullptr;      // with the key picture
        Platform::CanvasGroup* tapTextNoKey = nullptr; // without it
        Platform::Button* payButton = nullptr;
        Platform::Text* payText = nullptr;
        Platform::Text* scoreText = nullptr;
        Platform::UiAnimator* crystalAnimator = nullptr;
        Platform::SceneObject* score = nullptr;
        Platform::SceneObject* videoImage = nullptr;
        Platform::SceneObject* videoText = nullptr;
        Platform::SceneObject* videoText2 = nullptr;
        Platform::CanvasGroup* keyImage = nullptr;
        Platform::CanvasGroup* blur = nullptr; // the dimmed backdrop
        Platform::SceneObject* looseDot = nullptr;
        // The play screen's restart button, looked up when needed (it belongs to another screen).
        std::function<Platform::Button*()> replayButton;
    };
    static constexpr const char* CROSS_PROMO_PLACEMENT = "revivescreen";
    static constexpr float VIDEO_FIRST_SECONDS = 2.5f;
    static constexpr float TAP_FADE_SECONDS = 1.0f;
    static constexpr float SCORE_COUNT_SECONDS = 1.0f;
    static constexpr float BLUR_SIZE = 7.0f;
    // The banner's least scale and its clearance under the top bar's stage dots, in canvas units.
    static constexpr float CROSS_PROMO_MIN_SCALE = 0.5f;
    static constexpr float CROSS_PROMO_CLEARANCE = 12.0f;

    explicit LoosePanel(ScreenServices& services) : _services(services) {}

    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    std::optional<std::string> Parameter(std::string_view name) const;
    // The countdown ring ran out: play again, unless a video skip has started.
    void OnTimer();
    void BlurEffectOn();
    void BlurEffectOff();

    bool TimerAvail() const { return _timerAvail; }
    bool RetryInProgress() const { return isRetryInProgress; }
    // The pay button is up (enough crystals and paying allowed).
    bool PayShown() const;

protected:
    void BeforeOpen() override;
    void OnOpening() override;
    void OnClosing() override;
    void OnClose() override;

private:
    void FitCrossPromo();
    bool KeysOnLevel() const;
    Platform::CanvasGroup* ShownTapText() const;
    Platform::Routine ShowTapButtonAfter(float seconds);
    void ShowTapButton();
    void PlayAgain();
    Platform::Routine PlayAgainRoutine();
    void Restart();
    void Skip();
    void SkipAnswered(bool watched);
    void Pay();
    void SetBlur(float value);
    void Connect(Platform::Button* button, Platform::Subscription& id, std::function<void()> handler);
    void Disconnect(Platform::Button* button, Platform::Subscription& id);

    ScreenServices& _services;
    Parts _parts;
    float _blurValue = 0.0f;
    bool _timerAvail = false;
    bool isRetryInProgress = false;
    bool _skipRequested = false;
    Elements::LocalisationParameters _parameters;
    Platform::Subscription _again = 0;
    Platform::Subscription _video = 0;
    Platform::Subscription _timerClick = 0;
    Platform::Subscription _pay = 0;
    Platform::Subscription _adWatched = 0, _adCanceled = 0, _adFailed = 0;
    Platform::RoutineHandle _showTap = 0;
    Platform::Tween _keyFade;
    Platform::Tween _blurTween;
    Elements::TapPulse _tapPulse;
    Elements::TapPulse _tapPulseNoKey;
};

} // namespace Screens
