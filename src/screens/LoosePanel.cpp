/*
 * Runs the lost-stage screen: opening pauses the flow, sets up the offers that can be made and
 * connects the buttons. A tap or the timer goes through PlayAgain to Restart, a video through Skip
 * to SkipAnswered, and crystals through Pay. The flags _isOpen, isRetryInProgress and
 * _skipRequested decide which of these may still act. Leaving has two steps: OnClosing, at the
 * start of the fade, drops the listeners and resumes the flow, while OnClose, after the fade,
 * releases the text parameter and the replay button.
 */
#include "screens/LoosePanel.h"

#include "crosspromo/CrossPromoView.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/BottomPanel.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/controls/ButtonFade.h"
#include "screens/controls/CircleTimer.h"
#include "screens/elements/CountingText.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Screens {

using Elements::CountingText;
using Elements::TapPulse;

namespace {
// Parts may be left null, so a missing object is simply skipped.
void Show(Platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
} // namespace

std::optional<std::string> LoosePanel::Parameter(std::string_view name) const {
    if (name == "LEVEL") return std::to_string((_services.flow ? _services.flow->LevelsPassed() : 0) + 1);
    return std::nullopt;
}

bool LoosePanel::KeysOnLevel() const {
    return _services.keys && _services.keys->KeysOnLevel();
}

// Reads back what OnOpening decided; the price and the balance are not compared again.
bool LoosePanel::PayShown() const {
    return _parts.payButton && _parts.payButton->Object().ActiveSelf();
}

// Has to agree with the text object OnOpening made active, since ShowTapButton brings in the one
// returned here.
Platform::CanvasGroup* LoosePanel::ShownTapText() const {
    return KeysOnLevel() ? _parts.tapText : _parts.tapTextNoKey;
}

// Called by AnimationOpen, so after OnOpening and just before the fade; an immediate open does not
// come here.
void LoosePanel::BeforeOpen() {
    if (_services.panels) _services.panels->GetPanel<TopPanel>().DeactivateSkipButton();
}

// The same panel is shown again and again, so everything an earlier showing may have changed is
// set anew here, before the fade-in starts.
void LoosePanel::OnOpening() {
    Group().SetBlocksRaycasts(true);
    FitCrossPromo();
    if (_parts.crossPromo) _parts.crossPromo->Show();
    if (_services.sound) _services.sound->MusicLevel(false);
    _parameters.Register(_services.localisation, [this](std::string_view name) { return Parameter(name); });

    // Lets OnTimer play again; Skip takes this back once a video has been asked for.
    _timerAvail = true;
    if (_parts.replayButton)
        if (Platform::Button* replay = _parts.replayButton()) replay->SetInteractable(false);
    Show(_parts.looseDot, true);
    Show(_parts.score, false);

    // Paired with UnpauseGameFlow in OnClosing.
    if (_services.flow) _services.flow->PauseGameFlow();

    // One answer rules the whole video offer, the timer button included, and also decides below
    // whether the tap text has to wait.
    const bool video =
        _services.integration && _services.integration->IsAdAvailable(Integration::AdReason::LoseSkip);
    if (_parts.videoButton) _parts.videoButton->Object().SetActive(video);
    Show(_parts.videoImage, video);
    Show(_parts.videoText, video);
    Show(_parts.videoText2, video);
    if (_parts.timerButton) _parts.timerButton->Object().SetActive(video);

    const bool key = KeysOnLevel();
    for (Platform::CanvasGroup* text : {_parts.tapText, _parts.tapTextNoKey})
        if (text) text->SetAlpha(0.0f);
    if (_parts.tapText) _parts.tapText->Object().SetActive(key);
    if (_parts.tapTextNoKey) _parts.tapTextNoKey->Object().SetActive(!key);
    if (_parts.keyImage) {
        _parts.keyImage->Object().SetActive(key);
        // The fade in ShowTapButton starts from the current alpha, so a picture left at 1 by an
        // earlier showing would appear at once.
        _parts.keyImage->SetAlpha(0.0f);
    }

    if (_parts.againButton) _parts.againButton->SetInteractable(false);

    // Without remote settings the price reads 0, but canPay then stays false, so nothing is
    // offered for free. At a price of 100, a balance of 100 is enough and 99 is not.
    const int price = _services.remote ? _services.remote->PayCrystalsAmount() : 0;
    if (_parts.payText) _parts.payText->SetText(std::to_string(price));
    const bool canPay = _services.crystals && _services.remote && _services.remote->PayCrystalsOnLoose() &&
                        _services.crystals->CollectedCount() >= price;
    if (_parts.payButton) {
        _parts.payButton->Object().SetActive(canPay);
        _parts.payButton->SetInteractable(canPay);
    }

    // Closing does not stop the wait, so after a quick reopening the old one could bring the tap
    // text in too early.
    if (_showTap) StopRoutine(_showTap);
    _showTap = 0;
    // With a video on offer the tap text comes 2.5 seconds later, which leaves the video alone on
    // the screen first; otherwise it comes at once.
    if (video)
        _showTap = StartRoutine(ShowTapButtonAfter(VIDEO_FIRST_SECONDS));
    else
        ShowTapButton();

    Connect(_parts.againButton, _again, [this] { PlayAgain(); });
    Connect(_parts.videoButton, _video, [this] { Skip(); });
    Connect(_parts.timerButton, _timerClick, [this] { Skip(); });
    Connect(_parts.payButton, _pay, [this] { Pay(); });
    // Cleared nowhere else, so once a retry has begun, further taps are ignored until the next
    // opening.
    isRetryInProgress = false;
    _skipRequested = false;
}

void LoosePanel::FitCrossPromo() {
    // The banner stands on the card; where the screen is too short for it under the stage dots (phones
    // of about 2:3), it shrinks towards the card rather than cover them.
    auto* banner = _parts.crossPromo ? _parts.crossPromo->Object().GetComponent<Platform::RectTransform>() : nullptr;
    Platform::SceneObject* row = _services.panels ? _services.panels->GetPanel<TopPanel>().ProgressRow() : nullptr;
    auto* dots = row ? row->GetComponent<Platform::RectTransform>() : nullptr;
    if (!banner || !dots) return;
    Platform::Transform& transform = banner->Object().GetTransform();
    // Back to full size before measuring, or a scale left by the last opening would shrink the
    // banner a second time.
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    const Platform::UiRect rect = banner->CanvasRect(); // y grows upwards
    // Height available from the banner's bottom edge to 12 units below the dots. With the bottom
    // at 400 and the dots starting at 652, the room is 240.
    const float room = dots->CanvasRect().YMin() - CROSS_PROMO_CLEARANCE - rect.YMin();
    if (rect.height <= 0.0f || room >= rect.height) return;
    // A banner 300 high with room for 240 gets 0.8. With room for 90 it would get 0.3, which the
    // minimum raises to 0.5; a negative room ends at 0.5 too. The check above keeps a zero height
    // out of the division.
    const float scale = std::max(CROSS_PROMO_MIN_SCALE, room / rect.height);
    transform.SetLocalScale({scale, scale, 1.0f});
}

Platform::Routine LoosePanel::ShowTapButtonAfter(float seconds) {
    co_await Platform::WaitForSeconds{seconds};
    // The wait is over, so the handle is cleared and OnOpening will not try to stop a finished
    // routine.
    _showTap = 0;
    // The panel may have closed during the wait.
    if (_isOpen) ShowTapButton();
}

// Hands the tap text that fits the level to the fade and brings the key picture in beside it.
// Reached directly from OnOpening, or through ShowTapButtonAfter when a video is offered.
void LoosePanel::ShowTapButton() {
    Platform::CanvasGroup* text = ShownTapText();
    Controls::ButtonFade* tap = _parts.againFade;
    if (!tap) return;
    Platform::Engine& engine = GetEngine();
    tap->SetTapText(text);
    // Nothing to pulse without a text, so no callback is passed.
    if (!text) return tap->ShowTapButton();
    // Each text has its own pulse. The reference is to a member, so the callback can use it after
    // this method has returned.
    TapPulse& pulse = text == _parts.tapText ? _tapPulse : _tapPulseNoKey;
    tap->ShowTapButton([&engine, &pulse, text] { pulse.Start(engine, text->Object()); });
    // The key picture belongs to tapText only; with the other text it stays hidden.
    if (Platform::CanvasGroup* key = text == _parts.tapText ? _parts.keyImage : nullptr) {
        // Two running fades would both write the same alpha.
        _keyFade.Kill();
        _keyFade = engine.Tweens()
                       .To<float>([key] { return key->Alpha(); }, [key](float a) { key->SetAlpha(a); }, 1.0f,
                                  TAP_FADE_SECONDS)
                       .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
    }
}

void LoosePanel::OnTimer() {
    if (_timerAvail) PlayAgain();
}

void LoosePanel::PlayAgain() {
    // The tap and the timer both end here, and the first one wins; a late one also finds the panel
    // closed.
    if (isRetryInProgress || !_isOpen) return;
    isRetryInProgress = true;
    if (_services.sound) _services.sound->PlaySound("button");
    // On the long-lived processor: the screen closes while the interstitial may still be up.
    if (_services.async)
        _services.async->StartRoutine(PlayAgainRoutine());
    else
        Restart();
}

// Shows an interstitial if one is due, then restarts the level either way.
Platform::Routine LoosePanel::PlayAgainRoutine() {
    Integration::IntegrationService* ads = _services.integration;
    const int levelsPassed = _services.flow ? _services.flow->LevelsPassed() : 0;
    const int from = _services.remote ? _services.remote->AdEndLevelStartFrom() : 0;
    // The level about to be played is compared, not the number passed: with a start level of 5, 4
    // passed levels give 5 and allow the advertisement, 3 give 4 and do not.
    if (ads && ads->CanShowInterstitial() && ads->IsAdAvailable(Integration::AdReason::LevelStart) &&
        levelsPassed + 1 >= from) {
        Platform::Task<bool> shown = ads->ShowAdvertisementAsync(Integration::AdReason::LevelStart);
        // Only waited for: the result is not read, so the restart follows whether or not the
        // advertisement was shown.
        co_await shown;
    }
    Restart();
}

// The common end of a tap, the timer and a refused video. It checks no flags itself, so callers
// must make sure it runs once.
void LoosePanel::Restart() {
    Platform::Log::Dev("REPLAY");
    if (_services.integration && _services.crystals)
        _services.integration->GameOverAction(Integration::GameOverAction::Restart,
                                              _services.crystals->CollectedCount());
    // Without a flow controller the panel has to close itself.
    if (_services.flowController)
        _services.flowController->TryAgain();
    else
        Close();
    if (_services.flow) _services.flow->TryAgain();
    // With no level passed yet the start screen is left out and play resumes directly.
    if (_services.flow && _services.flow->LevelsPassed() > 0 && _services.panels)
        _services.panels->Open<StartPanel>(); // whose tap brings the bars up
    else if (_services.flowController)
        _services.flowController->BackToPlay();
}

// Asks for the rewarded video and leaves the outcome to SkipAnswered, which several sources may
// call.
void LoosePanel::Skip() {
    Integration::IntegrationService* ads = _services.integration;
    if (!ads || _skipRequested) return;
    if (_services.sound) _services.sound->PlaySound("button");
    // Set before the advertisement is requested, so an answer that arrives during the request is
    // accepted and a second tap is ignored.
    _skipRequested = true;
    // The subscriptions stay until OnClosing; a nonzero id keeps another tap from adding a second
    // handler.
    if (!_adWatched)
        _adWatched = ads->OnAdWatched.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs& e) {
                SkipAnswered(e.IsWatched);
            });
    // A rewarded skip closed early, or an advertisement that could not be shown: no skip, play again.
    if (!_adCanceled)
        _adCanceled = ads->OnRewardedCanceled.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
                SkipAnswered(false);
            });
    if (!_adFailed)
        _adFailed =
            ads->OnAdFailed.Subscribe([this](Integration::IntegrationService&,
                                             const Integration::AdsEventArgs&) { SkipAnswered(false); });
    // From here the countdown can no longer restart the level behind the video; only the next
    // opening arms it again.
    _timerAvail = false;
    // If an event has already answered during the call, _skipRequested is false by now and this
    // does nothing.
    if (!ads->ShowAdvertisementAsync(Integration::AdReason::LoseSkip).Result()) SkipAnswered(false);
}

