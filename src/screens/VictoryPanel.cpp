/*
 * Runs the screen after a won level. OnOpening reads the services, picks the parts for an ordinary
 * or a bonus level and starts the tweens, the crystal count and the subscriptions; OnOpen then
 * lets the tap through to Continue, which moves on directly or behind an interstitial. After a
 * bonus level WatchVideo can ask for a rewarded video, whose result comes back through AdWatched
 * and restarts the count with the multiplied crystals. OnClosing takes back the listeners and
 * opens the start screen. A subscription handle of 0 means not connected, and the guards against
 * connecting twice rest on that.
 */
#include "screens/VictoryPanel.h"

#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "levels/RecordsService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/controls/BonusLevelController.h"
#include "screens/elements/CountingText.h"
#include "screens/elements/LocalizedText.h"
#include "sound/SoundManager.h"

#include <string>

namespace Screens {

using Elements::CountingText;
using Elements::LocalizedText;

namespace {
// Parts are optional and null by default, so a layout without one of them simply skips it.
void Show(Platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Holds the controller and not the panel, so the wait does not depend on what the panel does
// meanwhile.
Platform::Routine ProceedAfter(float seconds, GameFlowController* controller) {
    co_await Platform::WaitForSeconds{seconds};
    controller->Proceed();
}
} // namespace

bool VictoryPanel::IsBonusLevel() const {
    return _services.levels && _services.levels->IsBonusLevel();
}

// Answers from figures stored by OnOpening instead of asking the services again, so the texts keep
// their numbers when the level moves on during the fade. Any other name gives nullopt.
std::optional<std::string> VictoryPanel::Parameter(std::string_view name) const {
    if (name == "PLAYERPERCENT") return std::to_string(reach);
    if (name == "WINSTOBONUS" && _services.levels) return std::to_string(_winsToBonus);
    return std::nullopt;
}

void VictoryPanel::OnOpening() {
    Platform::Engine& engine = GetEngine();
    const bool bonus = IsBonusLevel();
    const int levelsPassed = _services.flow ? _services.flow->LevelsPassed() : 0;
    Group().SetBlocksRaycasts(true);

    Show(_parts.victoryText, !bonus);
    Show(_parts.lvlText, !bonus);
    Show(_parts.levelNumberText, !bonus);
    if (_parts.maskFill) _parts.maskFill->Object().SetActive(!bonus);
    // Counted from an ordinary level, 0 levels to the next bonus level means the catalogue has none:
    // there is no path to draw then.
    const int toBonus = _services.levels ? _services.levels->LevelsToBonus() : 0;
    const bool pathShown = !bonus && toBonus > 0;
    Show(_parts.bonusProgress, pathShown);
    Show(_parts.bonusText, bonus);
    Show(_parts.bonusRing, bonus);

    // With toBonus at 3 the caption speaks of 2 wins, and with 2 it takes the singular key. With 1
    // the figure is 0, and bonusActivated is shown in place of the caption.
    _winsToBonus = toBonus - 1;
    if (_parts.levelsToBonusText)
        if (auto* caption = _parts.levelsToBonusText->GetComponent<LocalizedText>())
            caption->SetKey(_winsToBonus == 1 ? "level_to_bonus" : "levels_to_bonus");
    Show(_parts.bonusActivated, toBonus <= 1);
    Show(_parts.levelsToBonusText, toBonus > 1);
    if (pathShown && _parts.bonusLevelController && _services.levels)
        _parts.bonusLevelController->Setup(levelsPassed, _services.levels->LevelsFromBonus(), toBonus, false);

    // Before the parameters are asked for: the percentile text shows this opening's figure.
    const int r = _services.records ? _services.records->GetPercentForLevel(levelsPassed) : -1;
    // A percentage of 30 gives a reach of 70. The -1 that stands for no figure gives 0, which
    // hides the block below, as does a percentage of exactly 100.
    reach = r == -1 ? 0 : 100 - r;
    // A records curve that runs past 100 would give a negative share: no block rather than a wrong one.
    Show(_parts.records, reach > 0);

    _parameters.Register(_services.localisation, [this](std::string_view name) { return Parameter(name); });
    if (_services.sound) {
        _services.sound->MusicLevel(false);
        _services.sound->PlaySound("victory");
    }

    // The offer needs both a bonus level and a video ready to show; otherwise the screen falls
    // back to the plain continue button.
    const bool video = bonus && _services.integration &&
                       _services.integration->IsAdAvailable(Integration::AdReason::CrystalsReward);
    // A fade left from an earlier opening would go on writing the alpha that is reset below.
    _thanks.Kill();
    if (video) {
        if (_parts.videoButton) {
            _parts.videoButton->Object().SetActive(true);
            _parts.videoButton->SetInteractable(true);
            StartVideoPulse();
            _video = _parts.videoButton->AddListener([this] { WatchVideo(); });
        }
        if (_parts.multText && _services.crystals)
            _parts.multText->SetText(
                std::string("x").append(std::to_string(_services.crystals->MultiplyCoof())));
        // The thanks text starts invisible and fades in only after THANKS_DELAY, while the
        // continue button stays hidden. The tap is connected in OnOpen either way, so the player
        // can go on without watching.
        if (Platform::CanvasGroup* thanks = _parts.thanksText) {
            thanks->Object().SetActive(true);
            thanks->SetAlpha(0.0f);
            _thanks = engine.Tweens()
                          .To<float>([thanks] { return thanks->Alpha(); },
                                     [thanks](float a) { thanks->SetAlpha(a); }, 1.0f, FADE_SECONDS)
                          .SetDelay(THANKS_DELAY)
                          .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
        }
        Show(_parts.continueButton, false);
    } else {
        if (_parts.videoButton) _parts.videoButton->Object().SetActive(false);
        if (_parts.thanksText) _parts.thanksText->Object().SetActive(false);
        Show(_parts.continueButton, true);
    }

    // Both flags belong to one opening: left set, they would block this level's reward or accept a
    // video that was not asked for here.
    _adsWatched = false;
    _videoRequested = false;
    // A second subscription would overwrite the handle, and OnClosing could then remove only the
    // newer one.
    if (_services.integration && !_adWatched) {
        _adWatched = _services.integration->OnAdWatched.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs& e) {
                // Only a rewarded video pays: the interstitial on the way out never does.
                AdWatched(e.IsWatched && e.Type == Integration::AdType::Rewarded);
            });
    }

