/*
 * Carries one advertisement request from the tap to its answer. OnClick subscribes to both service
 * events before it asks for the advertisement, and _subscribed marks the request as pending.
 * Rewarded passes the answer on through OnResult, while a cancellation or a refused show only
 * drops the subscriptions.
 */
#include "screens/controls/GenericRewardButton.h"

#include "integration/IntegrationService.h"
#include "platform/ui/Button.h"

namespace Screens::Controls {

void GenericRewardButton::Awake() {
    if (_parts.button) _parts.button->SetListener([this] { OnClick(); });
}

void GenericRewardButton::OnDestroy() {
    StopListening();
    _subscribed = false;
}

void GenericRewardButton::OnClick() {
    Integration::IntegrationService* ads = _parts.adsService;
    if (_subscribed || !ads) return;
    if (!ads->CanShowAdvertisement(_parts.adReason)) return;
    // Set before the show call: if an event is raised inside it, StopListening needs this flag to
    // unsubscribe.
    _subscribed = true;
    _watched = ads->OnAdWatched.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs& result) { Rewarded(result); });
    _canceled = ads->OnRewardedCanceled.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
            StopListening();
            _subscribed = false;
        });
    if (!ads->ShowAdvertisement(_parts.adReason)) {
        // Nothing came up after all: ready for another tap.
        StopListening();
        _subscribed = false;
    }
}

void GenericRewardButton::Rewarded(const Integration::AdsEventArgs& result) {
    StopListening();
    if (result.IsWatched) _parts.adsService->AdWatchedEvent(Integration::AdType::Rewarded, _parts.adReason);
    // Cleared before OnResult is raised, so a handler finds the button ready and may start the
    // next request.
    _subscribed = false;
    OnResult.Raise(result.IsWatched);
}

void GenericRewardButton::StopListening() {
    if (!_subscribed || !_parts.adsService) return;
    _parts.adsService->OnAdWatched.Unsubscribe(_watched);
    _parts.adsService->OnRewardedCanceled.Unsubscribe(_canceled);
}

} // namespace Screens::Controls
