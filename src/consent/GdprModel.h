#pragma once

#include "consent/IDataStorage.h"
#include "platform/core/Event.h"

namespace Consent {

// The consent answers as stored, and the events that announce them.
class GdprModel {
public:
    static constexpr const char* FIRST_RUN_KEY = "FirstRun";
    static constexpr const char* DIALOG_SHOWN_KEY = "DialogShown";
    static constexpr const char* ACCEPT_PRIVACY_POLICY_KEY = "AcceptPrivacyPolicy";
    static constexpr const char* SHARE_ADVERTISEMENT_DATA_KEY = "ShareAdvertisementData";
    static constexpr const char* SHARE_ANALYTICS_AND_SUPPORT_DATA_KEY = "ShareAnalyticsAndSupportData";

    explicit GdprModel(IDataStorage& storage) : _storage(storage) {}

    int MinAge = 16; // of the last answer of the consent server; not stored

    // True when the module has never checked before; the first read stores the marker, so it is true
    // exactly once.
    bool FirstRun();
    bool DialogShown() const { return _storage.GetBool(DIALOG_SHOWN_KEY); }
    void SetDialogShown(bool value) { _storage.SetBool(DIALOG_SHOWN_KEY, value); }
    bool AcceptPrivacyPolicy() const { return _storage.GetBool(ACCEPT_PRIVACY_POLICY_KEY); }
    // Stores the answer; an acceptance then raises the accepted event with the two stored answers.
    void SetAcceptPrivacyPolicy(bool value);
    bool ShareAdvertisementData() const { return _storage.GetBool(SHARE_ADVERTISEMENT_DATA_KEY); }
    void SetShareAdvertisementData(bool value) { _storage.SetBool(SHARE_ADVERTISEMENT_DATA_KEY, value); }
    bool ShareAnalyticsAndSupportData() const {
        return _storage.GetBool(SHARE_ANALYTICS_AND_SUPPORT_DATA_KEY);
    }
    void SetShareAnalyticsAndSupportData(bool value) {
        _storage.SetBool(SHARE_ANALYTICS_AND_SUPPORT_DATA_KEY, value);
    }
    // As the plain setters, with the changed event raised first.
    void SetShareAdvertisementDataNotify(bool value);
    void SetShareAnalyticsAndSupportDataNotify(bool value);

    // (share advertisement data, share analytics data). Subscribing once the policy is accepted does
    // not subscribe: the handler is called at once with the stored answers.
    Platform::Subscription SubscribePrivacyPolicyAccepted(std::function<void(bool, bool)> handler);
    void UnsubscribePrivacyPolicyAccepted(Platform::Subscription id) { _accepted.Unsubscribe(id); }
    Platform::Event<bool> ShareAdvertisementDataChanged;
    Platform::Event<bool> ShareAnalyticsDataChanged;

private:
    IDataStorage& _storage;
    Platform::Event<bool, bool> _accepted;
};

} // namespace Consent
