#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Platform {

// Where the game's data lives. Relative asset paths are resolved against the root, which is the first
// of: the folder set with SetRoot (the --assets option), $KREVOLT_ASSETS, ./assets, the source tree's assets.
class AssetPaths {
public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // An absolute path is returned unchanged.
    static std::filesystem::path Resolve(const std::filesystem::path& relative);
    // The whole file as text; nullopt (after a warning naming the file and what is wrong) when it cannot
    // be read, is no regular file or is larger than RegularFile::MAX_DOCUMENT_BYTES.
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
};

} // namespace Platform
