#pragma once

#include "liveops/AbAssignment.h"
#include "liveops/GeoTable.h"
#include "liveops/RateLimiter.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace LiveOps {

// The server's settings (settings.json). The rate limits, HTTP and ingest settings are read at start;
// the trusted proxies and the request limits follow a reload.
struct ServerSettings {
    TrustedProxies trustedProxies;
    RateLimiter::Settings deviceRate{10, 40};
    RateLimiter::Settings addressRate{200, 400};
    std::size_t maxBodyBytes = 512 * 1024;
    std::size_t maxEventsPerBatch = 200;
    std::size_t httpThreads = 520;
    int keepAliveSeconds = 5;
    std::size_t keepAliveMaxRequests = 10000;
    std::size_t ingestMaxGroup = 64;
    std::size_t ingestMaxWaiting = 20000;
    int ingestTimeoutMs = 10000;
};

// An answer the server gives as it is, with its validator.
struct Document {
    std::string body;
    std::string etag; // quoted
};

// Everything the data folder holds, checked and with every answer prepared. Immutable once loaded; a
// reload builds a new one.
class DataFolder {
public:
    // Reads settings.json, remote-settings.json, remote-config.json, ab-groups.json and geo.json.
    // Throws std::invalid_argument naming the file and what is wrong in it.
    static std::shared_ptr<const DataFolder> Load(const std::filesystem::path& folder);

    const ServerSettings& Settings() const { return _settings; }
    const AbAssignment& Groups() const { return *_groups; }
    const GeoTable& Geo() const { return _geo; }
    // The answers for a group (one of Groups()).
    const Document& RemoteSettingsFor(const std::string& group) const { return _remoteSettings.at(group); }
    const Document& RemoteConfigFor(const std::string& group) const { return _remoteConfig.at(group); }

private:
    ServerSettings _settings;
    std::unique_ptr<AbAssignment> _groups;
    GeoTable _geo;
    std::map<std::string, Document> _remoteSettings;
    std::map<std::string, Document> _remoteConfig;
};

} // namespace LiveOps