    FadeBackground(BACKGROUND_ALPHA, _openDelay);
    // The number shown is one more than the levels passed: with 4 passed, the badge reads 5.
    const std::string number = std::to_string(levelsPassed + 1);
    if (_parts.levelNumber) _parts.levelNumber->SetText(number);
    if (_parts.levelNumberBlack) _parts.levelNumberBlack->SetText(number);

    // Emptied first because TweenMask starts from the current fill. It runs for COUNT_SECONDS, the
    // same time as the crystal count, so ring and number finish together.
    if (_parts.maskFill) _parts.maskFill->SetFillAmount(0.0f);
    TweenMask(1.0f, COUNT_SECONDS);
    if (_parts.levelCrystalsText) _parts.levelCrystalsText->SetText("+0");
    CountCrystals(0, _services.crystals ? _services.crystals->CollectedOnLevel() : 0, true);
    // The chain may still be falling onto crystals behind the screen: the count follows them, so it
    // always shows what the wallet got.
    if (_services.crystals && !_lateCrystal) {
        // Continues from the last target, not from the number on display: if a count to 12 is
        // under way when another crystal lands, the next one runs from 12 to 13. Once the video
        // has paid, the multiplied total is left alone.
        _lateCrystal = _services.crystals->OnCrystalCollected.Subscribe([this](std::int32_t) {
            if (!_adsWatched) CountCrystals(_counted, _services.crystals->CollectedOnLevel(), true);
        });
    }
    if (_parts.tapTex) {
        _parts.tapTex->SetActive(true);
        _tapPulse.Start(engine, *_parts.tapTex);
    }
}

