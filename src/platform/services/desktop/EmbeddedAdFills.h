#pragma once

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IAdFillSource.h"

namespace Platform {

// The embedded test network: fills every request (or the share `fillRate` of them, spread evenly)
// after a short load, as a real network does, with revenue figures of its own per format.
class EmbeddedAdFills : public IAdFillSource {
public:
    struct Settings {
        float fillRate = 1.0f;
        float loadSeconds = 1.5f;
        double interstitialRevenue = 0.012;
        double rewardedRevenue = 0.025;
        double bannerRevenue = 0.0008;
    };

    EmbeddedAdFills(MainThreadDispatcher& dispatcher, Settings settings)
        : _dispatcher(dispatcher), _settings(settings) {}

    void RequestFill(AdFormat format, std::function<void(const AdFill&)> done) override {
        AdFill fill;
        // Filled when the running share crosses a whole request: 0.5 fills every second one.
        const float before = static_cast<float>(_requests) * _settings.fillRate;
        ++_requests;
        const float after = static_cast<float>(_requests) * _settings.fillRate;
        fill.filled = static_cast<long>(after) > static_cast<long>(before);
        if (!fill.filled) fill.error = "no fill";
        fill.latencySeconds = _settings.loadSeconds;
        fill.revenue = format == AdFormat::Interstitial ? _settings.interstitialRevenue
                       : format == AdFormat::Rewarded   ? _settings.rewardedRevenue
                                                        : _settings.bannerRevenue;
        _dispatcher.Enqueue([done = std::move(done), fill] { done(fill); });
    }

private:
    MainThreadDispatcher& _dispatcher;
    Settings _settings;
    long _requests = 0;
};

} // namespace Platform
