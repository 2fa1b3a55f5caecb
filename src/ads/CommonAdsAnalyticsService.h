/*
 * Turns the steps of an ad show into named analytics events. The placement events pass through
 * Send, which builds the parameters; the performed-interstitial event goes straight to the sink
 * with none. Nothing is stored or filtered here, so the caller decides when an event is due and
 * must avoid duplicates.
 */
#pragma once

#include "ads/AdsAdapterContract.h"
#include "ads/CommonAdsEvents.h"

namespace Ads {

// The fixed ad events, sent to an analytics sink.
class CommonAdsAnalyticsService : public IAdsCommonAnalyticsTrackable {
public:
    // Keeps a reference, so the sink must outlive this object.
    explicit CommonAdsAnalyticsService(IAdsAnalytics& analytics) : _analytics(analytics) {}

    void TrackInterstitialStart(const std::string& p) override {
        Send(CommonAdsEvents::AD_INTERSTITIAL_START, p);
    }
    void TrackInterstitialShow(const std::string& p) override {
        Send(CommonAdsEvents::AD_INTERSTITIAL_SHOW, p);
    }
    void TrackInterstitialFail(const std::string& p, const std::string& error) override {
        Send(CommonAdsEvents::AD_INTERSTITIAL_FAIL, p, &error);
    }
    void TrackRewardedStart(const std::string& p) override { Send(CommonAdsEvents::AD_REWARDED_START, p); }
    void TrackRewardedCancel(const std::string& p) override { Send(CommonAdsEvents::AD_REWARDED_CANCEL, p); }
    void TrackRewardedFail(const std::string& p, const std::string& error) override {
        Send(CommonAdsEvents::AD_REWARDED_FAIL, p, &error);
    }
    void TrackRewardedShow(const std::string& p) override { Send(CommonAdsEvents::AD_REWARDED_SHOW, p); }
    // "ad_performed_inter_" and the count, without parameters.
    void TrackPerformedInterstitial(int count) {
        // A count of 10 sends ad_performed_inter_10: the number is part of the event's name, not a
        // parameter.
        _analytics.Track(CommonAdsEvents::AD_PERFORMED_INTER + std::to_string(count), std::nullopt);
    }

private:
    // A null `error` leaves the fail reason out; an empty error text is still sent as an empty
    // reason.
    void Send(const char* name, const std::string& placement, const std::string* error = nullptr) {
        AdsParameters parameters{{CommonAdsParameters::PLACEMENT, placement}};
        if (error) parameters.emplace(CommonAdsParameters::FAIL_REASON, *error);
        _analytics.Track(name, parameters);
    }
    IAdsAnalytics& _analytics;
};

} // namespace Ads
