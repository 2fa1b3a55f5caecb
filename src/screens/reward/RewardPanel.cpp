/*
 * Runs one chest from opening to closing: deals prizes to the boxes, re-packs them once all have
 * shuffled, then turns taps into paid prizes. OnOpening() resets the chest's state and subscribes
 * to the boxes; ElementShuffled() counts their reports, and AllShuffled() packs them, which lets
 * ElementClicked() accept taps. A tap uses up a key icon and starts OpenReward(), which pays and
 * saves before the box animates. When the icons run out, ShowVideoButton() offers an advertisement
 * or the way out, and AdWatched() refills the icons. OnClosing() reports the totals, drops the
 * subscriptions and opens the next screen.
 */
#include "screens/reward/RewardPanel.h"

#include "economy/BallItem.h"
#include "economy/BallReward.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/RewardService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IHaptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/GameFlowController.h"
#include "screens/KeysPanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/VictoryPanel.h"
#include "screens/elements/BackgroundEffect.h"
#include "screens/elements/CountingText.h"
#include "screens/reward/KeyIcon.h"
#include "screens/reward/RewardElement.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace Screens::Reward {

namespace {
constexpr std::string_view MINI_GAMES_PLAYED = "miniGamesPlayed";

// A uniform permutation of 0..n-1 (the utilities' lazy shuffle, taken whole).
std::vector<std::size_t> Shuffled(std::size_t n, Platform::IRandom& random) {
    // Step i swaps place i with one drawn from i..n-1, so the places before it stay settled. With
    // n = 3 the draws have 3 and then 2 outcomes, one for each of the 6 orders. The upper bound of
    // Range() has to be exclusive, or order[n] could be touched.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Written as i + 1 < n because n - 1 would wrap around for an unsigned n of 0; with 0 or 1
    // elements the loop does not run.
    for (std::size_t i = 0; i + 1 < n; ++i)
        std::swap(order[i],
                  order[static_cast<std::size_t>(random.Range(static_cast<int>(i), static_cast<int>(n)))]);
    return order;
}
} // namespace

// Counts the unused icons on the panel, not the balance in KeysService, so the icons decide
// whether a tap may open a box. A null icon counts as no key.
int RewardPanel::KeysLeft() const {
    return static_cast<int>(std::count_if(_parts.keyIcons.begin(), _parts.keyIcons.end(),
                                          [](const KeyIcon* icon) { return icon && !icon->IsUsed(); }));
}

void RewardPanel::OnInit() {
    if (_parts.skipButton && !_skip) _skip = _parts.skipButton->AddListener([this] { ClosePanel(); });
    // A negative stored count is lifted to 0. OnOpening() adds one per chest, but the number is
    // written back only when a box is opened, in OpenReward().
    if (_services.store) _miniGameNumber = std::max(0, _services.store->GetInt(MINI_GAMES_PLAYED, 0));
    // The scene's own scale is the target of the opening tween unless OnOpening() can work out a
    // fit from the window's parent.
    if (_parts.window) _windowScale = _parts.window->GetTransform().LocalScale();
}

void RewardPanel::FadeIn(Platform::CanvasGroup* group, float seconds) {
    if (!group) return;
    group->Object().SetActive(true);
    group->SetAlpha(0.0f);
    GetEngine()
        .Tweens()
        .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                   seconds)
        .SetTarget(Platform::TweenTarget{group, group->Object().Lifetime()});
}