// Takes the first answer to a request and drops the rest, along with any that come after the panel
// has closed.
void LoosePanel::SkipAnswered(bool watched) {
    if (!_isOpen || !_skipRequested) return;
    _skipRequested = false;
    if (!watched) {
        // Goes straight to Restart, past PlayAgainRoutine, so a refused video is not followed by
        // an interstitial.
        Restart();
        return;
    }
    // Through the controller, so its record of open screens stays true.
    if (_services.panels)
        _services.panels->Close<LoosePanel>();
    else
        Close();
    if (_services.integration && _services.crystals)
        _services.integration->GameOverAction(Integration::GameOverAction::Skip,
                                              _services.crystals->CollectedCount());
    if (_services.flow) _services.flow->StartNextLevel();
    // A bonus level goes without the bottom panel. Without a level service the level counts as an
    // ordinary one.
    if (_services.panels && !(_services.levels && _services.levels->IsBonusLevel()))
        _services.panels->Open<BottomPanel>();
}

// Buys a replay of the stage. It leaves much as Restart does, but calls Retry on the flow and
// returns to play without the start screen.
void LoosePanel::Pay() {
    Economy::CrystalService* crystals = _services.crystals;
    if (!crystals || !_isOpen) return;
    // Read before the payment, as the number the score counts down from: 120 crystals at a price
    // of 100 count from 120 to 20.
    const int before = crystals->CollectedCount();
    // A refused payment leaves the screen as it was, with the other choices still open.
    if (!crystals->PayCrystals()) return;
    if (_services.sound) _services.sound->PlaySound("button");
    Show(_parts.score, true);
    if (_parts.crystalAnimator) _parts.crystalAnimator->SetTrigger("Collected");
    if (_parts.scoreText && _services.async) {
        Platform::Text* text = _parts.scoreText;
        Platform::UiAnimator* bounce = _parts.crystalAnimator;
        // Shared because the counting goes on after Pay has returned, and the lambda could not
        // write to an int captured by value.
        auto last = std::make_shared<int>(before);
        // Runs on the long-lived processor, since the panel starts closing while the number is
        // still counting.
        _services.async->StartRoutine(CountingText(
            GetEngine(),
            [text, bounce, last](int value) {
                text->SetText(std::to_string(value));
                // Bounces only when the number changes, not on updates that repeat it.
                if (bounce && value != *last) bounce->SetTrigger("Collected");
                *last = value;
            },
            before, crystals->CollectedCount(), SCORE_COUNT_SECONDS));
    }
    if (_services.integration)
        _services.integration->GameOverAction(Integration::GameOverAction::CoinsCont,
                                              crystals->CollectedCount());
    if (_services.flowController)
        _services.flowController->TryAgain();
    else
        Close();
    if (_services.flow) _services.flow->Retry();
    if (_services.flowController) _services.flowController->BackToPlay();
}