// The tap is connected here and not in OnOpening, so a touch made while the screen is still coming
// up does not skip it.
void VictoryPanel::OnOpen() {
    ConnectTap();
    if (_parts.particles) _parts.particles();
}

void VictoryPanel::ConnectTap() {
    if (_parts.tapButton && !_tap) _tap = _parts.tapButton->AddListener([this] { Continue(); });
}

void VictoryPanel::Continue() {
    // Dropped before anything else, so a second tap cannot call Proceed again while the
    // interstitial's delay runs.
    if (_parts.tapButton && _tap) _parts.tapButton->RemoveListener(_tap);
    _tap = 0;
    if (_services.sound) _services.sound->PlaySound("button");
    GameFlowController* controller = _services.flowController;
    if (!controller) return;
    Integration::IntegrationService* ads = _services.integration;
    if (ads && ads->CanShowInterstitial() && ads->IsAdAvailable(Integration::AdReason::LevelStart)) {
        const int levelsPassed = _services.flow ? _services.flow->LevelsPassed() : 0;
        const int from = _services.remote ? _services.remote->AdEndLevelStartFrom() : 0;
        // The level being finished counts too: with a start of 5, 3 levels passed gives 4 and no
        // interstitial, while 4 passed gives 5 and shows one. Without remote settings the start is
        // 0 and every level qualifies.
        if (levelsPassed + 1 >= from && _services.async) {
            // The next level loads behind the interstitial.
            _services.async->StartRoutine(ProceedAfter(INTERSTITIAL_DELAY, controller));
            // Proceed is already scheduled by time and does not wait for this call's outcome, so
            // the game moves on even if the interstitial fails to show.
            ads->ShowAdvertisementAsync(Integration::AdReason::LevelStart);
            return;
        }
    }
    controller->Proceed();
}

void VictoryPanel::WatchVideo() {
    if (!_services.integration || _adsWatched) return;
    if (_services.sound) _services.sound->PlaySound("button");
    // Set before the call, so that a result reported from inside it is still taken as the answer
    // to this request.
    _videoRequested = true;
    _services.integration->ShowAdvertisementAsync(Integration::AdReason::CrystalsReward);
}

// A video that was broken off changes nothing here, so the button stays and the player can try
// again.
void VictoryPanel::AdWatched(bool watched) {
    // Only the video asked for here pays, once; the interstitial on the way out does not.
    if (!_isOpen || _adsWatched || !_videoRequested || !watched || !_services.crystals) return;
    // Raised before Multiply, so that the late-crystal handler starts no count of its own should
    // the service report the added crystals.
    _adsWatched = true;
    // Read before Multiply changes it: if 12 crystals become 36, the count runs from 12 to 36.
    const int before = _services.crystals->CollectedOnLevel();
    _services.crystals->Multiply();
    CountCrystals(before, _services.crystals->CollectedOnLevel(), false);
    if (_parts.videoButton) _parts.videoButton->Object().SetActive(false);
    _videoPulse.Kill();
    Show(_parts.continueButton, true);
    Show(_parts.tapTex, true);
    if (_parts.thanksText) _parts.thanksText->Object().SetActive(false);
}

// Only one count runs at a time, since two would write to the same text in turn. _counted takes
// the target at once, which lets a later call carry on from there. Without plus, the number is
// shown as a total with no sign.
void VictoryPanel::CountCrystals(int from, int to, bool plus) {
    if (!_services.async || !_parts.levelCrystalsText) return;
    if (_count) _services.async->StopRoutine(_count);
    _counted = to;
    Platform::Text* text = _parts.levelCrystalsText;
    Platform::UiAnimator* bounce = _parts.collectedAnimation;
    // Starts one below the first number, so that number bounces as well: from 0, the stored value
    // is -1. It is shared because the callback outlives this function and has to remember the
    // value between calls.
    auto last = std::make_shared<int>(from - 1);
    _count = _services.async->StartRoutine(CountingText(
        GetEngine(),
        [text, bounce, plus, last](int value) {
            text->SetText(plus ? std::string("+").append(std::to_string(value)) : std::to_string(value));
            // A bounce per new number: restarting it every frame would keep the icon still.
            if (bounce && value != *last) bounce->SetTrigger("Collected");
            *last = value;
        },
        from, to, COUNT_SECONDS));
}