void RewardPanel::OnOpening() {
    Platform::Engine& engine = GetEngine();
    ++_miniGameNumber;
    if (_services.sound) _services.sound->PlaySound("rewardOpen");
    // Totals of this chest alone: OnClosing() reports the first two, and _shuffledCount at 0 makes
    // Packed() false until the boxes report again.
    _sumCoins = 0;
    _superPrize = false;
    _shuffledCount = 0;
    // The hint pulses without end (-1 loops, back and forth), so it is started once per panel;
    // starting it at each opening would stack tweens on the same scale.
    if (_parts.tapText && !_hintStarted) {
        _hintStarted = true;
        Platform::Transform* t = &_parts.tapText->GetTransform();
        engine.Tweens()
            .To<Platform::Vector3>([t] { return t->LocalScale(); },
                                   [t](Platform::Vector3 s) { t->SetLocalScale(s); }, {1.05f, 1.05f, 1.0f},
                                   1.0f)
            .SetLoops(-1, Platform::LoopType::Yoyo)
            .SetTarget(Platform::TweenTarget{t, _parts.tapText->Lifetime()});
    }
    // Clears the last chest's picture; the choice for this chest follows below, once its rewards
    // are known.
    SetBestReward(nullptr);

    if (_parts.skipText) {
        _parts.skipText->Object().SetActive(true);
        _parts.skipText->SetAlpha(1.0f);
    }
    if (_parts.skipTextContinue) _parts.skipTextContinue->Object().SetActive(false);
    _adWatched = false;
    _adWatchedCount = 0;
    if (_parts.skipButton) _parts.skipButton->Object().SetActive(false);
    if (_parts.keysLayout) _parts.keysLayout->SetActive(true);
    if (_parts.keysGroup) _parts.keysGroup->SetAlpha(0.0f);
    if (_parts.tapText) _parts.tapText->SetActive(true);
    // A delayed fade left from an earlier opening is stopped first, so that _keys refers to the
    // only one pending.
    if (_keys) StopRoutine(_keys);
    _keys = StartRoutine(ShowKeysAfter(KEYS_FADE_DELAY));

    if (_parts.videoButton) {
        _parts.videoButton->Object().SetActive(false);
        if (!_video) _video = _parts.videoButton->AddListener([this] { ShowAd(); });
    }
    if (_services.integration && !_watched)
        _watched = _services.integration->OnAdWatched.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs& e) { AdWatched(e); });

    _crystaslCount.clear();
    // The balance the score text shows. Taking it here keeps Update() from counting up crystals
    // that were collected before the chest opened.
    _startCrystals = _services.crystals ? _services.crystals->CollectedCount() : 0;
    crystalsIncrementing = false;
    if (_parts.scoreText) _parts.scoreText->SetText(std::to_string(_startCrystals));

    Economy::RewardService* rewards = _services.rewards;
    // True for counts 0, 1 and 2. It also implies that rewards is not null, which the MarbleBall()
    // call further down relies on.
    const bool firstChest = rewards && rewards->PrizesOpen() < 3;
    _rewards = rewards ? rewards->RandomRewards(BOXES, firstChest) : std::vector<Economy::RewardBase*>(BOXES);
    // A one-entry fallback, so that the draw below has something to index when the settings are
    // absent or list no amounts; the boxes then get 0. It needs a name because amounts only refers
    // to it.
    const std::vector<std::int32_t> noAmounts{0};
    const std::vector<std::int32_t>& amounts = _services.remote && !_services.remote->RewardCrystals().empty()
                                                   ? _services.remote->RewardCrystals()
                                                   : noAmounts;
    for (int i = 0; i < BOXES; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const std::int32_t amount =
            amounts[static_cast<std::size_t>(engine.Random().Range(0, static_cast<int>(amounts.size())))];
        // Only what the box shows at first is filled in here: an empty slot borrows the first
        // reward, or else FirstCrystals(). _rewards keeps its null, and AllShuffled() puts a
        // crystals pair in its place.
        Economy::RewardBase* reward = _rewards[slot] ? _rewards[slot] : _rewards[0];
        if (!reward && rewards) reward = &rewards->FirstCrystals();
        RewardElement* box = _parts.elements[slot];
        // Pushed before the null check, so that _crystaslCount stays index for index with
        // _rewards, which AllShuffled() pairs up.
        _crystaslCount.push_back(amount);
        if (!box) continue;
        // Slots run row by row: slot 5 goes to column 5 % 3 = 2 and row 5 / 3 = 1.
        box->Init(reward, i % COLS, i / COLS, amount, _services.sound);
        // A zero handle means not subscribed. The check keeps a box from calling the same handler
        // twice, which would count one shuffle or one prize double.
        if (!_clicked[slot])
            _clicked[slot] = box->OnClicked.Subscribe([this](RewardElement& b) { ElementClicked(b); });
        if (!_opened[slot])
            _opened[slot] = box->OnOpen.Subscribe(
                [this](RewardElement& b, Economy::RewardBase* r) { ElementOpened(b, r); });
        if (!_shuffled[slot])
            _shuffled[slot] = box->OnShuffled.Subscribe([this](RewardElement& b) { ElementShuffled(b); });
    }
    // The super prize: in the first chest the "Marble" ball (the mark once it is owned); later the ball
    // packed into this chest, if there is one.
    if (firstChest) {
        SetBestReward(rewards->MarbleBall());
    } else {
        Economy::RewardBase* ball = nullptr;
        // There is no break, so with several balls in the chest the last one is displayed.
        for (Economy::RewardBase* r : _rewards)
            if (r && r->AsBall()) ball = r;
        if (ball)
            SetBestReward(ball);
        else if (_parts.rewardGetted)
            _parts.rewardGetted->SetActive(false);
    }

    for (KeyIcon* icon : _parts.keyIcons)
        if (icon) icon->Setup();

    if (Platform::SceneObject* window = _parts.window) {
        // The grid takes at most its share of a short screen's height (a 4:3 phone).
        const auto* area =
            window->Parent() ? window->Parent()->GetComponent<Platform::RectTransform>() : nullptr;
        const auto* own = window->GetComponent<Platform::RectTransform>();
        if (area && own && own->Height() > 0.0f) {
            // The fit can shrink the window but not enlarge it. With a parent 1000 high, a window
            // 600 high gets 1000 * 0.47 / 600, about 0.78, while one 400 high would get 1.175 and
            // is held at 1.
            const float fit = std::min(1.0f, area->Height() * WINDOW_SHARE / own->Height());
            _windowScale = {fit, fit, 1.0f};
        }
        Platform::Transform* t = &window->GetTransform();
        t->SetLocalScale({0, 0, 1});
        engine.Tweens()
            .To<Platform::Vector3>([t] { return t->LocalScale(); },
                                   [t](Platform::Vector3 s) { t->SetLocalScale(s); }, _windowScale, 1.5f)
            .SetEase(Platform::Ease::OutBack)
            .SetTarget(Platform::TweenTarget{t, window->Lifetime()});
    }
    if (_parts.background) _parts.background->ShowGlow();
    // The chest is due: what the player holds is on disk before the first box can be opened.
    if (_services.saves) _services.saves->Flush();
}

