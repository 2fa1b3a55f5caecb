#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace LiveOps {

// The cross-promotion side of the data folder (crosspromo/): the configuration document the game
// draws its banners from (crosspromo/config.json) and the banner videos (crosspromo/videos/). Every
// video is read into memory at load and served from there by name, so no text of a request ever
// reaches the file system: a name is only a key of the map. Immutable once loaded; a reload builds a
// new one.
class CrossPromoContent {
public:
    static constexpr std::uintmax_t MAX_VIDEO_BYTES = 8 * 1024 * 1024;
    static constexpr std::size_t MAX_VIDEOS = 64;
    static constexpr const char* VIDEO_PATH = "/v1/crosspromo/videos/";

    struct File {
        std::string body;
        std::string etag; // quoted
        std::string type; // Content-Type
    };

    // Reads `folder`/crosspromo. A data folder without one has no cross-promotion (an empty content).
    // Throws std::invalid_argument naming the file and what is wrong in it.
    static std::shared_ptr<const CrossPromoContent> Load(const std::filesystem::path& folder);

    // The configuration document, when the data folder has one.
    const std::optional<File>& Configuration() const { return _configuration; }
    // A video by its file name, or null (any name that is not one of the files read at load).
    const File* Video(const std::string& name) const;
    std::size_t VideoCount() const { return _videos.size(); }

    // Whether `name` may be a video's file name: 1 to 64 characters of A-Z a-z 0-9 _ - before one
    // ".mp4" or ".webm", starting with a letter or digit.
    static bool IsVideoName(const std::string& name);

private:
    std::optional<File> _configuration;
    std::map<std::string, File> _videos;
};

// What the cross-promotion endpoints answered since the server started, for tests and the operator.
struct CrossPromoCounters {
    std::atomic<std::uint64_t> configurationSent{0};
    std::atomic<std::uint64_t> videosSent{0};    // 200 and 206
    std::atomic<std::uint64_t> notModified{0};   // 304, the document and the videos
    std::atomic<std::uint64_t> unknownVideos{0}; // 404
};

} // namespace LiveOps
