#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"
#include "screens/Panel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class Engine;
class RawImage;
class RectTransform;
class SceneObject;
class Text;
class UiAnimator;
} // namespace Platform
namespace Economy {
class RewardBase;
}
namespace Integration {
struct AdsEventArgs;
}

namespace Screens {

struct ScreenServices;
namespace Elements {
class BackgroundEffect;
}

namespace Reward {

class KeyIcon;
class RewardElement;

// The reward chest, opened by the game flow after a won level with three keys: nine boxes show their
// prizes, close, gather in the middle and spread out again with the prizes secretly re-packed; then
// each tap opens one box for one key. With the keys spent, an advertisement gives three more, twice per
// chest at most; the skip button closes the chest.
class RewardPanel : public Panel {
public:
    static constexpr int BOXES = 9;
    static constexpr int COLS = 3;
    static constexpr int KEY_ICONS = 3;
    static constexpr int AD_ROUNDS = 2;
    static constexpr float KEYS_FADE_DELAY = 5.5f;
    static constexpr float CONTINUE_DELAY = 2.0f;
    static constexpr float BEST_SCALE = 0.66f;
    static constexpr float WINDOW_SHARE = 0.47f; // of the screen's height, at most

    struct Parts {
        Platform::SceneObject* keysLayout = nullptr;
        std::array<KeyIcon*, KEY_ICONS> keyIcons{};
        Platform::UiAnimator* crystalAnimator = nullptr;
        Platform::Text* scoreText = nullptr;
        Platform::Button* skipButton = nullptr;
        Platform::CanvasGroup* skipText = nullptr;
        Platform::CanvasGroup* skipTextContinue = nullptr;
        Platform::SceneObject* bestRoot = nullptr;
        Platform::RawImage* bestPicture = nullptr; // the shown super prize, under bestRoot
        Platform::SceneObject* rewardGetted = nullptr;
        Platform::SceneObject* tapText = nullptr;
        Platform::SceneObject* window = nullptr;
        Platform::CanvasGroup* keysGroup = nullptr;
        Platform::CanvasGroup* videoImage = nullptr;
        Platform::Button* videoButton = nullptr;
        std::array<RewardElement*, BOXES> elements{};
        Elements::BackgroundEffect* background = nullptr;
    };

    explicit RewardPanel(ScreenServices& services) : _services(services) {}
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // After the win (the victory screen follows) or at the game's start with a chest still due (the start
    // screen follows).
    void SetAfterWin(bool afterWin) { _afterWin = afterWin; }

    void Update() override;

    // A box was paid (as its opening starts): the prize (none for an empty box) and its crystals.
    Platform::Event<const Economy::RewardBase*, std::int32_t> OnBoxOpened;

    // What a player sees: every box re-packed and tappable; keys left to open with.
    bool Packed() const { return _shuffledCount >= BOXES; }
    int KeysLeft() const;
    bool AdWatched() const { return _adWatched; }
    int AdWatchedCount() const { return _adWatchedCount; }
    const std::vector<Economy::RewardBase*>& Rewards() const { return _rewards; }
    const std::vector<std::int32_t>& Amounts() const { return _crystaslCount; }
    int SumCoins() const { return _sumCoins; }
    bool SuperPrize() const { return _superPrize; }
    // The super prize shown above the boxes (none: the already-won mark or nothing).
    const Economy::RewardBase* BestReward() const { return _bestReward; }

    void ElementClicked(RewardElement& box);
    void ShowAd();
    void AdWatched(const Integration::AdsEventArgs& result);

protected:
    void OnInit() override;
    void OnOpening() override;
    void OnClosing() override;

private:
    void ElementShuffled(RewardElement& box);
    void ElementOpened(RewardElement& box, Economy::RewardBase* reward);
    void AllShuffled();
    void SetBestReward(Economy::RewardBase* reward);
    void ShowVideoButton();
    void ShowContinue();
    void ClosePanel();
    void Unlisten();
    Platform::Routine OpenReward(RewardElement& box);
    Platform::Routine ShowContinueAfter(float seconds);
    Platform::Routine ShowKeysAfter(float seconds);
    void FadeIn(Platform::CanvasGroup* group, float seconds);

    ScreenServices& _services;
    Parts _parts;
    bool _afterWin = true;
    bool _adWatched = false;
    int _adWatchedCount = 0;
    bool crystalsIncrementing = false;
    int _startCrystals = 0;
    int _sumCoins = 0;
    bool _superPrize = false;
    int _shuffledCount = 0;
    Economy::RewardBase* _bestReward = nullptr;
    std::vector<Economy::RewardBase*> _rewards;
    std::vector<std::int32_t> _crystaslCount;
    std::int32_t _miniGameNumber = 0;
    bool _hintStarted = false;
    Platform::Subscription _watched = 0;
    Platform::Subscription _crystal = 0;
    Platform::Subscription _skip = 0;
    Platform::Subscription _video = 0;
    std::array<Platform::Subscription, BOXES> _clicked{}, _opened{}, _shuffled{};
    Platform::RoutineHandle _continue = 0;
    Platform::RoutineHandle _keys = 0;
    Platform::Vector3 _windowScale{1, 1, 1};
};

} // namespace Reward
} // namespace Screens