Platform::Routine RewardPanel::ShowKeysAfter(float seconds) {
    co_await Platform::WaitForSeconds{seconds};
    // Marks the routine as over, so that OnOpening() and OnClosing() do not stop a handle that has
    // already run its wait.
    _keys = 0;
    Platform::CanvasGroup* group = _parts.keysGroup;
    if (!group) co_return;
    GetEngine()
        .Tweens()
        .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, 0.5f)
        .SetTarget(Platform::TweenTarget{group, group->Object().Lifetime()});
}

// Compares balances instead of listening for payments: a difference from _startCrystals starts one
// 2-second count, and later changes wait for it to end. If the text stands at 100 and the balance
// becomes 110, it counts 100 to 110; should the balance reach 125 meanwhile, the next count goes
// from 110 to 125.
void RewardPanel::Update() {
    if (!_isOpen || !_services.crystals || !_services.async) return;
    const int balance = _services.crystals->CollectedCount();
    if (balance == _startCrystals || crystalsIncrementing) return;
    crystalsIncrementing = true;
    if (_parts.crystalAnimator) _parts.crystalAnimator->SetTrigger("Collected");
    Platform::Text* text = _parts.scoreText;
    Platform::UiAnimator* animator = _parts.crystalAnimator;
    // The count runs on the shared runner and may outlive this panel, so the last callback checks
    // this token before it touches a member.
    const std::weak_ptr<const void> alive = Object().Lifetime();
    _services.async->StartRoutine(Elements::CountingText(
        GetEngine(),
        [text, animator](int value) {
            if (text) text->SetText(std::to_string(value));
            if (animator) animator->SetTrigger("Collected");
        },
        _startCrystals, balance, 2.0f,
        [this, balance, alive] {
            if (alive.expired()) return;
            // The captured balance, not the current one, so that crystals which came in during the
            // count still show up as a difference.
            _startCrystals = balance;
            crystalsIncrementing = false;
        }));
}

