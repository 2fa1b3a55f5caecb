/*
 * Wires the ad library's parts around one shared model and hands the game's calls on to them.
 */
#include "ads/AdsMonoService.h"

namespace Ads {

// Members are built in the order the class declares them, so the model and trackers exist before
// the two services take references to them.
AdsMonoService::AdsMonoService(Parts parts)
    : _time(std::move(parts.clock)), _perform(parts.store), _available(_model, _time, parts.connection),
      _display({_model, _time, _perform, _permission, parts.connection, std::move(parts.delay)}) {}

AdsMonoService::~AdsMonoService() = default;

void AdsMonoService::Initialize() {
    // The default adapter never reports itself initialized, so a call made before a real one is
    // installed does not block a later call.
    if (!IsInitialized()) _display.Initialize();
}

bool AdsMonoService::IsInitialized() const {
    return const_cast<InternalAdsServiceModel&>(_model).Adapter().IsAdapterInitialized();
}

Platform::Task<bool> AdsMonoService::ShowRewardedAsync(const std::string& placement) {
    return _display.ShowRewardedAwaitable(placement);
}

Platform::Task<bool> AdsMonoService::ShowInterstitialAsync(const std::string& placement) {
    return _display.ShowInterstitialAwaitable(placement);
}

} // namespace Ads
