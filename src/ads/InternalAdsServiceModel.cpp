/*
 * Supplies the active configuration, making an empty one when none is installed, so callers need
 * no null check.
 */
#include "ads/InternalAdsServiceModel.h"

#include "platform/core/Log.h"

namespace Ads {

const AdsConfig& InternalAdsServiceModel::Config() {
    if (!_activeConfig) {
        Platform::Log::Error("Stored config is null. Create instance of new AdsConfig");
        // Kept, so the error is logged once rather than at every call.
        _activeConfig.emplace();
    }
    return *_activeConfig;
}

} // namespace Ads
