#pragma once

#include "platform/json/JsonReader.h"
#include "platform/services/IRemoteConfig.h"
#include "platform/services/IRemoteDocumentSource.h"
#include "platform/services/desktop/RemoteValueCache.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Platform {

// The remote configuration as a JSON object of fields (numbers, booleans, texts) from a document
// source: the live-ops server, or a local file (remote-config.json in the data folder) when the game
// is connected to none. The activated copy is kept in a cache file, so a start sees the values
// activated in an earlier run before any fetch. A fault (no answer, a broken document) fails the fetch
// and changes nothing; the same fault again is not logged again.
class DocumentRemoteConfig final : public IRemoteConfig {
public:
    static constexpr const char* FileName = "remote-config.json";
    static constexpr const char* CacheFileName = "remote-config.cache.json";

    DocumentRemoteConfig(std::unique_ptr<IRemoteDocumentSource> source, std::filesystem::path cacheFile);
    ~DocumentRemoteConfig() override;
    DocumentRemoteConfig(const DocumentRemoteConfig&) = delete;
    DocumentRemoteConfig& operator=(const DocumentRemoteConfig&) = delete;

    std::vector<std::string> Keys() const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    std::optional<std::int64_t> GetLong(std::string_view key) const override;
    std::optional<double> GetDouble(std::string_view key) const override;
    std::optional<bool> GetBool(std::string_view key) const override;

    Task<bool> FetchAsync(double cacheExpirySeconds) override;
    bool Activate() override;

    const std::string& SourceName() const { return _source->Name(); }

private:
    using Values = RemoteValueCache::Values;

    bool Take(RemoteDocument document);
    void Report(const std::string& problem);
    const OrderedJson* Find(std::string_view key) const;
    void WrongKind(std::string_view key, const OrderedJson& value, std::string_view wanted) const;

    std::unique_ptr<IRemoteDocumentSource> _source;
    RemoteValueCache _cache;
    Values _active;
    std::optional<Values> _fetched;
    std::optional<TaskCompletionSource<bool>> _running;
    std::string _lastProblem;
    mutable std::set<std::string, std::less<>> _warned; // keys whose value was of the wrong kind
    std::shared_ptr<DocumentRemoteConfig*> _self;
};

} // namespace Platform
