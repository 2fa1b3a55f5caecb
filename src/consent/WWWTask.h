#pragma once

#include "consent/GdprResponse.h"
#include "platform/services/IHttpClient.h"

#include <functional>
#include <memory>
#include <string>

namespace Consent {

// The consent server's request: one GET of the check address, its answer read into a GdprResponse.
// No answer, an error status or an empty address give the dialog for `minAge`. The request carries no
// device id and no cookie: it is made before the player has allowed anything.
class WWWTask {
public:
    static constexpr double TIMEOUT_SECONDS = 10.0;

    WWWTask(Platform::IHttpClient& http, int minAge) : _http(http), _minAge(minAge) {}
    ~WWWTask();
    WWWTask(const WWWTask&) = delete;
    WWWTask& operator=(const WWWTask&) = delete;

    // The answer comes on the main thread, later (never inside this call).
    void WebRequest(const std::string& url, std::function<void(const GdprResponse&)> onResponse);
    bool IsRunning() const { return _request != 0; }

private:
    Platform::IHttpClient& _http;
    int _minAge;
    Platform::HttpRequestId _request = 0;
    std::shared_ptr<WWWTask*> _self = std::make_shared<WWWTask*>(this);
};

} // namespace Consent
