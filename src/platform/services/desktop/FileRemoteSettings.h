#pragma once

#include "platform/json/JsonReader.h"
#include "platform/services/IRemoteDocumentSource.h"
#include "platform/services/IRemoteSettings.h"
#include "platform/services/desktop/RemoteValueCache.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

class MainThreadDispatcher;

// Remote settings read from a JSON object of key/value pairs (ints, floats, booleans, texts), served by
// a document source: a local file (hence the name), or the live-ops server. The document is asked for
// once at construction (a file's values are there from the start, a server's when its answer comes)
// and again on UpdateNow; requests made while an answer is awaited share it. The events of each read
// arrive later: they are raised from the main-thread queue, which also keeps a handler that answers
// Completed with UpdateNow from recursing. A 304 from a server confirms the values held. A document that
// cannot be read or parsed is reported and changes nothing; a member of an unusable kind (null, list, object)
// is reported and keeps its previous value. With a cache file, the last good values also outlive a restart,
// so that a document damaged between two runs changes nothing either. No document at all means no remote
// values.
class FileRemoteSettings final : public IRemoteSettings {
public:
    static constexpr std::string_view FILE_NAME = "remote-settings.json";

    static constexpr std::string_view CACHE_FILE_NAME = "remote-settings.cache.json";

    FileRemoteSettings(std::unique_ptr<IRemoteDocumentSource> source, MainThreadDispatcher& dispatcher,
                       std::filesystem::path cacheFile = {});
    // Reads the document from `file` (see DocumentPath).
    FileRemoteSettings(const std::filesystem::path& file, MainThreadDispatcher& dispatcher,
                       std::filesystem::path cacheFile = {});
    ~FileRemoteSettings() override;
    FileRemoteSettings(const FileRemoteSettings&) = delete;
    FileRemoteSettings& operator=(const FileRemoteSettings&) = delete;

    // The file named by "--remote-settings FILE" (or "--remote-settings=FILE") among `args`, else
    // remote-settings.json in the data folder.
    static std::filesystem::path DocumentPath(std::span<const std::string_view> args,
                                              const std::filesystem::path& dataDir);

    bool HasKey(std::string_view key) const override;
    std::optional<std::int32_t> FindInt(std::string_view key) const override;
    std::optional<float> FindFloat(std::string_view key) const override;
    std::optional<bool> FindBool(std::string_view key) const override;
    std::optional<std::string> FindString(std::string_view key) const override;

    bool WasLastUpdatedFromServer() const override { return _fromServer; }
    void UpdateNow() override;

    Event<>& OnUpdated() override { return _onUpdated; }
    Event<bool, bool, int>& OnCompleted() override { return _onCompleted; }

private:
    using Values = RemoteValueCache::Values;
    struct Outcome {
        bool fromServer = false;
        bool changed = false;
        bool taken = false; // a document was taken in (Updated is raised)
        int responseCode = 0;
    };

    void Fetch(bool postAnnounce);
    Outcome Take(RemoteDocument document);
    // Nothing when the document is no usable object; the problem has then been reported.
    std::optional<Values> Parse(const std::string& text);
    void Report(const std::string& problem);
    void Announce(const Outcome& outcome);
    void Post(std::function<void()> action);
    const OrderedJson* Find(std::string_view key) const;
    void WrongKind(std::string_view key, const OrderedJson& value, std::string_view wanted) const;

    std::unique_ptr<IRemoteDocumentSource> _source;
    MainThreadDispatcher& _dispatcher;
    RemoteValueCache _cache;
    Values _values;
    bool _fromServer = false;
    bool _fetching = false;
    // The last problem reported, so that a document that stays damaged is reported once, not on every
    // retry.
    std::string _lastProblem;
    Event<> _onUpdated;
    Event<bool, bool, int> _onCompleted;
    // Queued actions hold a weak copy, so that they do nothing once this service is gone.
    std::shared_ptr<FileRemoteSettings*> _self;
};

} // namespace Platform
