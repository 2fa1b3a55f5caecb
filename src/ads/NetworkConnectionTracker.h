#pragma once

#include "platform/core/Event.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/IReachability.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ads {

// Whether advertisements can be fetched: a HEAD request to the check address (the live-ops server's
// "/v1/ping", or the embedded services, which answer unless the game runs --offline), then a pause of
// CHECK_TIMEOUT seconds, for the life of the game. Any answer, whatever its status, is a connection
// while the device reports a network; a request that gets no answer (refused, timed out, offline) is
// none, whatever the device says. Offline until the first check has finished. One per game: it runs on
// the game's frames (Tick).
// The game's ConnectivityService sits above this library and stops checking after its first success,
// so the tracker keeps its own checks and reads only the device's reachability beside them.
class NetworkConnectionTracker {
public:
    static constexpr float CHECK_TIMEOUT = 5.0f;

    NetworkConnectionTracker(Platform::IHttpClient& http, const Platform::IReachability& reachability,
                             std::string checkUrl);
    ~NetworkConnectionTracker();
    NetworkConnectionTracker(const NetworkConnectionTracker&) = delete;
    NetworkConnectionTracker& operator=(const NetworkConnectionTracker&) = delete;

    // Every frame, with the frame's time: starts the first check, then the next after each pause.
    void Tick(float deltaSeconds);
    bool HasConnection() const { return internalHasConnection; }
    // Raised on the main thread when HasConnection changes.
    Platform::Event<bool> OnConnectivityChangedEvent;

private:
    void SetHasConnection(bool value);

    Platform::IHttpClient& _http;
    const Platform::IReachability& _reachability;
    std::string _checkUrl;
    bool internalHasConnection = false;
    std::optional<Platform::HttpRequestId> _request;
    float _wait = 0.0f; // until the next check
    std::shared_ptr<NetworkConnectionTracker*> _self;
};

} // namespace Ads
