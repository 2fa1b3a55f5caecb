/*
 * Keeps a folder of banner videos in step with the addresses the banners use. InitAsync rebuilds
 * the registry from the index and the disk, clears out the rest and starts a request per address;
 * GetFromCache serves files and starts requests for addresses not yet known. Answers come back
 * through Answered, and a 200 goes on to Take, which swaps the file in and raises OnCacheUpdated.
 * The registry holds what is known of each address, and `_downloading` holds the requests in
 * flight.
 */
#include "crosspromo/CrossPromoCacheController.h"

#include "crosspromo/CrossPromoFiles.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <set>

namespace CrossPromo {

using Platform::Log;

CrossPromoCacheController::CrossPromoCacheController(Platform::IHttpClient& http, std::filesystem::path folder,
                                                     Verifier verify)
    : _http(http), _folder(std::move(folder)), _verify(std::move(verify)),
      _self(std::make_shared<CrossPromoCacheController*>(this)) {}

// The shared slot is nulled before the requests are cancelled, so a callback that runs during or
// after Cancel finds no controller and does nothing.
CrossPromoCacheController::~CrossPromoCacheController() {
    *_self = nullptr;
    for (const auto& [url, id] : _downloading)
        _http.Cancel(id);
}

void CrossPromoCacheController::InitAsync(const std::vector<std::string>& items) {
    if (_initialized) return;
    _initialized = true;
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) Log::Warning("CrossPromo: cannot make the video cache " + _folder.string() + ": " + error.message());

    // The registry: what the index names and is still on disk.
    std::string problem;
    const std::filesystem::path indexFile = _folder / CrossPromoCacheIndex::FILE_NAME;
    if (auto text = CrossPromoFiles::Read(indexFile, CrossPromoCacheIndex::MAX_BYTES, problem)) {
        if (auto index = CrossPromoCacheIndex::Parse(*text, indexFile.string(), problem)) {
            for (const auto& [url, etag] : index->etags) {
                // The path is worked out again from the address, and an entry whose file is gone
                // is skipped. Its address is then fetched without an ETag; otherwise a 304 could
                // confirm a video that is not there.
                const std::filesystem::path file = _folder / CrossPromoCacheIndex::FileNameFor(url);
                if (std::filesystem::is_regular_file(file, error)) _registry[url] = {etag, file.string()};
            }
        } else {
            Log::Warning("CrossPromo: " + problem + "; the video cache starts afresh");
        }
    } else if (!problem.empty()) {
        Log::Warning("CrossPromo: " + problem + "; the video cache starts afresh");
    }

    // Obsolete videos go, and so does anything else in the folder that is not a registered video.
    const std::set<std::string> wanted(items.begin(), items.end());
    // The index itself must be on this list, or the sweep below would delete it. A `.new` file
    // left by an interrupted download is not on it and goes.
    std::set<std::string> keep{CrossPromoCacheIndex::FILE_NAME};
    for (auto it = _registry.begin(); it != _registry.end();) {
        if (!wanted.contains(it->first)) {
            Log::Dev("CrossPromo: removing the video of [" + it->first + "], no banner shows it any more");
            std::filesystem::remove(it->second.path, error);
            it = _registry.erase(it);
        } else {
            keep.insert(std::filesystem::path(it->second.path).filename().string());
            ++it;
        }
    }
    for (const auto& file : std::filesystem::directory_iterator(_folder, error))
        if (!keep.contains(file.path().filename().string()) && file.is_regular_file(error))
            std::filesystem::remove(file.path(), error);
    // Written before the downloads start, so the index stops naming the removed videos even if no
    // request succeeds.
    SaveIndex();

    // Every video, cached or not, is asked for: a cached one with its ETag.
    // Over a copy of the addresses: Download drops the ones it refuses from the registry.
    for (const std::string& url : items)
        _registry.try_emplace(url);
    std::vector<std::string> urls;
    for (const auto& [url, entry] : _registry)
        urls.push_back(url);
    for (const std::string& url : urls)
        Download(url);
}

std::optional<std::string> CrossPromoCacheController::GetFromCache(const std::string& url) {
    const auto found = _registry.find(url);
    if (found != _registry.end()) {
        // Known but without a file means its request is still running, so the caller waits for
        // OnCacheUpdated and no second request is made.
        if (found->second.path.empty()) return std::nullopt;
        return found->second.path;
    }
    // The empty entry marks the address as wanted. If Download refuses the address, it takes the
    // entry out again.
    _registry.try_emplace(url);
    Download(url);
    return std::nullopt;
}

