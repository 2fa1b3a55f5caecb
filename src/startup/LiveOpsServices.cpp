/*
 * Composes the online services (HTTP client, connectivity, event analytics, attribution, remote
 * config) and picks a server-backed or a local form of them. The choice rests on _endpoint, which
 * the constructor sets once and the other methods only read. The constructor builds everything in
 * dependency order and registers the per-frame work; Wire then connects the remote settings and
 * config to the integration service, and ComposeGameScene adds the analytics components to a scene
 * and feeds their session number back into the event outbox. DeliverPending drives the same ticks
 * by hand to empty that outbox.
 */
#include "startup/LiveOpsServices.h"

#include "analytics/AnalyticReporters.h"
#include "analytics/AnalyticXDays.h"
#include "analytics/AttributionInitializer.h"
#include "analytics/SessionTracker.h"
#include "integration/ConnectivityService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/QueuedHttpClient.h"
#include "platform/services/curl/CurlHttpClient.h"
#include "platform/services/desktop/DesktopAppAnalytics.h"
#include "platform/services/desktop/DesktopAttribution.h"
#include "platform/services/desktop/DocumentRemoteConfig.h"
#include "platform/services/desktop/FileDocumentSource.h"
#include "platform/services/liveops/LiveOpsDocumentSource.h"
#include "platform/services/liveops/OutboxEventAnalytics.h"
#include "remote/GameRemoteConfig.h"
#include "remote/RemoteSettingsUpdater.h"
#include "startup/AsyncProcessor.h"
#include "startup/ProjectContext.h"

#include <chrono>
#include <thread>

