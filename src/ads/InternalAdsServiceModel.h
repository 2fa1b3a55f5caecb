#pragma once

#include "ads/AdsAdapterContract.h"
#include "ads/AdsConfig.h"
#include "ads/DefaultAdsAdapter.h"

#include <optional>

namespace Ads {

// The library's model: the active configuration, adapter and analytics sink. One per game (the
// aiming bot's second games in the process have their own), so it is an object, not process-wide.
class InternalAdsServiceModel {
public:
    // The installed configuration; without one an empty configuration (every format off) is made and
    // kept, with an error line.
    const AdsConfig& Config();
    IAdsAdapterSet& Adapter() { return *_activeAdapter; }
    IAdsAnalytics& Analytics() { return *_activeAnalytics; }

    void InstallAdsConfig(AdsConfig config) { _activeConfig = std::move(config); }
    // The adapter and sink are not owned; they outlive the model's use of them.
    void InstallAdsAdapter(IAdsAdapterSet& adapter) { _activeAdapter = &adapter; }
    void InstallAdsAnalytics(IAdsAnalytics& analytics) { _activeAnalytics = &analytics; }

private:
    std::optional<AdsConfig> _activeConfig;
    DefaultAdsAdapter _defaultAdapter;
    DefaultAdsAnalytics _defaultAnalytics;
    IAdsAdapterSet* _activeAdapter = &_defaultAdapter;
    IAdsAnalytics* _activeAnalytics = &_defaultAnalytics;
};

// What other code calls to install into a model.
struct AdsModelInstaller {
    static void InstallConfig(InternalAdsServiceModel& model, AdsConfig config) {
        model.InstallAdsConfig(std::move(config));
    }
    static void InstallAdapter(InternalAdsServiceModel& model, IAdsAdapterSet& adapter) {
        model.InstallAdsAdapter(adapter);
    }
    static void InstallAnalytics(InternalAdsServiceModel& model, IAdsAnalytics& analytics) {
        model.InstallAdsAnalytics(analytics);
    }
};

} // namespace Ads