// Runs at the start of a fading close and also on an instant one, so the flow resumes and the
// buttons go dead in both cases.
void LoosePanel::OnClosing() {
    Group().SetBlocksRaycasts(false);
    if (_parts.crossPromo) _parts.crossPromo->Hide();
    if (_parts.againButton) _parts.againButton->SetInteractable(false);
    Show(_parts.looseDot, false);
    if (_services.flow) _services.flow->UnpauseGameFlow();
    Disconnect(_parts.againButton, _again);
    Disconnect(_parts.videoButton, _video);
    Disconnect(_parts.timerButton, _timerClick);
    Disconnect(_parts.payButton, _pay);
    // The advertisement events belong to the service, not to this panel, so they have to be
    // released here or a later advertisement would still call into it.
    if (_services.integration && _adWatched) _services.integration->OnAdWatched.Unsubscribe(_adWatched);
    if (_services.integration && _adCanceled)
        _services.integration->OnRewardedCanceled.Unsubscribe(_adCanceled);
    if (_services.integration && _adFailed) _services.integration->OnAdFailed.Unsubscribe(_adFailed);
    _adWatched = _adCanceled = _adFailed = 0;
    // Drops a request still waiting for its answer.
    _skipRequested = false;
}

void LoosePanel::OnClose() {
    // Kept until now because the texts can still be seen during the fade-out.
    _parameters.Unregister();
    if (_parts.replayButton)
        if (Platform::Button* replay = _parts.replayButton()) replay->SetInteractable(true);
    if (_parts.timer) _parts.timer->Reset();
}

