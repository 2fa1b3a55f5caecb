/*
 * Runs the gift offer as a set of flags and time stamps on one clock, _opentime. OnOpening resets
 * that state and connects the buttons and the advertising events. From there a watched
 * advertisement leads through AdWatched to ShowPresent, while a decline or a canceled one leads to
 * ClosePanel. These methods mostly set flags and stamps, which Update turns into fades, counting
 * and the opening animation. OnClosing hands over to the next screen of the win sequence, and
 * OnClose puts the animated parts back for another opening.
 */
#include "screens/SpecialPresentPanel.h"

#include "economy/CrystalService.h"
#include "economy/presents/PresentBase.h"
#include "economy/presents/SpecialPresentService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/VictoryPanel.h"
#include "screens/elements/UiBurst.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <string>

namespace Screens {

using Integration::AdReason;

namespace {
// t is not clamped, because elastic easing passes 1 on its way and the overshoot has to reach the
// position: for a move of 150 units, t = 1.1 gives 165.
Platform::Vector2 Lerp(Platform::Vector2 a, Platform::Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
// The balance starts counting 0.2 s after the gift opens and is done at 2.2 s; OPEN_DELAY does not
// shift it.
constexpr float COUNT_DELAY = 0.2f;
constexpr float COUNT_SECONDS = 2.0f;
constexpr float DECLINE_FADE = 1.0f;
constexpr float DECLINE_HIDE = 0.5f;
} // namespace

void SpecialPresentPanel::OnCreated() {
    if (_parts.particles) _parts.particles->Object().SetActive(true);
    if (_parts.takeLabel) _parts.takeLabel->SetActive(false);
}

void SpecialPresentPanel::OnOpening() {
    if (_services.sound) _services.sound->PlaySound("rewardOpen");
    // The rest positions are read anew at each opening, which relies on OnClose having moved the
    // halves back. Left apart, they would be taken as the new rest and drift further with each
    // gift.
    if (_parts.top) _topPosition = _parts.top->AnchoredPosition();
    if (_parts.bottom) _bottomPosition = _parts.bottom->AnchoredPosition();
    _parts.closeButton->SetInteractable(false); // it reacts after DECLINE_AFTER
    _parts.videoButton->SetInteractable(true);
    _parts.videoButton->Object().SetActive(true);
    _parts.closeButton->Object().SetActive(true);
    if (_parts.tapToClose) _parts.tapToClose->Object().SetActive(false);
    _fading = _opened = _clickToClose = _closing = _declineShown = false;
    // A negative time means "not yet"; zero is a real moment on _opentime and cannot serve as the
    // mark.
    _openedAt = _hideTapAt = -1.0f;
    if (_parts.glow) _parts.glow->Object().SetActive(false);
    _startCrystals = _services.crystals ? _services.crystals->CollectedCount() : 0;
    if (_parts.scoreText) _parts.scoreText->SetText(std::to_string(_startCrystals));
    _opentime = 0.0f;
    if (_parts.tapTex) {
        _tapPulse.Start(GetEngine(), _parts.tapTex->Object());
        _parts.tapTex->SetAlpha(0.0f);
    }
    // A zero id means not connected, so opening again without OnClosing in between does not add a
    // listener twice.
    if (!_decline) _decline = _parts.closeButton->AddListener([this] { ClosePanel(); });
    if (!_watch) _watch = _parts.videoButton->AddListener([this] { ShowAd(); });
    if (_parts.tapToClose && !_tapClose) _tapClose = _parts.tapToClose->AddListener([this] { CloseNow(); });
    if (_parts.presentGroup) _parts.presentGroup->SetAlpha(0.0f);
    Economy::Presents::PresentBase::DestroyPrefab(GetEngine(), _instantiatedPresent);
    _presentGroup = nullptr;
    // Old subscriptions go first: the ids below are overwritten, and the earlier handlers could
    // then no longer be removed.
    StopListening();
    if (Integration::IntegrationService* ads = _services.integration) {
        _watched = ads->OnAdWatched.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) { AdWatched(); });
        _canceled = ads->OnRewardedCanceled.Subscribe(
            [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) { AdCanceled(); });
        _listening = true;
    }
    // Held from here until ShowPresent, which tests it for null and then creates no copy.
    _present = _services.specialPresents ? _services.specialPresents->GetPresent() : nullptr;
    if (_parts.particles) _parts.particles->Play();
    if (_parts.closed) _parts.closed->SetActive(true);
    if (_parts.halves) _parts.halves->SetActive(false);
}

