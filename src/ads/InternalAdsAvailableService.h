#pragma once

#include <string>

namespace Ads {

class AdsTimeTracker;
class InternalAdsServiceModel;
class NetworkConnectionTracker;

// Whether a format may be shown at a placement now: allowed by the configuration, the placement
// listed, an advertisement ready, the pauses over; never without a connection.
class InternalAdsAvailableService {
public:
    InternalAdsAvailableService(InternalAdsServiceModel& model, const AdsTimeTracker& time,
                                const NetworkConnectionTracker& connection)
        : _model(model), _time(time), _connection(connection) {}

    bool IsRewardedAvailable(const std::string& placement) const;
    bool IsInterstitialAvailable(const std::string& placement) const;
    bool IsBannerAvailable(const std::string& placement) const;

private:
    InternalAdsServiceModel& _model;
    const AdsTimeTracker& _time;
    const NetworkConnectionTracker& _connection;
};

} // namespace Ads
