#pragma once

#include "platform/core/DateTime.h"

#include <functional>

namespace Ads {

// When each format was last shown, on the local wall clock, in memory only. A failed show sets the
// time ADS_FAIL_DELAY_SECONDS ahead, so the seconds since it stay negative that long.
class AdsTimeTracker {
public:
    static constexpr double ADS_FAIL_DELAY_SECONDS = 10.0;
    using Clock = std::function<Platform::DateTime()>;

    // `now` is the local wall clock (a headless run passes one that follows its virtual clock).
    explicit AdsTimeTracker(Clock now);

    double SecondsFromAppStart() const { return Since(_startAppDateTime); }
    double SecondsFromInterstitialShow() const { return Since(_lastInterDateTime); }
    double SecondsFromRewardedShow() const { return Since(_lastRewardedDateTime); }
    double SecondsFromBannerShow() const { return Since(_lastBannerDateTime); }

    void TrackInterstitialShow() { _lastInterDateTime = _now(); }
    void TrackRewardShow() { _lastRewardedDateTime = _now(); }
    void TrackBannerShow() { _lastBannerDateTime = _now(); }
    void TrackInterstitialFail() { _lastInterDateTime = _now().AddSeconds(ADS_FAIL_DELAY_SECONDS); }
    void TrackRewardFail() { _lastRewardedDateTime = _now().AddSeconds(ADS_FAIL_DELAY_SECONDS); }

private:
    double Since(Platform::DateTime then) const;

    Clock _now;
    Platform::DateTime _startAppDateTime;
    Platform::DateTime _lastInterDateTime = Platform::DateTime::MinValue();
    Platform::DateTime _lastRewardedDateTime = Platform::DateTime::MinValue();
    Platform::DateTime _lastBannerDateTime = Platform::DateTime::MinValue();
};

} // namespace Ads
