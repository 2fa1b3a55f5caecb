#pragma once

#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/services/IHttpClient.h"
#include "util/IInitializable.h"

#include <functional>
#include <optional>
#include <string>

namespace Integration {

// Whether the device can reach the Internet: one HEAD request to the check address (a setting: the
// live-ops server's "/v1/ping", or the embedded services when the game is connected to none), repeated
// every TIMEOUT seconds while there is no connection. After the first success it checks no more.
class ConnectivityService : public Util::IInitializable, public Util::ITickable {
public:
    static constexpr float TIMEOUT = 5.0f;

    // `frameSeconds` gives the frame's time (the waits between checks run on it).
    ConnectivityService(Platform::IHttpClient& http, std::string checkUrl,
                        std::function<float()> frameSeconds);
    ~ConnectivityService() override;
    ConnectivityService(const ConnectivityService&) = delete;
    ConnectivityService& operator=(const ConnectivityService&) = delete;

    void Initialize() override { Check(); }
    void Tick() override;
    // The running check's result, or a new check's.
    Platform::Task<bool> Check();

    bool HasConnection() const { return _hasConnection; }
    Platform::Event<> ConnectivityChanged;

private:
    void Finished(const Platform::HttpResponse& response);

    Platform::IHttpClient& _http;
    std::string _checkUrl;
    std::function<float()> _frameSeconds;
    std::optional<Platform::HttpRequestId> uwr;              // the running request
    std::optional<Platform::TaskCompletionSource<bool>> tsk; // its pending result
    std::optional<Platform::HttpResponse> _finished;         // its answer, taken at the next Tick
    float recheckTimeout = -1.0f;
    bool _hasConnection = false;
    std::string _lastProblem;
    std::shared_ptr<ConnectivityService*> _self;
};

} // namespace Integration
