#pragma once

#include "crosspromo/CrossPromoFeature.h"
#include "platform/services/IHttpClient.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CrossPromo {

// The configuration document: fetched from its address once a run and kept in CACHE_PATH (under the
// data folder) as the last good copy, which is used whenever the server cannot be reached or sends
// something that does not read. A document that does not read never replaces the kept one.
class CrossPromoStorage {
public:
    static constexpr const char* CACHE_PATH = "cache/crosspromo.cfg";
    static constexpr std::size_t RAW_LOG_BYTES = 2000; // of the raw document in the developer log

    using Callback = std::function<void(std::optional<CrossPromoDocument>)>;

    // `http` null or `configurationUrl` empty: only the kept copy is read.
    CrossPromoStorage(Platform::IHttpClient* http, std::string configurationUrl, std::filesystem::path dataDir);
    ~CrossPromoStorage();
    CrossPromoStorage(const CrossPromoStorage&) = delete;
    CrossPromoStorage& operator=(const CrossPromoStorage&) = delete;

    void FetchJson(Callback done);
    std::filesystem::path CacheFile() const { return _dataDir / CACHE_PATH; }

private:
    void Received(const Platform::HttpResponse& response, Callback done);
    std::optional<CrossPromoDocument> FromCache() const;

    Platform::IHttpClient* _http;
    std::string _url;
    std::filesystem::path _dataDir;
    std::shared_ptr<CrossPromoStorage*> _self;
};

} // namespace CrossPromo
