#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/tween/Sequence.h"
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
class RectTransform;
class SceneObject;
class Text;
class UiAnimator;
} // namespace Platform

namespace Screens {

struct ScreenServices;
namespace Controls {
class BonusLevelController;
}

// The end of a won level: the level's crystals counted up, the share of players behind, the path to
// the next bonus level (or, after a bonus level, an offer to multiply its crystals for a rewarded
// video), and a tap anywhere to go on to the next level.
class VictoryPanel : public Panel {
public:
    struct Parts {
        Platform::SceneObject* tapTex = nullptr; // "tap to continue"
        Platform::Text* levelCrystalsText = nullptr;
        Platform::Text* levelNumber = nullptr;
        Platform::Text* levelNumberBlack = nullptr; // its shadow
        Platform::RectTransform* centerImage = nullptr;
        Platform::Image* maskFill = nullptr;   // radial ring around the crystals
        Platform::Button* tapButton = nullptr; // the whole screen
        Platform::Image* backgroundQuad = nullptr;
        Platform::UiAnimator* collectedAnimation = nullptr;
        Platform::Button* videoButton = nullptr;
        Controls::BonusLevelController* bonusLevelController = nullptr;
        Platform::SceneObject* bonusProgress = nullptr; // the path with its caption
        Platform::SceneObject* records = nullptr;
        Platform::Text* multText = nullptr;
        Platform::SceneObject* victoryText = nullptr;
        Platform::SceneObject* lvlText = nullptr;
        Platform::SceneObject* levelNumberText = nullptr;
        Platform::SceneObject* bonusText = nullptr;
        Platform::SceneObject* bonusRing = nullptr; // the badge's rim after a bonus level
        Platform::CanvasGroup* thanksText = nullptr;
        Platform::SceneObject* levelsToBonusText = nullptr;
        Platform::SceneObject* bonusActivated = nullptr;
        Platform::SceneObject* continueButton = nullptr;
        std::function<void()> particles; // the burst behind the crystals
    };
    static constexpr float BACKGROUND_ALPHA = 0.9f;
    static constexpr float COUNT_SECONDS = 2.0f;
    static constexpr float THANKS_DELAY = 2.5f;
    static constexpr float INTERSTITIAL_DELAY = 0.5f;

    explicit VictoryPanel(ScreenServices& services) : _services(services) {}

    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // The localisation parameters this screen answers while open.
    std::optional<std::string> Parameter(std::string_view name) const;
    int Reach() const { return reach; }
    bool AdsWatched() const { return _adsWatched; }
    void BlurEffectOn() {}

protected:
    void OnOpening() override;
    void OnOpen() override;
    void OnClosing() override;
    void OnClose() override;

private:
    bool IsBonusLevel() const;
    void Continue();
    void WatchVideo();
    void AdWatched(bool watched);
    void CountCrystals(int from, int to, bool plus);
    void FadeBackground(float to, float delay);
    void TweenMask(float to, float seconds);
    void StartVideoPulse();
    void ConnectTap();
    void DisconnectButtons();

    ScreenServices& _services;
    Parts _parts;
    int reach = 0;
    bool _adsWatched = false;
    bool _videoRequested = false;
    int _winsToBonus = 0; // as the screen opened: the level moves on while it fades out
    Elements::LocalisationParameters _parameters;
    Platform::Subscription _tap = 0;
    Platform::Subscription _video = 0;
    Platform::Subscription _adWatched = 0;
    Platform::Subscription _lateCrystal = 0;
    Platform::RoutineHandle _count = 0;
    int _counted = 0; // where the crystals' count stands (or is heading)
    Platform::Tween _background;
    Platform::Tween _mask;
    Platform::Tween _thanks;
    Platform::Sequence _videoPulse;
    Elements::TapPulse _tapPulse;
};

} // namespace Screens
