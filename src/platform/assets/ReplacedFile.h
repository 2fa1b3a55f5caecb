#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>
#include <system_error>

namespace Platform {

// What the aside file's name adds to the file's unless told otherwise.
inline constexpr std::string_view ASIDE_SUFFIX = ".tmp";

// The points of a WriteReplacing a caller is told of.
enum class ReplaceStage {
    HalfWritten, // half of the text is in the aside file; the file is untouched
    Written,     // the aside file is complete (and synced when asked); the file is untouched
    Renamed,     // the aside file has replaced the file; the folder is not yet synced
};

// Where a WriteReplacing failed.
enum class ReplaceStep {
    Create, // the aside file could not be made
    Write,  // the aside file could not be written
    Sync,   // the aside file could not be synced or closed
    Rename, // the aside file could not replace the file
};

struct ReplaceOptions {
    // Syncs the aside file before its rename and the folder after it, so the new text is on the disk
    // when WriteReplacing returns; without it, a power cut may still bring back the old file.
    bool sync = false;
    // Permissions of a newly made file, less the umask.
    mode_t mode = 0666;
    // Makes the file's folder when missing; without it, a missing folder fails at Create.
    bool makeFolder = true;
    // The aside file's name is the file's with this added.
    std::string_view asideSuffix = ASIDE_SUFFIX;
    // Told of each stage as it is reached: a caller keeps a copy of the old file at Written, a test
    // stops the process at any of them.
    std::function<void(ReplaceStage)> onStage;
};

struct ReplaceResult {
    std::error_code error;                  // empty on success
    ReplaceStep step = ReplaceStep::Create; // where it failed, when it did
    std::error_code folderError;            // with sync: the folder could not be synced after the rename
};

// The aside file WriteReplacing writes before renaming it over `file`.
std::filesystem::path AsideOf(const std::filesystem::path& file, std::string_view suffix = ASIDE_SUFFIX);

// Writes `text` as the whole of `file`: written aside and renamed over it, so a crash leaves the old
// file or the new one, never half of one. Removes the aside file when it fails.
ReplaceResult WriteReplacing(const std::filesystem::path& file, std::string_view text,
                             const ReplaceOptions& options = {});

} // namespace Platform
