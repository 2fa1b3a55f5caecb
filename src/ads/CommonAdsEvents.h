#pragma once

namespace Ads {

// The library's own ad events and their parameters.
struct CommonAdsEvents {
    static constexpr const char* AD_INTERSTITIAL_START = "ad_interstitial_start";
    static constexpr const char* AD_INTERSTITIAL_SHOW = "ad_interstitial_show";
    static constexpr const char* AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
    static constexpr const char* AD_REWARDED_START = "ad_rewarded_start";
    static constexpr const char* AD_REWARDED_SHOW = "ad_rewarded_show";
    static constexpr const char* AD_REWARDED_FAIL = "ad_rewarded_fail";
    static constexpr const char* AD_REWARDED_CANCEL = "ad_rewarded_cancel";
    static constexpr const char* AD_PERFORMED_INTER = "ad_performed_inter_";
    // Each impression the network reports, with its data as JSON (IMPRESSION_JSON).
    static constexpr const char* AD_IMPRESSION_SHOW = "ad_impression_show_mopub";
};

struct CommonAdsParameters {
    static constexpr const char* PLACEMENT = "placement";
    static constexpr const char* FAIL_REASON = "fail_reason";
    static constexpr const char* IMPRESSION_JSON = "mopub_json";
};

} // namespace Ads
