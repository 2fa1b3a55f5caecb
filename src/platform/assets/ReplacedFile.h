#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Platform {

// Writes `text` as the whole of `file`: written aside and renamed over it, so a crash leaves the old
// file or the new one, never half of one. Makes the folder when missing. An empty error on success.
std::error_code WriteReplacing(const std::filesystem::path& file, std::string_view text);

} // namespace Platform