// Starts at most one request per address. A refused address leaves the registry, so it reaches
// neither the index nor a later GetFromCache as a known video.
void CrossPromoCacheController::Download(const std::string& url) {
    if (_downloading.contains(url)) return;
    if (!CrossPromoCacheIndex::IsDownloadable(url)) {
        Log::Warning("CrossPromo: not downloading banner content [" + url + "]: only http and https addresses");
        _registry.erase(url);
        return;
    }
    const Entry& entry = _registry[url];
    Platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 60.0;
    request.maxResponseBytes = MAX_VIDEO_BYTES;
    // The ETag is sent only when there is a file to keep, since a 304 brings no body to store.
    request.retry.attempts = 2;
    // The validator goes back exactly as it came.
    if (!entry.path.empty() && !entry.etag.empty()) request.headers.emplace_back("If-None-Match", entry.etag);
    std::weak_ptr<CrossPromoCacheController*> self = _self;
    _downloading[url] = _http.Send(std::move(request), [self, url](const Platform::HttpResponse& response) {
        const auto alive = self.lock();
        if (alive && *alive) (*alive)->Answered(url, response);
    });
}

// Ends one request. Only a 200 changes the files; after a 304 or a failure an entry that already
// has a path stays, so the older video goes on being served.
void CrossPromoCacheController::Answered(const std::string& url, const Platform::HttpResponse& response) {
    // Removed first, so a listener that Take calls through OnCacheUpdated no longer sees this
    // address as downloading.
    _downloading.erase(url);
    if (!response.Answered()) {
        Log::Error("Error while downloading banner content: [" + url + "] " + response.Describe() + ".");
    } else if (response.status == 200) {
        Take(url, response);
    } else if (response.status == 304) {
        ++_notModified;
        Log::Dev("Banner content [" + url + "] hasn't been modified.");
    } else if (response.status < 400) {
        Log::Warning("Unsupported status while downloading banner content: " + std::to_string(response.status) +
                     ".");
    } else {
        Log::Error("Error while downloading banner content: [" + std::to_string(response.status) + "] " +
                   response.Describe() + ".");
    }
    // Still nothing on disk: forgotten, so that a later GetFromCache tries again.
    const auto found = _registry.find(url);
    if (found != _registry.end() && found->second.path.empty()) _registry.erase(found);
}

// Writes the body beside the final file, checks it, then renames it into place. Each failure
// returns before the registry is touched, so the previous copy and its ETag stay paired.
void CrossPromoCacheController::Take(const std::string& url, const Platform::HttpResponse& response) {
    Log::Dev("Downloading banner content [" + url + "].");
    const std::filesystem::path file = _folder / CrossPromoCacheIndex::FileNameFor(url);
    const std::filesystem::path fresh = file.string() + ".new";
    std::string problem;
    std::error_code error;
    if (!CrossPromoFiles::Replace(fresh, response.body, problem)) {
        Log::Error("CrossPromo: cannot keep banner content [" + url + "]: " + problem);
        return;
    }
    // The check runs on the `.new` file, so content that does not decode never replaces a working
    // video. An empty `_verify` accepts whatever was written.
    if (_verify && !_verify(fresh.string(), problem)) {
        Log::Warning("CrossPromo: banner content [" + url + "] does not decode (" + problem + "); not used");
        std::filesystem::remove(fresh, error);
        return;
    }
    // Both names are in the same folder, so this is a rename within it that replaces an existing
    // file, not a copy.
    std::filesystem::rename(fresh, file, error);
    if (error) {
        Log::Error("CrossPromo: cannot keep banner content [" + url + "]: " + error.message());
        std::filesystem::remove(fresh, error);
        return;
    }
    std::string etag = response.Header("etag").value_or("");
    if (!CrossPromoCacheIndex::IsEtag(etag)) etag.clear(); // kept only when it is one to send back
    // The registry and index are updated before the event is raised, so a listener that calls
    // GetFromCache gets the new path at once.
    _registry[url] = {etag, file.string()};
    ++_downloaded;
    SaveIndex();
    OnCacheUpdated.Raise(url);
}

void CrossPromoCacheController::SaveIndex() {
    CrossPromoCacheIndex index;
    // A video without an ETag is not written. It is served for the rest of this run, but the next
    // InitAsync does not know its file, removes it and downloads it again.
    for (const auto& [url, entry] : _registry)
        if (!entry.path.empty() && !entry.etag.empty()) index.etags[url] = entry.etag;
    std::string problem;
    if (!CrossPromoFiles::Replace(_folder / CrossPromoCacheIndex::FILE_NAME, index.Dump(), problem))
        Log::Warning("CrossPromo: cannot write the video cache's index: " + problem);
}

} // namespace CrossPromo
