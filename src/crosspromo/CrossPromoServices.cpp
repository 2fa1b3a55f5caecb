/*
 * Builds the cross-promotion objects and wires them together. The constructor creates the shared
 * parts in order of dependence, each taking references to earlier ones, and Attach adds a model
 * and controller per view on top of them. The members are declared in that same order, so
 * destruction runs backwards: controllers and their models go first, while the cache that the
 * models unsubscribe from still exists. The collaborators are held by reference or pointer and
 * must outlive this object.
 */
#include "crosspromo/CrossPromoServices.h"

#include "crosspromo/AnalyticsImpl.h"
#include "crosspromo/AttributionCrossPromoAnalytics.h"
#include "crosspromo/CrossPromoAnalytics.h"
#include "crosspromo/CrossPromoCacheController.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/CrossPromoFeatureProcessor.h"
#include "crosspromo/CrossPromoModel.h"
#include "crosspromo/CrossPromoRepository.h"
#include "crosspromo/CrossPromoStorage.h"
#include "crosspromo/CrossPromoView.h"
#include "crosspromo/RemoteConfigCrossPromoFeatureSelector.h"
#include "integration/GeolocationManager.h"
#include "platform/video/FfmpegVideoPlayer.h"

namespace CrossPromo {

CrossPromoServices::CrossPromoServices(Options options, Collaborators collaborators) : _with(std::move(collaborators)) {
    _selector = std::make_unique<RemoteConfigCrossPromoFeatureSelector>(_with.remoteConfig, options.featurePrefix);
    _processor = std::make_unique<CrossPromoFeatureProcessor>(*_selector, options.featurePrefix, options.ownPackage);
    // Without a server the address stays empty instead of becoming a bare path.
    const std::string documentUrl = options.serverUrl.empty() ? "" : options.serverUrl + "/v1/crosspromo";
    _storage = std::make_unique<CrossPromoStorage>(&_with.http, documentUrl, options.dataDir);
    _cache = std::make_unique<CrossPromoCacheController>(_with.http, options.dataDir / "cache/crosspromo",
                                                         &Platform::FfmpegVideoPlayer::Verify);
    Integration::GeolocationManager* geolocation = _with.geolocation;
    // Reduces the geolocation result to an optional country code. Without a manager it answers
    // within the same call, and no country leads to an empty segment name in
    // CrossPromoFeatureProcessor.
    auto geolocate = [geolocation](CrossPromoRepository::CountryCallback done) {
        if (!geolocation) return done(std::nullopt);
        geolocation->Request([done](const std::optional<Integration::GeolocationManager::GeoData>& data) {
            done(data ? std::optional<std::string>(data->CountryCode) : std::nullopt);
        });
    };
    _repository = std::make_unique<CrossPromoRepository>(*_storage, *_selector, *_processor, *_cache, geolocate,
                                                         options.serverUrl);
    _analytics = std::make_unique<AnalyticsImpl>(_with.events, _with.sharesAnalytics);
    _attribution =
        std::make_unique<AttributionCrossPromoAnalytics>(_with.attribution, _with.browser, options.productName);
    _crossPromoAnalytics = std::make_unique<CrossPromoAnalytics>(*_analytics, *_attribution);
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
CrossPromoServices::~CrossPromoServices() = default;

CrossPromoController& CrossPromoServices::Attach(CrossPromoView& view) {
    auto model = std::make_unique<CrossPromoModel>(*_repository, *_cache, _with.stats, _with.random);
    // The vector holds pointers, so the returned reference stays valid when later views make it
    // grow. Controllers are kept until this object is destroyed, and attaching the same view twice
    // creates two.
    _controllers.push_back(
        std::make_unique<CrossPromoController>(std::move(model), *_crossPromoAnalytics, _with.reachable));
    CrossPromoController& controller = *_controllers.back();
    view.Construct(controller);
    return controller;
}

void CrossPromoServices::Tick(double deltaSeconds) {
    // The repository's load stands between the document and the country until the selector
    // answers, so this must keep being called.
    _selector->Tick(deltaSeconds);
}

} // namespace CrossPromo
