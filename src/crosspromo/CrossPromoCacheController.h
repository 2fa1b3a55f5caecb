#pragma once

#include "crosspromo/CrossPromoCacheIndex.h"
#include "platform/core/Event.h"
#include "platform/services/IHttpClient.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CrossPromo {

// The banner videos on the device: one file per video address in the cache folder, named from the
// address's hash, with the ETag it came with kept in the folder's index. At its initialisation (once a
// run) it forgets every video no banner shows any more and revalidates the others with If-None-Match,
// so an unchanged video costs a 304. Only http and https addresses are downloaded, at most
// MAX_VIDEO_BYTES each, and a download is used only once it decodes whole; anything else is logged
// and left out, and the video is tried again at the next GetFromCache.
class CrossPromoCacheController {
public:
    static constexpr std::size_t MAX_VIDEO_BYTES = 8 * 1024 * 1024;
    using Verifier = std::function<bool(const std::string& path, std::string& problem)>;

    // `folder`: the cache folder (made when missing). `verify` checks that a downloaded file decodes.
    CrossPromoCacheController(Platform::IHttpClient& http, std::filesystem::path folder, Verifier verify);
    ~CrossPromoCacheController();
    CrossPromoCacheController(const CrossPromoCacheController&) = delete;
    CrossPromoCacheController& operator=(const CrossPromoCacheController&) = delete;

    // `items`: every video address of every banner, the most weighty first. Only the first call acts.
    void InitAsync(const std::vector<std::string>& items);
    // The local file of a downloaded video; none while it is not (its download is started then).
    std::optional<std::string> GetFromCache(const std::string& url);
    // Raised with the address when a video's new file is in place.
    Platform::Event<const std::string&> OnCacheUpdated;

    bool IsInitialized() const { return _initialized; }
    const std::filesystem::path& Folder() const { return _folder; }
    std::size_t Downloading() const { return _downloading.size(); }
    // Answers in this run: 200s taken into the cache, 304s.
    int Downloaded() const { return _downloaded; }
    int NotModified() const { return _notModified; }

private:
    struct Entry {
        std::string etag;
        std::string path; // empty: not downloaded yet
    };
    void Download(const std::string& url);
    void Answered(const std::string& url, const Platform::HttpResponse& response);
    void Take(const std::string& url, const Platform::HttpResponse& response);
    void SaveIndex();

    Platform::IHttpClient& _http;
    std::filesystem::path _folder;
    Verifier _verify;
    bool _initialized = false;
    std::map<std::string, Entry> _registry;
    std::map<std::string, Platform::HttpRequestId> _downloading;
    int _downloaded = 0;
    int _notModified = 0;
    std::shared_ptr<CrossPromoCacheController*> _self;
};

} // namespace CrossPromo
