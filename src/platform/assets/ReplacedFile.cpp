/*
 * Replaces a file's whole content by writing the new text to a second file beside it and renaming
 * that over the first. WriteReplacing drives the steps in a fixed order: folder, aside file, the
 * text in two halves, optional sync, close, rename, optional folder sync. WriteAll reports failure
 * through errno, which is read before another call can change it. When a step up to the rename
 * fails, the target keeps its old content.
 */
#include "platform/assets/ReplacedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        // A signal may interrupt the call before a byte is written; nothing was consumed, so the
        // same write is tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO; // no progress: never wait on it
            return false;
        }
        // A write may take only part: 100 bytes with 60 accepted leaves the last 40 for the next
        // round.
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    const std::error_code error = ::fsync(fd) == 0 ? std::error_code{} : LastError();
    ::close(fd);
    return error;
}

} // namespace

std::filesystem::path AsideOf(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path aside = file;
    aside += suffix;
    return aside;
}

ReplaceResult WriteReplacing(const std::filesystem::path& file, std::string_view text,
                             const ReplaceOptions& options) {
    const auto reach = [&](ReplaceStage stage) {
        if (options.onStage) options.onStage(stage);
    };
    ReplaceResult result;
    std::error_code ignored;
    // A folder that cannot be made shows as the aside file that cannot be created.
    if (const auto folder = file.parent_path(); options.makeFolder && !folder.empty())
        std::filesystem::create_directories(folder, ignored);

    const std::filesystem::path aside = AsideOf(file, options.asideSuffix);
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode);
    if (fd < 0) {
        result.error = LastError();
        return result;
    }
    const std::size_t half = text.size() / 2;
    bool wrote = WriteAll(fd, text.substr(0, half));
    if (wrote) reach(ReplaceStage::HalfWritten);
    // After a failed first half the && skips this write, leaving errno as it was for LastError
    // below.
    wrote = wrote && WriteAll(fd, text.substr(half));
    if (!wrote) {
        result.error = LastError();
    } else if (options.sync && ::fsync(fd) != 0) {
        result.error = LastError();
        result.step = ReplaceStep::Sync;
    }
    // A failing close can report a lost write.
    if (::close(fd) != 0 && !result.error) {
        result.error = LastError();
        result.step = ReplaceStep::Sync;
    }
    if (result.error) {
        if (!wrote) result.step = ReplaceStep::Write;
        std::filesystem::remove(aside, ignored);
        return result;
    }
    reach(ReplaceStage::Written);

    // On POSIX the rename swaps the name in a single step, so whoever opens the file finds the old
    // text or the new.
    std::filesystem::rename(aside, file, result.error);
    if (result.error) {
        result.step = ReplaceStep::Rename;
        std::filesystem::remove(aside, ignored);
        return result;
    }
    reach(ReplaceStage::Renamed);
    // The new text is already in place here, so a failure goes to folderError and error stays
    // empty.
    if (options.sync) result.folderError = SyncFolder(file.parent_path());
    return result;
}

} // namespace Platform
