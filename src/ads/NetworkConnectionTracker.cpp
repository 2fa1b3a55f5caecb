/*
 * Checks the connection by a repeated request and tells listeners when the result changes. Tick
 * drives it: it counts down the pause and sends, and the response handler clears the request,
 * restarts the pause and passes the result to SetHasConnection. At most one request is waited for
 * at a time.
 */
#include "ads/NetworkConnectionTracker.h"

#include "platform/core/Log.h"

namespace Ads {

// `_self` is the only lasting owner of the pointer the response handler watches, so it expires
// together with the tracker.
NetworkConnectionTracker::NetworkConnectionTracker(Platform::IHttpClient& http,
                                                   const Platform::IReachability& reachability,
                                                   std::string checkUrl)
    : _http(http), _reachability(reachability), _checkUrl(std::move(checkUrl)),
      _self(std::make_shared<NetworkConnectionTracker*>(this)) {}

NetworkConnectionTracker::~NetworkConnectionTracker() {
    if (_request) _http.Cancel(*_request);
}

void NetworkConnectionTracker::Tick(float deltaSeconds) {
    // Frames spent waiting for an answer do not shorten the pause, which starts when the answer
    // arrives.
    if (_request) return;
    // Starts at zero, so the first Tick sends at once. After an answer it is 5, which frames of
    // 0.02 s use up in about 250 ticks.
    _wait -= deltaSeconds;
    if (_wait > 0.0f) return;
    Platform::HttpRequest request;
    request.method = Platform::HttpRequest::Method::Head;
    request.url = _checkUrl;
    request.timeoutSeconds = 5.0;
    request.connectTimeoutSeconds = 3.0;
    request.maxResponseBytes = 4096;
    std::weak_ptr<NetworkConnectionTracker*> alive = _self;
    _request = _http.Send(std::move(request), [alive](const Platform::HttpResponse& response) {
        const auto self = alive.lock();
        // A response that arrives after the tracker is destroyed is dropped.
        if (!self) return;
        NetworkConnectionTracker& tracker = **self;
        tracker._request.reset();
        tracker._wait = CHECK_TIMEOUT;
        // An answer of any status means the network is there; no answer means it is not, even while
        // the device reports one.
        if (!response.Answered() && tracker.internalHasConnection)
            Platform::Log::Dev("Connectivity check failed will try again in " +
                               std::to_string(static_cast<int>(CHECK_TIMEOUT)) +
                               " seconds: " + response.Describe());
        tracker.SetHasConnection(response.Answered() && tracker._reachability.IsReachable());
    });
}

void NetworkConnectionTracker::SetHasConnection(bool value) {
    // The state starts as false, so a failed first check raises nothing.
    if (value == internalHasConnection) return;
    // Set before the event, so a listener that asks HasConnection gets the new value.
    internalHasConnection = value;
    OnConnectivityChangedEvent.Raise(value);
    Platform::Log::Dev(std::string("Network status update. Has connection : ") + (value ? "True" : "False"));
}

} // namespace Ads
