/*
 * Keeps the player's answers in the storage behind IDataStorage and raises events about them; the
 * order of storing and raising differs by setter, and handlers can notice it.
 */
#include "consent/GdprModel.h"

namespace Consent {

bool GdprModel::FirstRun() {
    // The key's presence decides, not its value.
    if (_storage.HasKey(FIRST_RUN_KEY)) return false;
    _storage.SetBool(FIRST_RUN_KEY, true);
    return true;
}

void GdprModel::SetAcceptPrivacyPolicy(bool value) {
    _storage.SetBool(ACCEPT_PRIVACY_POLICY_KEY, value);
    if (value) _accepted.Raise(ShareAdvertisementData(), ShareAnalyticsAndSupportData());
}

void GdprModel::SetShareAdvertisementDataNotify(bool value) {
    // Raised before storing, so a handler that reads the model still gets the previous answer.
    ShareAdvertisementDataChanged.Raise(value);
    SetShareAdvertisementData(value);
}

void GdprModel::SetShareAnalyticsAndSupportDataNotify(bool value) {
    ShareAnalyticsDataChanged.Raise(value);
    SetShareAnalyticsAndSupportData(value);
}

Platform::Subscription GdprModel::SubscribePrivacyPolicyAccepted(std::function<void(bool, bool)> handler) {
    if (AcceptPrivacyPolicy()) {
        handler(ShareAdvertisementData(), ShareAnalyticsAndSupportData());
        return 0;
    }
    return _accepted.Subscribe(std::move(handler));
}

} // namespace Consent
