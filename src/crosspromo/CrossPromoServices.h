#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class IAttribution;
class IBrowser;
class IEventAnalytics;
class IHttpClient;
class IRandom;
} // namespace Platform
namespace Remote {
class GameRemoteConfig;
}
namespace Util {
class IGameStatsProvider;
}
namespace Integration {
class GeolocationManager;
}

namespace CrossPromo {

class AnalyticsImpl;
class AttributionCrossPromoAnalytics;
class CrossPromoAnalytics;
class CrossPromoCacheController;
class CrossPromoController;
class CrossPromoFeatureProcessor;
class CrossPromoRepository;
class CrossPromoStorage;
class CrossPromoView;
class RemoteConfigCrossPromoFeatureSelector;

// Cross-promotion for the game scene: the shared repository (document, features, video cache) and the
// analytics bridges, and one controller with its own model for every view attached.
class CrossPromoServices {
public:
    struct Options {
        std::string serverUrl; // the live-ops server; empty: none (only what the data folder keeps)
        std::filesystem::path dataDir;
        std::string featurePrefix = "crosspromo";
        std::string ownPackage;
        std::string productName;
    };
    struct Collaborators {
        Platform::IHttpClient& http;
        Remote::GameRemoteConfig& remoteConfig;
        Integration::GeolocationManager* geolocation; // none: the default segment
        Platform::IEventAnalytics& events;
        std::function<bool()> sharesAnalytics;
        Platform::IAttribution& attribution;
        Platform::IBrowser& browser;
        const Util::IGameStatsProvider& stats;
        Platform::IRandom& random;
        std::function<bool()> reachable;
    };

    CrossPromoServices(Options options, Collaborators collaborators);
    ~CrossPromoServices();
    CrossPromoServices(const CrossPromoServices&) = delete;
    CrossPromoServices& operator=(const CrossPromoServices&) = delete;

    // A controller and a model of its own for `view` (its counters are this screen's).
    CrossPromoController& Attach(CrossPromoView& view);
    // Every frame: the feature selector's wait for the remote configuration.
    void Tick(double deltaSeconds);

    CrossPromoRepository& Repository() { return *_repository; }
    CrossPromoCacheController& Cache() { return *_cache; }
    const std::vector<std::unique_ptr<CrossPromoController>>& Controllers() const { return _controllers; }

private:
    Collaborators _with;
    std::unique_ptr<RemoteConfigCrossPromoFeatureSelector> _selector;
    std::unique_ptr<CrossPromoFeatureProcessor> _processor;
    std::unique_ptr<CrossPromoStorage> _storage;
    std::unique_ptr<CrossPromoCacheController> _cache;
    std::unique_ptr<CrossPromoRepository> _repository;
    std::unique_ptr<AnalyticsImpl> _analytics;
    std::unique_ptr<AttributionCrossPromoAnalytics> _attribution;
    std::unique_ptr<CrossPromoAnalytics> _crossPromoAnalytics;
    std::vector<std::unique_ptr<CrossPromoController>> _controllers;
};

} // namespace CrossPromo
