/*
 * Names cached videos, decides which addresses and ETags are acceptable, and reads and writes the
 * index. Parse applies the same checks to the file as are used on fresh downloads, so an edited or
 * damaged index cannot bring in an entry they would refuse.
 */
#include "crosspromo/CrossPromoCacheIndex.h"

#include "platform/json/JsonRecord.h"

#include <cctype>
#include <cstdio>

namespace CrossPromo {

// Changing the hash or the extension rule renames every cached file: the old ones no longer match
// the index and are swept away at the next initialisation.
std::string CrossPromoCacheIndex::FileNameFor(std::string_view url) {
    std::uint64_t hash = 14695981039346656037ull;
    // 64-bit FNV-1a over the whole address, query included, so two versions that differ only in
    // the query get separate files. The multiplication is meant to wrap.
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[24];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    // The query and fragment are cut before the extension is read: `/a/Clip.MP4?v=2` becomes
    // `Clip.MP4`, then `clip.mp4`, and gives `.mp4`.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    path = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    std::string lower;
    for (char c : path)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* extension = lower.ends_with(".mp4") ? ".mp4" : lower.ends_with(".webm") ? ".webm" : ".video";
    return name + std::string(extension);
}

bool CrossPromoCacheIndex::IsDownloadable(std::string_view url) {
    if (url.size() > MAX_URL) return false;
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return false;
    // Refuses an address with nothing, or directly a slash, where the host belongs.
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool CrossPromoCacheIndex::IsEtag(std::string_view etag) {
    if (etag.empty() || etag.size() > MAX_ETAG) return false;
    for (unsigned char c : etag)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::optional<CrossPromoCacheIndex> CrossPromoCacheIndex::Parse(std::string_view text, std::string_view source,
                                                               std::string& problem) {
    if (text.size() > MAX_BYTES) {
        problem = std::string(source) + ": larger than 256 KiB";
        return std::nullopt;
    }
    try {
        const Platform::OrderedJson root = Platform::ParseJson(text, source);
        if (!root.is_object() || !root.contains("videos") || !root["videos"].is_array()) {
            problem = std::string(source) + ": needs a list \"videos\"";
            return std::nullopt;
        }
        CrossPromoCacheIndex index;
        for (const auto& entry : root["videos"]) {
            // Counts accepted entries, not those read, so skipped ones use up no room. A repeated
            // address overwrites the earlier ETag.
            if (index.etags.size() == MAX_ENTRIES) break;
            if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string() ||
                !entry.contains("etag") || !entry["etag"].is_string())
                continue;
            const std::string url = entry["url"].get<std::string>();
            const std::string etag = entry["etag"].get<std::string>();
            if (IsDownloadable(url) && IsEtag(etag)) index.etags[url] = etag;
        }
        return index;
    } catch (const std::exception& error) {
        // Malformed JSON throws and ends here as an ordinary failure, so the caller can start with
        // an empty cache.
        problem = error.what();
        return std::nullopt;
    }
}

std::string CrossPromoCacheIndex::Dump() const {
    Platform::OrderedJson videos = Platform::OrderedJson::array();
    for (const auto& [url, etag] : etags)
        videos.push_back({{"url", url}, {"etag", etag}});
    Platform::OrderedJson root;
    root["videos"] = std::move(videos);
    return root.dump(1);
}

} // namespace CrossPromo
