#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace CrossPromo {

// The file work of the cross-promotion's cache: bounded reads and whole-file replacements.
struct CrossPromoFiles {
    // The file's bytes; nothing when it is missing (no problem), cannot be read or is larger than
    // `limit` (with `problem` set).
    static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t limit,
                                           std::string& problem);
    // Writes `bytes` beside `file` and renames the copy over it, so a reader never sees half a file;
    // the folder is made when missing. False with `problem` set when it fails (the old file stays).
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, std::string& problem);
};

} // namespace CrossPromo
