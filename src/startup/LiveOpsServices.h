#pragma once

#include "platform/services/IHttpClient.h"
#include "platform/services/IRemoteDocumentSource.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"
#include "util/IInitializable.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class DesktopAppAnalytics;
class DesktopAttribution;
class DocumentRemoteConfig;
class Engine;
class IRemoteConfig;
class IRemoteSettings;
class IWallClock;
class Scene;
namespace LiveOps {
class OutboxEventAnalytics;
}
} // namespace Platform
namespace Remote {
class GameRemoteConfig;
class RemoteSettingsUpdater;
} // namespace Remote
namespace Integration {
class ConnectivityService;
class IntegrationService;
} // namespace Integration
namespace Levels {
class GameFlowService;
}
namespace Analytics {
class AnalyticXDays;
}

namespace Startup {

class ProjectContext;

// The game's outside services that live on the live-ops server, for the application-wide group: the
// web client, the remote-settings document, the remote configuration, the connectivity check and the
// event analytics with its outbox. With a server (`--liveops URL`) they talk to it; without one the
// remote values come from files in the data folder, the connectivity check asks the embedded services
// (which answer as connected) and the events stay in the outbox. `--offline` makes every web request
// fail at once.
class LiveOpsServices {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::string url; // empty: no server
        bool offline = false;
        std::filesystem::path remoteSettingsFile; // without a server
        std::string appVersion;
    };

    LiveOpsServices(Platform::Engine& engine, ProjectContext& project, const Platform::IWallClock& clock,
                    Options options);
    ~LiveOpsServices();
    LiveOpsServices(const LiveOpsServices&) = delete;
    LiveOpsServices& operator=(const LiveOpsServices&) = delete;

    // Where the remote-settings document comes from (asked once, by the composition).
    std::unique_ptr<Platform::IRemoteDocumentSource> RemoteSettingsSource();
    // Once the integration service exists: the remote configuration and the updater it starts, and
    // the remote-settings service the updater drives.
    void Wire(Integration::IntegrationService& integration, Platform::IRemoteSettings& remoteSettings);
    // The game scene's part: the retention milestones with their reporters, and the attribution start.
    void ComposeGameScene(Platform::Scene& scene, Levels::GameFlowService& flow,
                          Integration::IntegrationService& integration);

    // Gives the outbox up to `seconds` of real time to reach the collector (a headless run would end at
    // once otherwise); what is left stays in the outbox for the next run, synced.
    void DeliverPending(double seconds);

    bool HasServer() const { return _endpoint.has_value(); }
    const std::optional<Platform::LiveOps::LiveOpsEndpoint>& Endpoint() const { return _endpoint; }
    Platform::IHttpClient& Http() { return *_http; }
    Platform::LiveOps::OutboxEventAnalytics& EventAnalytics() { return *_analytics; }
    Integration::ConnectivityService& Connectivity() { return *_connectivity; }
    Remote::GameRemoteConfig& RemoteConfig() { return *_remoteConfig; }
    Platform::IRemoteConfig& RemoteConfigService();
    Remote::RemoteSettingsUpdater* Updater() { return _updater.get(); }
    Analytics::AnalyticXDays* XDays() { return _xDays; }

private:
    struct Ticks;

    Platform::Engine& _engine;
    ProjectContext& _project;
    const Platform::IWallClock& _clock;
    Options _options;
    std::optional<Platform::LiveOps::LiveOpsEndpoint> _endpoint;
    std::unique_ptr<Platform::IHttpClient> _http;
    std::unique_ptr<Platform::DocumentRemoteConfig> _remoteConfigService;
    std::unique_ptr<Remote::GameRemoteConfig> _remoteConfig;
    std::unique_ptr<Remote::RemoteSettingsUpdater> _updater;
    std::unique_ptr<Integration::ConnectivityService> _connectivity;
    std::unique_ptr<Platform::LiveOps::OutboxEventAnalytics> _analytics;
    std::unique_ptr<Platform::DesktopAppAnalytics> _appAnalytics;
    std::unique_ptr<Platform::DesktopAttribution> _attribution;
    std::unique_ptr<Ticks> _ticks;
    Analytics::AnalyticXDays* _xDays = nullptr;
};

} // namespace Startup