namespace Startup {

// The outbox's per-frame work as a service of the start order.
struct LiveOpsServices::Ticks : Util::ITickable {
    LiveOpsServices& services;
    explicit Ticks(LiveOpsServices& s) : services(s) {}
    // Unscaled time keeps the sending going at its normal pace when game time is slowed or
    // stopped.
    void Tick() override { services._analytics->Tick(services._engine.GetTime().unscaledDeltaTime); }
};

LiveOpsServices::LiveOpsServices(Platform::Engine& engine, ProjectContext& project,
                                 const Platform::IWallClock& clock, Options options)
    : _engine(engine), _project(project), _clock(clock), _options(std::move(options)) {
    Platform::MainThreadDispatcher& dispatcher = project.Dispatcher();
    // An empty url means play without a server, and no device id is loaded or created then. A url
    // that can't be used leaves _endpoint empty too, so after the warning both cases take the same
    // local path.
    if (!_options.url.empty()) {
        std::string problem;
        const std::string deviceId = Platform::LiveOps::LoadOrCreateDeviceId(_options.dataDir / "device-id");
        _endpoint = Platform::LiveOps::LiveOpsEndpoint::FromUrl(_options.url, deviceId, problem);
        if (!_endpoint)
            Platform::Log::Warning("live-ops: " + _options.url + ": " + problem +
                                   "; playing without the server");
    }
    // Offline is tested first and so wins over a usable url. _endpoint stays set in that case: the
    // ping address and the document sources below are still the server ones, but their requests go
    // through the offline client.
    if (_options.offline)
        _http = std::make_unique<Platform::OfflineHttpClient>(dispatcher);
    else if (_endpoint)
        _http = std::make_unique<Platform::CurlHttpClient>(
            dispatcher, Platform::CurlHttpClient::Settings{"krevolt/" + _options.appVersion});
    else
        _http = std::make_unique<Platform::EmbeddedHttpClient>(dispatcher);

    // The client has to exist before this point, because connectivity, analytics and the config
    // source are all handed the same one.
    _connectivity = std::make_unique<Integration::ConnectivityService>(
        *_http, _endpoint ? _endpoint->BaseUrl() + "/v1/ping" : std::string("embedded:ping"),
        [this] { return _engine.GetTime().unscaledDeltaTime; });

    // Without an endpoint the outbox gets a null client as well, so the two are either both
    // present or both absent, even though _http itself is always set.
    _analytics = std::make_unique<Platform::LiveOps::OutboxEventAnalytics>(
        _options.dataDir / Platform::EventOutbox::FileName, clock, _endpoint ? _http.get() : nullptr,
        _endpoint);
    _analytics->SetConnected([this] { return _connectivity->HasConnection(); });
    // What is reported before the game scene's tracker starts this run's session (the game's opening
    // among it) belongs to that session, the one after the stored count, not to a session 0 of its own.
    _analytics->SetSession(project.Store().GetInt(Analytics::SessionTracker::SESSION_ID, 0) + 1);
    _appAnalytics = std::make_unique<Platform::DesktopAppAnalytics>(*_analytics, dispatcher);
    _attribution = std::make_unique<Platform::DesktopAttribution>();

    // Only the origin of the document differs between the branches; the config service and its
    // cache file in dataDir are the same for both.
    std::unique_ptr<Platform::IRemoteDocumentSource> configSource;
    if (_endpoint)
        configSource = std::make_unique<Platform::LiveOps::LiveOpsDocumentSource>(
            *_http, *_endpoint, "/v1/remote-config", "fields");
    else
        configSource = std::make_unique<Platform::FileDocumentSource>(
            _options.dataDir / Platform::DocumentRemoteConfig::FileName);
    _remoteConfigService = std::make_unique<Platform::DocumentRemoteConfig>(
        std::move(configSource), _options.dataDir / Platform::DocumentRemoteConfig::CacheFileName);

    // The adapter and the handlers below hold a pointer or reference to this object, so it must be
    // alive whenever the start order ticks or the engine raises quit or pause.
    _ticks = std::make_unique<Ticks>(*this);
    project.Order().Add(*_connectivity, StartOrderOf::DEFAULT, "ConnectivityService");
    project.Order().Add(nullptr, _ticks.get(), StartOrderOf::DEFAULT, "EventAnalytics");
    // What is buffered reaches the outbox file before the game goes away or to the background.
    engine.OnQuit.Subscribe([this] { _analytics->Sync(); });
    // Only the change into pause writes; the call with paused false, on return, does nothing.
    engine.OnApplicationPause.Subscribe([this](bool paused) {
        if (paused) _analytics->Sync();
    });
}

// Defined here because destroying the unique_ptr to Ticks needs the complete type, which exists
// only in this source file.
LiveOpsServices::~LiveOpsServices() = default;

Platform::IRemoteConfig& LiveOpsServices::RemoteConfigService() {
    return *_remoteConfigService;
}

// Each call makes a new source that the caller owns. The server form works through the client
// owned here, so it should be dropped before this object is.
std::unique_ptr<Platform::IRemoteDocumentSource> LiveOpsServices::RemoteSettingsSource() {
    if (_endpoint)
        return std::make_unique<Platform::LiveOps::LiveOpsDocumentSource>(*_http, *_endpoint,
                                                                          "/v1/remote-settings", "values");
    return std::make_unique<Platform::FileDocumentSource>(_options.remoteSettingsFile);
}

// Blocks the calling thread for roughly the given seconds at most, standing in for the frame loop
// that normally runs these ticks. The deadline uses the steady clock, so a change of the system
// time can't stretch or cut it.
void LiveOpsServices::DeliverPending(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Serves both as the sleep and as the time reported to the outbox, so one second allows at
    // most about 50 rounds.
    constexpr float step = 0.02f;
    // An empty outbox alone doesn't end the wait: a batch in flight still needs its answer
    // handled. Without an endpoint the loop is skipped and only the final Sync runs.
    while (_endpoint && _analytics->IsSending() && Clock::now() < end &&
           (_analytics->Outbox().Size() > 0 || _analytics->BatchInFlight())) {
        // The dispatcher goes first so that work queued for the main thread is done before the
        // outbox decides what to send next.
        _project.Dispatcher().Tick();
        _connectivity->Tick();
        _analytics->Tick(step);
        std::this_thread::sleep_for(std::chrono::duration<float>(step));
    }
    // Whatever the time limit left undelivered is written out here.
    _analytics->Sync();
}

void LiveOpsServices::Wire(Integration::IntegrationService& integration,
                           Platform::IRemoteSettings& remoteSettings) {
    auto reachable = [this] { return _connectivity->HasConnection(); };
    auto run = [this](Platform::Routine routine) { _project.Async().Run(std::move(routine)); };
    _updater = std::make_unique<Remote::RemoteSettingsUpdater>(remoteSettings, reachable, run);
    Remote::RemoteConfigAsset::Services services{_remoteConfigService.get(), reachable, run};
    const Remote::GameRemoteConfig asset; // the record's own values
    // The service works on its own copy, which outlives the local record.
    _remoteConfig = std::make_unique<Remote::GameRemoteConfig>(asset);
    integration.InitRemote(*_remoteConfig, remoteSettings, *_updater);
    // Init comes last, so that anything it starts through the run callback finds the integration
    // service already connected to the config.
    _remoteConfig->Init(services);
}

void LiveOpsServices::ComposeGameScene(Platform::Scene& scene, Levels::GameFlowService& flow,
                                       Integration::IntegrationService& integration) {
    Platform::SceneObject& object = _engine.CreateObject("Analytics", nullptr, &scene);
    auto& attribution = object.AddComponent<Analytics::AttributionInitializer>();
#ifdef NDEBUG
    // The two build kinds differ only in the last field, false when NDEBUG is defined and true
    // otherwise.
    attribution.Init(*_attribution, {"", "com.krevolt.game", false});
#else
    attribution.Init(*_attribution, {"", "com.krevolt.game", true});
#endif
    auto& toAttribution = object.AddComponent<Analytics::AttributionAnalyticReporter>();
    toAttribution.Init(*_attribution);
    auto& toAppAnalytics = object.AddComponent<Analytics::AppAnalyticsReporter>();
    toAppAnalytics.Init(*_appAnalytics);
    // The scene object owns the component; this is a plain pointer, replaced each time a scene is
    // composed.
    _xDays = &object.AddComponent<Analytics::AnalyticXDays>();
    // The reporters are set before Init so that anything reported during it reaches both.
    _xDays->SetReporters({&toAttribution, &toAppAnalytics});
    _xDays->Init(flow, integration, _project.Store(), _clock);
    // Every event from here on carries the session it happened in.
    _analytics->SetSession(_xDays->Tracker()->GetSessionId());
    // The direct read above covers a session begun during Init, before this subscription exists;
    // the handler covers those that start later in play.
    _xDays->Tracker()->OnSessionStart.Subscribe(
        [this](std::int32_t session) { _analytics->SetSession(session); });
}

} // namespace Startup
