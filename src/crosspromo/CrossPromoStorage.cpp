/*
 * Delivers the cross-promotion configuration to a callback, from the server when that works and
 * from a file on disk otherwise. FetchJson sends the request, Received judges the response, and a
 * body that parses is saved raw before its document is handed on. A failed request, a bad status
 * or a failed parse ends in FromCache, so the callback gets nullopt when the kept copy cannot be
 * used either.
 */
#include "crosspromo/CrossPromoStorage.h"

#include "crosspromo/CrossPromoFiles.h"
#include "platform/core/Log.h"

namespace CrossPromo {

using Platform::Log;

CrossPromoStorage::CrossPromoStorage(Platform::IHttpClient* http, std::string configurationUrl,
                                     std::filesystem::path dataDir)
    : _http(http), _url(std::move(configurationUrl)), _dataDir(std::move(dataDir)),
      _self(std::make_shared<CrossPromoStorage*>(this)) {}

// Response handlers hold only a weak reference to this cell. The null tells one that has already
// locked it that the storage is gone.
CrossPromoStorage::~CrossPromoStorage() {
    *_self = nullptr;
}

void CrossPromoStorage::FetchJson(Callback done) {
    // On this path the callback runs before FetchJson returns, so callers must be ready for it at
    // once.
    if (!_http || _url.empty()) {
        Log::Dev("CrossPromo: no configuration address; using the kept copy");
        done(FromCache());
        return;
    }
    Log::Dev("Fetching crosspromo config from " + _url);
    Platform::HttpRequest request;
    request.url = _url;
    request.timeoutSeconds = 10.0;
    request.maxResponseBytes = CrossPromoDocument::MAX_BYTES;
    request.retry.attempts = 2;
    std::weak_ptr<CrossPromoStorage*> self = _self;
    _http->Send(std::move(request), [self, done = std::move(done)](const Platform::HttpResponse& response) {
        const auto alive = self.lock();
        // A response that arrives after the storage is destroyed is dropped, and its callback is
        // not called.
        if (alive && *alive) (*alive)->Received(response, done);
    });
}

void CrossPromoStorage::Received(const Platform::HttpResponse& response, Callback done) {
    if (!response.Answered()) {
        Log::Warning("CrossPromo: cannot fetch the configuration from " + _url + ": " + response.Describe() +
                     "; using the kept copy");
        done(FromCache());
        return;
    }
    if (response.status != 200 || response.body.empty()) {
        Log::Error("JsonString is empty. Http status: " + std::to_string(response.status));
        done(FromCache());
        return;
    }
    Log::Dev("Raw crosspromo config: " + response.body.substr(0, RAW_LOG_BYTES));
    std::string problem;
    auto document = CrossPromoDocument::Parse(response.body, _url, problem);
    if (!document) {
        Log::Warning("CrossPromo: the configuration does not read (" + problem + "); keeping the last good copy");
        done(FromCache());
        return;
    }
    // Written only after the parse succeeded, so the last good copy survives a bad download. A
    // failed write costs just the copy: the fresh document is still delivered.
    if (!CrossPromoFiles::Replace(CacheFile(), response.body, problem))
        Log::Warning("CrossPromo: cannot keep the configuration: " + problem);
    done(std::move(document));
}

std::optional<CrossPromoDocument> CrossPromoStorage::FromCache() const {
    std::string problem;
    const auto text = CrossPromoFiles::Read(CacheFile(), CrossPromoDocument::MAX_BYTES, problem);
    if (!text) {
        // A read that fails without giving a problem passes silently as nullopt.
        if (!problem.empty()) Log::Warning("CrossPromo: " + problem);
        return std::nullopt;
    }
    auto document = CrossPromoDocument::Parse(*text, CacheFile().string(), problem);
    if (!document) Log::Warning("CrossPromo: the kept configuration does not read: " + problem);
    return document;
}

} // namespace CrossPromo