void SpecialPresentPanel::Update() {
    const float dt = GetEngine().GetTime().deltaTime;
    _opentime += dt;
    _raysAngle -= rotationSpeed * dt;
    // Enables the decline button once, 2.5 s after opening. A requested advertisement (_fading)
    // rules it out, so the button does not come back to life behind it.
    if (!_declineShown && !_fading && _opentime >= DECLINE_AFTER) {
        _declineShown = true;
        _parts.closeButton->SetInteractable(true);
    }
    // The text fades in over a second after the button is enabled: half visible at 3.0 s, full
    // from 3.5 s.
    if (_parts.tapTex && !_fading && _declineShown)
        _parts.tapTex->SetAlpha(std::min((_opentime - DECLINE_AFTER) / DECLINE_FADE, 1.0f));
    // Fades out from the stamp set by HideTapButton: stamped at 4.0 s, the alpha is 0.5 at 4.25 s
    // and 0 from 4.5 s.
    if (_parts.tapTex && _hideTapAt >= 0.0f)
        _parts.tapTex->SetAlpha(std::max(1.0f - (_opentime - _hideTapAt) / DECLINE_HIDE, 0.0f));

    if (_parts.scoreText && _openedAt >= 0.0f && _services.crystals) {
        // Counts from the balance at opening to the current one. From 100 to 150, the text shows
        // 125 at 1.2 s after the gift opened, as (1.2 - 0.2) / 2 = 0.5; the clamp holds the old
        // number during the delay and the new one afterwards.
        const float t = std::clamp((_opentime - _openedAt - COUNT_DELAY) / COUNT_SECONDS, 0.0f, 1.0f);
        const int balance = _services.crystals->CollectedCount();
        _parts.scoreText->SetText(
            std::to_string(_startCrystals + static_cast<int>(static_cast<float>(balance - _startCrystals) * t)));
    }

    // The closed gift follows the panel's own fade, vanishes within 0.2 s once the advertisement
    // is requested, and is back at full alpha when the gift opens. _fading stays set after
    // opening, hence the second test.
    if (_parts.presentGroup) {
        if (!_fading)
            _parts.presentGroup->SetAlpha(Group().Alpha());
        else if (!_opened)
            _parts.presentGroup->SetAlpha(std::max(_parts.presentGroup->Alpha() - dt / 0.2f, 0.0f));
        else
            _parts.presentGroup->SetAlpha(1.0f);
    }

    if (_openedAt < 0.0f) return;
    // The halves, glow and copy share this clock, which starts 0.5 s after the gift opened. At t =
    // 0.35 the glow is at 0.35 of its size and the copy half visible.
    const float t = _opentime - _openedAt - OPEN_DELAY;
    if (t < 0.0f) return;
    const float halves = Platform::EaseFunction(Platform::Ease::OutElastic, std::min(t / HALVES_SECONDS, 1.0f));
    if (_parts.top) _parts.top->SetAnchoredPosition(Lerp(_topPosition, _topPosition + TOP_OPEN, halves));
    if (_parts.bottom)
        _parts.bottom->SetAnchoredPosition(Lerp(_bottomPosition, _bottomPosition + BOTTOM_OPEN, halves));
    if (_parts.glow) {
        _parts.glow->Object().SetActive(true);
        const float s = std::min(t / GLOW_SECONDS, 1.0f);
        _parts.glow->GetTransform().SetLocalScale({s, s, 1.0f});
    }
    const float copy = std::min(t / COPY_SECONDS, 1.0f);
    if (_presentGroup) _presentGroup->SetAlpha(copy);
    // Runs once per gift, when the copy is fully visible: 0.5 + 0.7 = 1.2 s after opening. From
    // then on a tap closes the screen, although the halves swing until 3.0 s.
    if (copy >= 1.0f && !_burstAgain) {
        _burstAgain = true;
        if (_parts.particles) _parts.particles->Play();
        if (_parts.takeLabel) _parts.takeLabel->SetActive(true);
        _clickToClose = true;
        if (_parts.tapToClose) _parts.tapToClose->Object().SetActive(true);
    }
}

void SpecialPresentPanel::ShowAd() {
    Integration::IntegrationService* ads = _services.integration;
    // _fading doubles as the "already requested" mark, so a second press does nothing.
    if (!ads || _fading) return;
    if (!ads->IsAdAvailable(AdReason::SpecialPresent) && _services.panels)
        _services.panels->Close<SpecialPresentPanel>();
    Platform::Log::Dev("ShowingAdd");
    // Set before the request, so an answer that arrives during the call already finds the offer in
    // its fading state.
    HideTapButton();
    const bool shown = ads->ShowAdvertisement(AdReason::SpecialPresent);
    _parts.closeButton->SetInteractable(false);
    _parts.videoButton->SetInteractable(false);
    // Nothing came up while the screen is still waiting for it: no answer will come, so the offer is
    // spent as if declined rather than leaving the player on a screen with no button.
    if (!shown && _isOpen) ClosePanel();
}

