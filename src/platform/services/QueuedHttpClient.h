#pragma once

#include "platform/services/IHttpClient.h"

#include <memory>
#include <unordered_map>

namespace Platform {

class MainThreadDispatcher;

// A web client that answers every request itself, without a network, through the main-thread queue
// (on the next drain, never inside Send), as a real client's answers arrive.
class QueuedHttpClient : public IHttpClient {
public:
    explicit QueuedHttpClient(MainThreadDispatcher& dispatcher);
    ~QueuedHttpClient() override;
    QueuedHttpClient(const QueuedHttpClient&) = delete;
    QueuedHttpClient& operator=(const QueuedHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override { _callbacks.erase(id); }

protected:
    virtual HttpResponse Answer(const HttpRequest& request) const = 0;

private:
    MainThreadDispatcher& _dispatcher;
    HttpRequestId _nextId = 1;
    std::unordered_map<HttpRequestId, Callback> _callbacks;
    std::shared_ptr<QueuedHttpClient*> _self;
};

// --offline: every request fails at once, as with no network at all.
class OfflineHttpClient final : public QueuedHttpClient {
public:
    using QueuedHttpClient::QueuedHttpClient;

protected:
    HttpResponse Answer(const HttpRequest& request) const override;
};

// The device's own services when the game is connected to no server: every request is answered
// "204 No Content", so the connectivity checks see a connection (the embedded services are always
// there).
class EmbeddedHttpClient final : public QueuedHttpClient {
public:
    using QueuedHttpClient::QueuedHttpClient;

protected:
    HttpResponse Answer(const HttpRequest& request) const override;
};

} // namespace Platform