// Switches both displays together: a ball shows its picture and hides the mark, while null or
// another kind of reward does the reverse.
void RewardPanel::SetBestReward(Economy::RewardBase* reward) {
    _bestReward = reward;
    const Economy::BallReward* ball = reward ? reward->AsBall() : nullptr;
    if (_parts.rewardGetted) _parts.rewardGetted->SetActive(!ball);
    if (_parts.bestPicture) {
        _parts.bestPicture->Object().SetActive(ball != nullptr);
        const Economy::BallItem* item = ball ? ball->BallItem() : nullptr;
        _parts.bestPicture->SetTexture(item ? item->Image() : nullptr);
        _parts.bestPicture->GetTransform().SetLocalScale({BEST_SCALE, BEST_SCALE, 1.0f});
    }
}

// A box counts once per chest: its subscription is dropped at its first report, and OnOpening()
// makes a new one. The ninth report triggers the packing.
void RewardPanel::ElementShuffled(RewardElement& box) {
    for (std::size_t i = 0; i < _parts.elements.size(); ++i)
        if (_parts.elements[i] == &box && _shuffled[i]) {
            box.OnShuffled.Unsubscribe(_shuffled[i]);
            _shuffled[i] = 0;
        }
    if (++_shuffledCount >= BOXES) AllShuffled();
}

// Deals the rewards drawn in OnOpening() to the boxes in a new random order. Reward and amount
// travel as one pair, so an amount stays with its prize: if order[0] is 4, box 0 receives
// _rewards[4] with _crystaslCount[4]. _rewards itself keeps its first order.
void RewardPanel::AllShuffled() {
    struct Pair {
        Economy::RewardBase* reward;
        std::int32_t amount;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < _rewards.size() && i < _crystaslCount.size(); ++i)
        pairs.push_back({_rewards[i], _crystaslCount[i]});
    if (pairs.empty()) return;
    Platform::IRandom& random = GetEngine().Random();
    // The stand-in for a box that would hold nothing, or a ball in a first chest: the first crystals
    // pair of a second shuffle.
    Pair crystals{_services.rewards ? &_services.rewards->FirstCrystals() : nullptr, pairs.front().amount};
    for (std::size_t k : Shuffled(pairs.size(), random))
        if (pairs[k].reward && pairs[k].reward->IsCrystals()) {
            crystals = pairs[k];
            break;
        }
    const bool firstChest = _services.rewards && _services.rewards->PrizesOpen() <= 2;
    const std::vector<std::size_t> order = Shuffled(pairs.size(), random);
    for (std::size_t k = 0; k < _parts.elements.size() && k < order.size(); ++k) {
        Pair pair = pairs[order[k]];
        if (!pair.reward || (firstChest && pair.reward->AsBall())) {
            Platform::Log::Warning("ball duplication if first reward");
            // The pair is copied, not moved, so the same crystals can sit in more than one box. A
            // first chest gets its ball from OpenReward() instead.
            pair = crystals;
        }
        if (RewardElement* box = _parts.elements[k]) box->PackWithReward(pair.reward, pair.amount);
    }
}

// Takes a tap only from a packed, unopened box while an icon is unused. The icon and the box are
// marked before OpenReward() starts, so a second tap on the same box stops at the first check and
// spends no other key.
void RewardPanel::ElementClicked(RewardElement& box) {
    if (box.IsOpened() || !box.IsPacked()) return;
    Platform::Log::Dev("CLICKED");
    KeyIcon* key = nullptr;
    for (KeyIcon* icon : _parts.keyIcons)
        if (icon && !icon->IsUsed()) {
            key = icon;
            break;
        }
    if (!key) return;
    key->Use();
    box.MarkOpened();
    for (RewardElement* b : _parts.elements)
        if (b) b->StopAnimation();
    // On the long-lived runner: the prize is paid even if the chest closes while the box opens.
    if (_services.async) _services.async->StartRoutine(OpenReward(box));
    // The icon was used above, so the tap on the last key already finds 0 here, and the offer does
    // not wait for the box's animation to end.
    if (KeysLeft() == 0) ShowVideoButton();
}