// Ends the choice: the two flags keep Update from enabling the decline button again, and the stamp
// starts the fade of its text.
void SpecialPresentPanel::HideTapButton() {
    _parts.closeButton->SetInteractable(false);
    _hideTapAt = _opentime;
    _declineShown = true;
    _fading = true;
}

void SpecialPresentPanel::AdWatched() {
    // Unsubscribed first, so a cancel event arriving later cannot run ClosePanel over the opened
    // gift.
    StopListening();
    _parts.closeButton->SetInteractable(false);
    _parts.videoButton->SetInteractable(false);
    ShowPresent();
}

void SpecialPresentPanel::ShowPresent() {
    Economy::Presents::SpecialPresentService* special = _services.specialPresents;
    if (!special || _opened) return;
    _opened = true;
    // Reported before GiftPresent, so the gift count and balance are read ahead of whatever the
    // gift changes. The level is the passed ones plus one: 4 passed reports 5.
    if (_services.integration)
        _services.integration->OpenSpecialGift(special->PresentsGifted(),
                                               static_cast<float>(special->MinutesFromLast()),
                                               (_services.flow ? _services.flow->LevelsPassed() : 0) + 1,
                                               _services.crystals ? _services.crystals->CollectedCount() : 0);
    special->GiftPresent(true);
    if (_present && _parts.presentCenter) {
        _instantiatedPresent = _present->InstantiatePrefab(GetEngine(), _parts.presentCenter->Object());
        if (_instantiatedPresent) {
            // Update fades the copy through a CanvasGroup, so one is added if the prefab has none;
            // it starts invisible.
            _presentGroup = _instantiatedPresent->GetComponent<Platform::CanvasGroup>();
            if (!_presentGroup) _presentGroup = &_instantiatedPresent->AddComponent<Platform::CanvasGroup>();
            _presentGroup->SetAlpha(0.0f);
        }
    }
    if (_parts.halves) _parts.halves->SetActive(true);
    if (_parts.closed) _parts.closed->SetActive(false);
    _parts.videoButton->Object().SetActive(false);
    _parts.closeButton->Object().SetActive(false);
    // This stamp starts the counting and the opening animation in Update.
    _openedAt = _opentime;
    _burstAgain = false;
}

void SpecialPresentPanel::AdCanceled() {
    StopListening();
    ClosePanel();
}

// The guard comes before GiftPresent, so the offer is not spent again once closing has begun.
void SpecialPresentPanel::ClosePanel() {
    if (_closing) return;
    if (_services.specialPresents) _services.specialPresents->GiftPresent(false);
    CloseNow();
}

// Closes without touching the offer. The tap after an opened gift comes straight here, since
// ShowPresent has already settled it.
void SpecialPresentPanel::CloseNow() {
    if (_closing) return;
    _closing = true;
    if (_services.panels)
        _services.panels->Close<SpecialPresentPanel>();
    else
        Close();
}

void SpecialPresentPanel::OnDestroy() {
    // A game that ends with the screen open: the advertising outlives it.
    StopListening();
}

// _listening lets several paths call this in a row: the second call returns at once.
void SpecialPresentPanel::StopListening() {
    if (!_listening || !_services.integration) return;
    _listening = false;
    _services.integration->OnAdWatched.Unsubscribe(_watched);
    _services.integration->OnRewardedCanceled.Unsubscribe(_canceled);
}

// Also sets _closing for a close that did not come through CloseNow. Zeroing the ids lets the next
// OnOpening connect the buttons again.
void SpecialPresentPanel::OnClosing() {
    _closing = true;
    _parts.closeButton->RemoveListener(_decline);
    _parts.videoButton->RemoveListener(_watch);
    if (_parts.tapToClose) _parts.tapToClose->RemoveListener(_tapClose);
    _decline = _watch = _tapClose = 0;
    StopListening();
    // The flow controller decides what follows if there is one; otherwise the victory screen is
    // opened directly with the same delay.
    if (_services.flowController)
        _services.flowController->WinStepDone(GameFlowController::WinStep::SpecialPresent, VICTORY_DELAY);
    else if (_services.panels)
        _services.panels->Open<VictoryPanel>(VICTORY_DELAY);
}

// Restores the rest pose that the next OnOpening will read, and removes the copy of the present.
void SpecialPresentPanel::OnClose() {
    if (_parts.top) _parts.top->SetAnchoredPosition(_topPosition);
    if (_parts.bottom) _parts.bottom->SetAnchoredPosition(_bottomPosition);
    if (_parts.glow) {
        _parts.glow->GetTransform().SetLocalScale({1, 1, 1});
        _parts.glow->Object().SetActive(false);
    }
    if (_parts.takeLabel) _parts.takeLabel->SetActive(false);
    Economy::Presents::PresentBase::DestroyPrefab(GetEngine(), _instantiatedPresent);
    _presentGroup = nullptr;
}

} // namespace Screens
