/*
 * Pays crystals for a watched advertisement and keeps a label with the amount on offer. Awake
 * wires the tap and follows the remote settings until OnDestroy. The two advertisement
 * subscriptions are made by OnClick for a single request and dropped when it is answered or
 * cancelled, or when the component is destroyed.
 */
#include "screens/controls/GetCrystalsByRewardedButton.h"

#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "remote/RemoteSettingsHandler.h"

#include <string>

namespace Screens::Controls {

using Integration::AdReason;

void GetCrystalsByRewardedButton::Awake() {
    if (_parts.button) _parts.button->SetListener([this] { OnClick(); });
    UpdateText();
    if (_parts.remoteSettingsHandler) {
        // Has a flag of its own because StopListening ends only an advertisement request and must
        // leave the label's updates running.
        _updated = _parts.remoteSettingsHandler->OnUpdate.Subscribe([this] { UpdateText(); });
        _updateSubscribed = true;
    }
}

void GetCrystalsByRewardedButton::OnDestroy() {
    StopListening();
    if (_updateSubscribed) _parts.remoteSettingsHandler->OnUpdate.Unsubscribe(_updated);
    _updateSubscribed = false;
}

void GetCrystalsByRewardedButton::UpdateText() {
    if (!_parts.text || !_parts.remoteSettingsHandler) return;
    // Appended, not "+" + to_string(): GCC 12's release build warns falsely (-Wrestrict) on that form.
    std::string text = "+";
    // An amount of 25 reads "+25".
    text += std::to_string(_parts.remoteSettingsHandler->RewardCrystalsOnWatchInMarket());
    _parts.text->SetText(text);
}

void GetCrystalsByRewardedButton::OnClick() {
    Integration::IntegrationService* ads = _parts.adsService;
    if (_subscribed || !ads) return;
    if (!ads->CanShowAdvertisement(AdReason::MarketCrystalsReward)) return;
    // Comes before the subscriptions and the show call, so an event raised during that call
    // already finds the request pending and can end it.
    _subscribed = true;
    _watched =
        ads->OnAdWatched.Subscribe([this](Integration::IntegrationService&,
                                          const Integration::AdsEventArgs& result) { Rewarded(result); });
    _canceled = ads->OnRewardedCanceled.Subscribe(
        [this](Integration::IntegrationService&, const Integration::AdsEventArgs&) {
            StopListening();
            _subscribed = false;
        });
    // Whether it was watched comes through the events.
    (void)ads->ShowAdvertisementAsync(AdReason::MarketCrystalsReward);
}

void GetCrystalsByRewardedButton::Rewarded(const Integration::AdsEventArgs& result) {
    StopListening();
    if (result.IsWatched) {
        _parts.adsService->AdWatchedEvent(Integration::AdType::Rewarded, AdReason::MarketCrystalsReward);
        // The amount is read afresh at payment, not taken from the label; without the settings
        // there is no amount to pay.
        if (_parts.crystalService && _parts.remoteSettingsHandler)
            _parts.crystalService->PresentCrystals(
                _parts.remoteSettingsHandler->RewardCrystalsOnWatchInMarket(), true);
        // Follows the payment so that the flush covers the new balance.
        if (_parts.store) _parts.store->Flush();
    }
    _subscribed = false;
}

// Works only while _subscribed is still true, so code that clears the flag does so after this
// call. With nothing pending it does nothing.
void GetCrystalsByRewardedButton::StopListening() {
    if (!_subscribed || !_parts.adsService) return;
    _parts.adsService->OnAdWatched.Unsubscribe(_watched);
    _parts.adsService->OnRewardedCanceled.Unsubscribe(_canceled);
}

} // namespace Screens::Controls