// Does its bookkeeping before the first co_await: key, prize count, payment, save and event. The
// box's animation comes last and is skipped if the box is gone by then.
Platform::Routine RewardPanel::OpenReward(RewardElement& box) {
    const std::weak_ptr<const void> alive = box.Object().Lifetime();
    Economy::RewardService* rewards = _services.rewards;
    if (_services.keys) _services.keys->RemoveLastKey();
    if (rewards) rewards->OpenPrize();
    // The count is read after OpenPrize(), and exactly 2 replaces the box's prize with the ball.
    // If MarbleBall() returns null, the box keeps its own reward.
    Economy::RewardBase* forced = rewards && rewards->PrizesOpen() == 2
                                      ? static_cast<Economy::RewardBase*>(rewards->MarbleBall())
                                      : nullptr;
    if (_services.saves) _services.saves->SetInt(MINI_GAMES_PLAYED, _miniGameNumber);
    // The prize is given with the key that opens it, and both are stored together: a box is paid once,
    // whatever happens to the game while it opens.
    Economy::RewardBase* prize = forced ? forced : box.Reward();
    // Open() is passed null below, so this is where the box learns of the forced prize.
    if (forced) box.SetReward(forced);
    if (prize) prize->ApplyPresent(box.CrystalsCount());
    if (_services.crystals) _services.crystals->SaveBalance();
    if (_services.saves) _services.saves->Flush();
    OnBoxOpened.Raise(prize, prize && prize->IsCrystals() ? box.CrystalsCount() : 0);
    if (_services.haptics) _services.haptics->HeavyImpact();
    if (alive.expired()) co_return;
    co_await box.Open(nullptr);
}

// Only keeps the totals for OnClosing(), since OpenReward() has already paid. A ball sets
// _superPrize and swaps the picture for the mark, another prize adds its count to _sumCoins, and a
// null reward changes nothing.
void RewardPanel::ElementOpened(RewardElement& box, Economy::RewardBase* reward) {
    if (reward && reward->AsBall()) {
        if (_parts.rewardGetted) _parts.rewardGetted->SetActive(true);
        if (_parts.bestPicture) _parts.bestPicture->Object().SetActive(false);
        _superPrize = true;
    } else if (reward) {
        _sumCoins += box.CrystalsCount();
    }
}

// With an advertisement at hand and rounds left, the video button fades in and the skip button
// follows after CONTINUE_DELAY. Otherwise the continue text replaces the skip text and the way out
// appears at once.
void RewardPanel::ShowVideoButton() {
    if (_parts.keysLayout) _parts.keysLayout->SetActive(false);
    // No key to tap a box with: the offer takes the hint's place.
    if (_parts.tapText) _parts.tapText->SetActive(false);
    const bool available =
        _services.integration && _services.integration->IsAdAvailable(Integration::AdReason::KeysReward);
    if (!available || _adWatched) {
        if (_parts.skipText) _parts.skipText->Object().SetActive(false);
        if (_parts.skipTextContinue) _parts.skipTextContinue->Object().SetActive(true);
        ShowContinue();
        return;
    }
    if (_parts.videoButton) _parts.videoButton->Object().SetActive(true);
    FadeIn(_parts.videoImage, 1.0f);
    if (_continue) StopRoutine(_continue);
    _continue = StartRoutine(ShowContinueAfter(CONTINUE_DELAY));
}

Platform::Routine RewardPanel::ShowContinueAfter(float seconds) {
    co_await Platform::WaitForSeconds{seconds};
    _continue = 0;
    ShowContinue();
}

void RewardPanel::ShowContinue() {
    // The icons may have been refilled during the delay, and then the skip button must stay
    // hidden.
    if (KeysLeft() > 0 || !_parts.skipButton) return;
    _parts.skipButton->Object().SetActive(true);
    FadeIn(_parts.skipTextContinue && _parts.skipTextContinue->Object().ActiveSelf() ? _parts.skipTextContinue
                                                                                     : _parts.skipText,
           1.0f);
}

