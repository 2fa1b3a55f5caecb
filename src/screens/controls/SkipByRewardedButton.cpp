/*
 * Fades a skip button in and runs one advertisement request at a time. A click subscribes to the
 * watched and cancelled events, then asks for the advertisement; whichever event comes first ends
 * the listening. `_subscribed` marks the pending request, and StopListening reads it, so callers
 * clear the flag only after that call.
 */
#include "screens/controls/SkipByRewardedButton.h"

#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"

#include <algorithm>

namespace Screens::Controls {

using Integration::AdReason;

void SkipByRewardedButton::Awake() {
    if (_parts.button) _parts.button->SetListener([this] { OnClick(); });
}

void SkipByRewardedButton::OnDestroy() {
    StopListening();
    _subscribed = false;
}

void SkipByRewardedButton::Activate(bool on) {
    StopListening();
    _subscribed = false;
    if (_parts.group) _parts.group->SetAlpha(0.0f);
    if (_parts.button) _parts.button->SetInteractable(on);
    _active = on;
    _shownFor = 0.0f;
    Object().SetActive(on);
}

void SkipByRewardedButton::Update() {
    if (!_active || !_parts.group) return;
    _shownFor += GetEngine().GetTime().deltaTime;
    // Invisible for the first second, then linear: at 1.15 s, (1.15 - 1) / 0.3 gives 0.5, and from
    // 1.3 s the alpha stays 1.
    const float alpha = std::clamp((_shownFor - SHOW_DELAY) / FADE_SECONDS, 0.0f, 1.0f);
    _parts.group->SetAlpha(alpha);
}

void SkipByRewardedButton::OnClick() {
    Integration::IntegrationService* ads = _services.integration;
    if (_subscribed || !ads || !_active) return;
    if (!ads->CanShowAdvertisement(AdReason::GameScreenSkip)) return;
    // Set before the request, so the flag blocks a second click and a result raised inside
    // ShowAdvertisement still finds its handlers.
    _subscribed = true;
    _watched = ads->OnAdWatched.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs& result) { Rewarded(result); });
    _canceled = ads->OnRewardedCanceled.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
            // Cancelling leaves the button active, so the player can try again.
            StopListening();
            _subscribed = false;
        });
    if (!ads->ShowAdvertisement(AdReason::GameScreenSkip)) {
        StopListening();
        _subscribed = false;
    }
}

void SkipByRewardedButton::Rewarded(const Integration::AdsEventArgs& result) {
    StopListening();
    _subscribed = false;
    // An unwatched result skips the level change, but the button is hidden either way.
    if (result.IsWatched) {
        _services.integration->AdWatchedEvent(Integration::AdType::Rewarded, AdReason::GameScreenSkip);
        if (_services.flow) _services.flow->StartNextLevel();
        if (PanelsController* panels = _services.panels) {
            panels->Close<LoosePanel>();
            panels->Open<StartPanel>();
        }
    }
    Activate(false);
}

void SkipByRewardedButton::StopListening() {
    if (!_subscribed || !_services.integration) return;
    _services.integration->OnAdWatched.Unsubscribe(_watched);
    _services.integration->OnRewardedCanceled.Unsubscribe(_canceled);
}

} // namespace Screens::Controls