void LoosePanel::BlurEffectOn() {
    // Stops a fade in the other direction, which would otherwise write the same value.
    _blurTween.Kill();
    _blurTween = GetEngine()
                     .Tweens()
                     .Float(0.0f, BLUR_SIZE, FADE_SECONDS, [this](float v) { SetBlur(v); })
                     .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void LoosePanel::BlurEffectOff() {
    _blurTween.Kill();
    _blurTween = GetEngine()
                     .Tweens()
                     .Float(BLUR_SIZE, 0.0f, FADE_SECONDS, [this](float v) { SetBlur(v); })
                     .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void LoosePanel::SetBlur(float value) {
    // No blur filter in the interface renderer: the backdrop darkens with the blur size instead.
    _blurValue = value;
    // Maps 0 to BLUR_SIZE onto an alpha of 0 to 1: a value of 3.5 out of 7 gives 0.5.
    if (_parts.blur) _parts.blur->SetAlpha(value / BLUR_SIZE);
}

// A zero id means not connected. Connecting again while an id is held does nothing, so one tap
// never runs a handler twice.
void LoosePanel::Connect(Platform::Button* button, Platform::Subscription& id,
                         std::function<void()> handler) {
    if (button && !id) id = button->AddListener(std::move(handler));
}

void LoosePanel::Disconnect(Platform::Button* button, Platform::Subscription& id) {
    if (button && id) button->RemoveListener(id);
    // Cleared even without a button, so a later Connect can start afresh.
    id = 0;
}

} // namespace Screens