void RewardPanel::ShowAd() {
    if (!_services.integration) return;
    // Whether it was watched comes through OnAdWatched.
    (void)_services.integration->ShowAdvertisementAsync(Integration::AdReason::KeysReward);
}

void RewardPanel::AdWatched(const Integration::AdsEventArgs& result) {
    ++_adWatchedCount;
    // With AD_ROUNDS at 2, the first result leaves _adWatched false and the second sets it; when
    // the keys next run out, ShowVideoButton() goes straight to the way out.
    if (_adWatchedCount >= AD_ROUNDS) {
        _adWatched = true;
        if (_parts.skipText) _parts.skipText->Object().SetActive(false);
        if (_parts.skipTextContinue) _parts.skipTextContinue->Object().SetActive(true);
    }
    if (!result.IsWatched) return;
    if (_services.integration)
        _services.integration->AdWatchedEvent(Integration::AdType::Rewarded,
                                              Integration::AdReason::KeysReward);
    // The service and the icons are filled together, because ElementClicked() reads the icons
    // while OpenReward() takes its key from the service.
    if (_services.keys)
        for (int i = 0; i < KEY_ICONS; ++i)
            _services.keys->AddKey();
    if (_services.saves) _services.saves->Flush();
    for (KeyIcon* icon : _parts.keyIcons)
        if (icon) icon->Setup();
    // The delayed skip button belongs to the state without keys, so its wait is cancelled along
    // with the offer.
    if (_continue) StopRoutine(_continue);
    _continue = 0;
    if (_parts.skipButton) _parts.skipButton->Object().SetActive(false);
    if (_parts.videoButton) _parts.videoButton->Object().SetActive(false);
    if (_parts.keysLayout) _parts.keysLayout->SetActive(true);
    if (_parts.keysGroup) _parts.keysGroup->SetAlpha(1.0f);
    if (_parts.tapText) _parts.tapText->SetActive(true);
}

void RewardPanel::ClosePanel() {
    if (_services.panels)
        _services.panels->Close<RewardPanel>();
    else
        Close();
}

// Zeroing the handles lets OnOpening() subscribe again. The listeners of the skip and video
// buttons are kept for the next chest.
void RewardPanel::Unlisten() {
    for (std::size_t i = 0; i < _parts.elements.size(); ++i) {
        RewardElement* box = _parts.elements[i];
        if (!box) continue;
        if (_clicked[i]) box->OnClicked.Unsubscribe(_clicked[i]);
        if (_opened[i]) box->OnOpen.Unsubscribe(_opened[i]);
        if (_shuffled[i]) box->OnShuffled.Unsubscribe(_shuffled[i]);
        _clicked[i] = _opened[i] = _shuffled[i] = 0;
        box->StopAnimation();
    }
    if (_services.integration && _watched) _services.integration->OnAdWatched.Unsubscribe(_watched);
    _watched = 0;
}

void RewardPanel::OnClosing() {
    if (_services.integration)
        _services.integration->MiniGameKey(_sumCoins, _superPrize ? 1 : 0, _adWatchedCount,
                                           (_services.flow ? _services.flow->LevelsPassed() : 0) + 1,
                                           _services.crystals ? _services.crystals->CollectedCount() : 0);
    // A box still opening after this has been paid, but its OnOpen no longer reaches
    // ElementOpened().
    Unlisten();
    if (_keys) StopRoutine(_keys);
    if (_continue) StopRoutine(_continue);
    _keys = _continue = 0;
    if (_services.panels) {
        if (_afterWin && _services.flowController)
            _services.flowController->WinStepDone(GameFlowController::WinStep::Chest);
        else if (_afterWin)
            _services.panels->Open<VictoryPanel>();
        else
            _services.panels->Open<StartPanel>();
        if (!_services.panels->IsOpen<KeysPanel>()) _services.panels->Open<KeysPanel>();
    }
    // Back to the default, so SetAfterWin(false) holds for one chest and has to be called again
    // before another.
    _afterWin = true;
}

} // namespace Screens::Reward
