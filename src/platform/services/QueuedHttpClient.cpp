/*
 * Queues each request on the dispatcher and has the subclass's Answer make the response at the
 * drain, with the callback kept in a map under the request's id until then.
 */
#include "platform/services/QueuedHttpClient.h"

#include "platform/core/MainThreadDispatcher.h"

namespace Platform {

QueuedHttpClient::QueuedHttpClient(MainThreadDispatcher& dispatcher)
    : _dispatcher(dispatcher), _self(std::make_shared<QueuedHttpClient*>(this)) {}

QueuedHttpClient::~QueuedHttpClient() = default;

HttpRequestId QueuedHttpClient::Send(HttpRequest request, Callback done) {
    const HttpRequestId id = _nextId++;
    _callbacks.emplace(id, std::move(done));
    // The queued task may outlive the client: _self goes with the client, lock then gives null and
    // the task does nothing.
    std::weak_ptr<QueuedHttpClient*> alive = _self;
    _dispatcher.Enqueue([alive, id, request = std::move(request)] {
        const auto self = alive.lock();
        if (!self) return;
        QueuedHttpClient& client = **self;
        const auto it = client._callbacks.find(id);
        if (it == client._callbacks.end()) return;
        // Moved out and erased before it runs, so the callback may itself call Send or Cancel and
        // change the map.
        Callback callback = std::move(it->second);
        client._callbacks.erase(it);
        HttpResponse response = client.Answer(request);
        response.attempts = 1;
        if (callback) callback(response);
    });
    return id;
}

HttpResponse OfflineHttpClient::Answer(const HttpRequest&) const {
    HttpResponse response;
    response.error = HttpResponse::Error::Offline;
    response.problem = "offline";
    return response;
}

HttpResponse EmbeddedHttpClient::Answer(const HttpRequest&) const {
    HttpResponse response;
    response.error = HttpResponse::Error::None;
    response.status = 204;
    return response;
}

} // namespace Platform
