#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace CrossPromo {

// The video cache's index file (index.json beside the videos): each video address with the validator
// its copy was downloaded with. A cached file is named from a hash of its address only (FileNameFor),
// never from anything the server sent, so neither an address nor an ETag ever becomes a path.
struct CrossPromoCacheIndex {
    static constexpr const char* FILE_NAME = "index.json";
    static constexpr std::size_t MAX_BYTES = 256 * 1024;
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t MAX_URL = 2048;
    static constexpr std::size_t MAX_ETAG = 256;

    std::map<std::string, std::string> etags; // address -> ETag as received

    // 16 hex digits of the address's hash and ".mp4", ".webm" or ".video" after the address's last
    // path segment.
    static std::string FileNameFor(std::string_view url);
    // Whether an address may be downloaded: http:// or https://, with a host, without white space or
    // control characters, at most MAX_URL bytes.
    static bool IsDownloadable(std::string_view url);
    // Whether a validator is one to keep and send back: 1 to MAX_ETAG printable ASCII characters.
    static bool IsEtag(std::string_view etag);

    // Nothing, with `problem` set, when `text` is not an index; entries that break the rules above
    // are left out.
    static std::optional<CrossPromoCacheIndex> Parse(std::string_view text, std::string_view source,
                                                     std::string& problem);
    std::string Dump() const;
};

} // namespace CrossPromo
