#pragma once

#include "platform/services/HttpRequest.h"

#include <cstdint>
#include <functional>

namespace Platform {

using HttpRequestId = std::uint64_t;

// Web requests. Send never waits: the exchange runs elsewhere and its result is handed to `done` on
// the main thread (through the main-thread queue), never inside Send itself. Retries follow the
// request's policy before `done` hears of a failure.
class IHttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~IHttpClient() = default;
    virtual HttpRequestId Send(HttpRequest request, Callback done) = 0;
    // Stops the request; its callback is not run. Unknown or finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
};

} // namespace Platform