void VictoryPanel::FadeBackground(float to, float delay) {
    Platform::Image* quad = _parts.backgroundQuad;
    if (!quad) return;
    _background.Kill();
    // Fading in always begins from clear. Fading out keeps the current alpha, so closing halfway
    // through the opening fade does not make the background jump.
    if (to > 0.0f) quad->SetAlpha(0.0f);
    _background = GetEngine()
                      .Tweens()
                      .To<float>([quad] { return quad->GetColor().a; },
                                 [quad](float a) { quad->SetAlpha(a); }, to, FADE_SECONDS)
                      .SetDelay(delay)
                      .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

// Starts from the present fill, so closing with the ring at 0.6 runs it back from 0.6. The old
// tween is killed first, or both would drive the same fill.
void VictoryPanel::TweenMask(float to, float seconds) {
    Platform::Image* mask = _parts.maskFill;
    if (!mask) return;
    _mask.Kill();
    _mask = GetEngine()
                .Tweens()
                .To<float>([mask] { return mask->FillAmount(); }, [mask](float f) { mask->SetFillAmount(f); },
                           to, seconds)
                .SetEase(Platform::Ease::InQuad)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void VictoryPanel::StartVideoPulse() {
    // Closing does not stop the pulse, so one from an earlier opening may still be running; a
    // second would fight it over the button's scale.
    if (_videoPulse.IsActive() || !_parts.videoButton) return;
    Platform::Engine& engine = GetEngine();
    Platform::Transform* t = &_parts.videoButton->Object().GetTransform();
    auto scaleTo = [&engine, t](float s, float seconds) {
        return engine.Tweens().To<Platform::Vector3>([t] { return t->LocalScale(); },
                                                     [t](Platform::Vector3 v) { t->SetLocalScale(v); },
                                                     Platform::Vector3(s, s, 1.0f), seconds);
    };
    Platform::SceneObject& object = _parts.videoButton->Object();
    // One beat lasts 1.7 seconds, 1.0 growing to 1.05 and 0.7 shrinking back, and repeats without
    // end until it is killed or the button's object goes.
    _videoPulse = engine.Tweens()
                      .CreateSequence()
                      .Append(scaleTo(1.05f, 1.0f))
                      .Append(scaleTo(1.0f, 0.7f))
                      .SetLoops(-1)
                      .SetTarget(Platform::TweenTarget{&object, object.Lifetime()});
}

// Works whether or not Continue has already dropped the tap, because a handle of 0 is skipped.
// OnOpening adds the video listener without a check, so it relies on this removal to avoid
// doubling it.
void VictoryPanel::DisconnectButtons() {
    if (_parts.tapButton && _tap) _parts.tapButton->RemoveListener(_tap);
    if (_parts.videoButton && _video) _parts.videoButton->RemoveListener(_video);
    _tap = _video = 0;
}

void VictoryPanel::OnClose() {
    // Left until the close is complete and not done in OnClosing, so the texts can still resolve
    // their parameters during the fade.
    _parameters.Unregister();
}

void VictoryPanel::OnClosing() {
    // From here on touches pass through the fading screen to the start screen opened below.
    Group().SetBlocksRaycasts(false);
    TweenMask(0.0f, 1.0f);
    DisconnectButtons();
    FadeBackground(0.0f, 0.0f);
    if (_services.integration && _adWatched) _services.integration->OnAdWatched.Unsubscribe(_adWatched);
    // Zeroed so that the next opening subscribes again.
    _adWatched = 0;
    if (_services.crystals && _lateCrystal) _services.crystals->OnCrystalCollected.Unsubscribe(_lateCrystal);
    _lateCrystal = 0;
    // Every level begins behind the start screen.
    if (_services.panels) _services.panels->Open<StartPanel>();
}

} // namespace Screens
