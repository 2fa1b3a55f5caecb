/*
 * Finds out whether the network can be reached by sending a small request and keeping the outcome
 * as a flag. Check sends it, the response callback only stores the answer, and a later Tick passes
 * it to Finished, which updates the flag, raises the change event and completes the task. One
 * request runs at a time, and callers who ask meanwhile share its task.
 */
#include "integration/ConnectivityService.h"

#include "platform/core/Log.h"

namespace Integration {

ConnectivityService::ConnectivityService(Platform::IHttpClient& http, std::string checkUrl,
                                         std::function<float()> frameSeconds)
    : _http(http), _checkUrl(std::move(checkUrl)), _frameSeconds(std::move(frameSeconds)),
      _self(std::make_shared<ConnectivityService*>(this)) {}

ConnectivityService::~ConnectivityService() {
    if (uwr) _http.Cancel(*uwr);
}

Platform::Task<bool> ConnectivityService::Check() {
    if (tsk && uwr) return tsk->GetTask();
    // A check asked for during the wait replaces the planned one, so the countdown is stopped.
    recheckTimeout = -1.0f;
    tsk.emplace();
    Platform::HttpRequest request;
    request.method = Platform::HttpRequest::Method::Head;
    request.url = _checkUrl;
    request.timeoutSeconds = 5.0;
    request.connectTimeoutSeconds = 3.0;
    request.maxResponseBytes = 4096;
    // The callback holds only a weak pointer, so an answer that arrives after destruction finds
    // nothing to lock and is dropped.
    std::weak_ptr<ConnectivityService*> alive = _self;
    // The answer is held until the next Tick, which settles the check as a frame of its own.
    uwr = _http.Send(std::move(request), [alive](const Platform::HttpResponse& response) {
        if (const auto self = alive.lock()) (*self)->_finished = response;
    });
    return tsk->GetTask();
}

void ConnectivityService::Tick() {
    if (!uwr) {
        if (recheckTimeout > 0.0f) {
            recheckTimeout -= _frameSeconds ? _frameSeconds() : 0.0f;
            if (recheckTimeout < 0.0f) Check();
        }
        return;
    }
    if (!_finished) return;
    Finished(*_finished);
}

void ConnectivityService::Finished(const Platform::HttpResponse& response) {
    const bool was = _hasConnection;
    _hasConnection = response.Ok();
    if (!_hasConnection) {
        // One line per kind of failure, not one per check.
        const std::string problem = response.Describe();
        // The same problem repeated stays silent. Success clears the stored text, so the next
        // outage is logged even if its cause is the same.
        if (problem != _lastProblem)
            Platform::Log::Dev("connectivity: " + _checkUrl + ": " + problem + "; checking again every " +
                               std::to_string(static_cast<int>(TIMEOUT)) + " s");
        _lastProblem = problem;
    } else {
        _lastProblem.clear();
    }
    _finished.reset();
    uwr.reset();
    // The request state is cleared and the result source moved to a local before anyone is told. A
    // handler that calls Check from the event then starts a new request instead of getting the
    // finished one, and cannot replace the source completed below.
    Platform::TaskCompletionSource<bool> done = std::move(*tsk);
    tsk.reset();
    recheckTimeout = _hasConnection ? -1.0f : TIMEOUT;
    // The flag starts as false, so a first check that fails raises nothing, while a first success
    // does.
    if (was != _hasConnection) ConnectivityChanged.Raise();
    done.SetResult(_hasConnection);
}

} // namespace Integration
