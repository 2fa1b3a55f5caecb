#pragma once

#include "platform/services/IHttpClient.h"

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>

namespace Platform {

class MainThreadDispatcher;

// Web requests through libcurl on one worker thread of its own: Send hands the request over and
// returns; the worker runs every exchange at once (one multi handle, connections kept alive between
// requests to the same server), waits out the retry back-off itself, and posts each result to the
// main-thread queue, where the request's callback runs. Nothing here ever waits on the network from
// the main thread. Bodies are held to the request's size limit as they arrive (a longer answer is cut
// off), only http and https are spoken and redirects are not followed.
class CurlHttpClient final : public IHttpClient {
public:
    struct Settings {
        std::string userAgent = "krevolt";
    };

    explicit CurlHttpClient(MainThreadDispatcher& dispatcher);
    CurlHttpClient(MainThreadDispatcher& dispatcher, Settings settings);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override;

    // Requests whose callback has not run yet.
    std::size_t PendingCount() const { return _callbacks.size(); }

private:
    class Worker;

    void Deliver(HttpRequestId id, const HttpResponse& response);

    MainThreadDispatcher& _dispatcher;
    std::atomic<HttpRequestId> _nextId{1};
    // Main thread only: the callbacks stay on this side, the worker sees requests and ids.
    std::unordered_map<HttpRequestId, Callback> _callbacks;
    std::shared_ptr<CurlHttpClient*> _self; // results posted after this client went do nothing
    std::unique_ptr<Worker> _worker;
};

} // namespace Platform
