/*
 * Loads the cross-promotion folder into memory in one pass and afterwards answers from that copy.
 * Videos are read first, since the configuration is checked against the names found. A missing
 * folder or a missing configuration is a normal state, while a present but faulty file makes the
 * whole load throw. The object is filled while only Load can see it and is handed out as a pointer
 * to const, so readers need no lock.
 */
#include "liveops/CrossPromoContent.h"

#include "liveops/Etag.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace LiveOps {
namespace {

using nlohmann::json;

constexpr std::uintmax_t MAX_CONFIGURATION_BYTES = 1024 * 1024;

// Marked noreturn because callers rely on it: the code after a call assumes that the check passed.
[[noreturn]] void Wrong(const std::filesystem::path& file, const std::string& what) {
    throw std::invalid_argument(file.string() + ": " + what);
}

std::string ReadFile(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) Wrong(file, "cannot read it: " + error.message());
    // Tested before reading, so an oversized file does not get pulled into memory. A file of
    // exactly the limit is accepted.
    if (size > limit) Wrong(file, "larger than " + std::to_string(limit / 1024) + " KiB");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened ends here. An empty file does not: the failed copy marks
    // only the output stream, and the result is an empty string.
    if (!in && !in.eof()) Wrong(file, "cannot read it");
    return text.str();
}

// The document's shape, as far as the server can tell a mistake: features are objects with a list
// of banners, and every video address on this server names a video that is there.
void CheckConfiguration(const json& document, const std::map<std::string, CrossPromoContent::File>& videos,
                        const std::filesystem::path& file) {
    if (!document.is_object()) Wrong(file, "must be an object of features");
    const std::string prefix = CrossPromoContent::VIDEO_PATH;
    for (const auto& [key, feature] : document.items()) {
        if (!feature.is_object() || !feature.contains("banners") || !feature["banners"].is_array())
            Wrong(file, "feature \"" + key + "\" needs a list \"banners\"");
        for (const json& banner : feature["banners"]) {
            if (!banner.is_object() || !banner.contains("content") || !banner["content"].is_array())
                Wrong(file, "a banner of \"" + key + "\" needs a list \"content\"");
            for (const json& content : banner["content"]) {
                if (!content.is_object() || !content.contains("bannerUrl") ||
                    !content["bannerUrl"].is_string())
                    Wrong(file, "a content of \"" + key + "\" needs a text \"bannerUrl\"");
                const std::string url = content["bannerUrl"];
                // Only addresses under the server's own video path are checked:
                // "/v1/crosspromo/videos/a.mp4" requires a loaded video "a.mp4". Other addresses
                // pass unexamined, as the server cannot know whether they exist.
                if (url.starts_with(prefix) && !videos.contains(url.substr(prefix.size())))
                    Wrong(file, "\"" + key + "\" shows " + url + ", which is not in crosspromo/videos/");
            }
        }
    }
}

} // namespace

bool CrossPromoContent::IsVideoName(const std::string& name) {
    std::string stem;
    if (name.ends_with(".mp4"))
        stem = name.substr(0, name.size() - 4);
    else if (name.ends_with(".webm"))
        stem = name.substr(0, name.size() - 5);
    else
        return false;
    // The ending is already cut off, so a further dot fails below: "a.b.mp4" leaves "a.b", which
    // is refused. The first character is tested here because _ and - are allowed only after it.
    if (stem.empty() || stem.size() > 64 || !std::isalnum(static_cast<unsigned char>(stem[0]))) return false;
    for (char c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::shared_ptr<const CrossPromoContent> CrossPromoContent::Load(const std::filesystem::path& folder) {
    auto content = std::make_shared<CrossPromoContent>();
    const std::filesystem::path root = folder / "crosspromo";
    std::error_code error;
    // The error-code form returns false instead of throwing, so an unreadable folder also counts
    // as absent.
    if (!std::filesystem::is_directory(root, error)) return content;

    const std::filesystem::path videos = root / "videos";
    if (std::filesystem::is_directory(videos, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(videos)) {
            const std::string name = entry.path().filename().string();
            // Subfolders and hidden files are skipped before the name check, which would otherwise
            // fail the load over something like ".keep".
            if (!entry.is_regular_file() || name.starts_with(".")) continue;
            if (!IsVideoName(name))
                Wrong(entry.path(), "not a video name (A-Z a-z 0-9 _ - and .mp4 or .webm)");
            // Checked before the file is read: the 64th video is taken, the 65th ends the load.
            if (content->_videos.size() == MAX_VIDEOS)
                Wrong(videos, "more than " + std::to_string(MAX_VIDEOS) + " videos");
            File file;
            file.body = ReadFile(entry.path(), MAX_VIDEO_BYTES);
            // The tag is made from the body while this object still holds it; the move into the
            // map comes afterwards.
            file.etag = Etag(file.body);
            file.type = name.ends_with(".mp4") ? "video/mp4" : "video/webm";
            content->_videos.emplace(name, std::move(file));
        }
    }

    const std::filesystem::path config = root / "config.json";
    if (std::filesystem::exists(config, error)) {
        File file;
        file.body = ReadFile(config, MAX_CONFIGURATION_BYTES);
        json document;
        try {
            // The parsed document serves the check alone. What is kept and sent is the file's
            // text, byte for byte.
            document = json::parse(file.body);
        } catch (const json::parse_error& parseError) {
            Wrong(config, std::string("not JSON: ") + parseError.what());
        }
        CheckConfiguration(document, content->_videos, config);
        file.etag = Etag(file.body);
        file.type = "application/json; charset=utf-8";
        // Set only after parsing and checking have passed, so a stored configuration has been
        // through both.
        content->_configuration = std::move(file);
    }
    return content;
}

// The pointer leads into this object's map, so the caller must keep its shared pointer until the
// video has been sent, even if a reload happens meanwhile.
const CrossPromoContent::File* CrossPromoContent::Video(const std::string& name) const {
    const auto found = _videos.find(name);
    return found == _videos.end() ? nullptr : &found->second;
}

} // namespace LiveOps
