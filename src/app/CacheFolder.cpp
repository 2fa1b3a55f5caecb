/*
 * Gives a process a private folder and clears those that earlier processes left. The constructor
 * runs RemoveStale first, then makes its folder and holds an flock on the file in it until
 * destruction. That lock is the sign of life: RemoveStale deletes a matching folder only if
 * Settled finds it old enough and Abandoned finds its lock free.
 */
#include "app/CacheFolder.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace App {

namespace fs = std::filesystem;

namespace {
// A folder younger than this may be one whose maker has not taken its lock yet.
constexpr auto SettleTime = std::chrono::seconds(10);

// An open lock file; unlocked and closed with the object.
class LockFile {
public:
    explicit LockFile(int fd) : _fd(fd) {}
    ~LockFile() {
        if (_fd >= 0) ::close(_fd);
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

// A time that cannot be read counts as not settled, so the folder is kept.
bool Settled(const fs::path& folder) {
    std::error_code ec;
    const auto changed = fs::last_write_time(folder, ec);
    return !ec && fs::file_time_type::clock::now() - changed > SettleTime;
}

// Nobody holds the folder's lock, or it has none (its maker died before taking it).
bool Abandoned(const fs::path& folder) {
    // Taking the lock without waiting is the test, and the lock goes again when the descriptor
    // closes on return. Flock belongs to the open file, so a folder held by another object of this
    // same process also counts as held.
    LockFile lock(::open((folder / CacheFolder::LockName).c_str(), O_RDWR | O_CLOEXEC));
    // Only a missing lock file means abandoned; after another error, such as denied access, the
    // folder is kept.
    if (lock.Get() < 0) return errno == ENOENT;
    return ::flock(lock.Get(), LOCK_EX | LOCK_NB) == 0;
}
} // namespace

int CacheFolder::RemoveStale(const fs::path& parent, std::string_view prefix) {
    std::error_code ec;
    std::vector<fs::path> stale;
    // Folders are collected first and removed afterwards, so the directory does not change under
    // the iterator. If the parent cannot be opened, the loop has no entries.
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        // is_directory follows links, so links are ruled out separately.
        if (!name.starts_with(prefix) || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        if (Settled(entry.path()) && Abandoned(entry.path())) stale.push_back(entry.path());
    }
    int removed = 0;
    for (const fs::path& folder : stale) {
        fs::remove_all(folder, ec);
        if (ec)
            Platform::Log::Warning("cache: cannot remove the folder " + folder.string() +
                                   " a stopped run left behind: " + ec.message());
        else
            ++removed;
    }
    if (removed > 0)
        Platform::Log::Dev("cache: removed " + std::to_string(removed) + " folder(s) stopped runs left in " +
                           parent.string());
    return removed;
}

CacheFolder::CacheFolder(const fs::path& parent, std::string_view prefix) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    RemoveStale(parent, prefix);
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the unique name over the six X in place, hence the writable string.
    if (::mkdtemp(pattern.data()) == nullptr) {
        Platform::Log::Warning("cache: cannot make a folder in " + parent.string() + ": " +
                               std::strerror(errno));
        return;
    }
    _path = pattern;
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which
    // would hold the lock after this process ended.
    _lock = ::open((_path / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lock < 0 || ::flock(_lock, LOCK_EX) != 0)
        Platform::Log::Warning("cache: cannot lock " + (_path / LockName).string() + ": " +
                               std::strerror(errno));
}

// The lock is closed last; released earlier, it could let another process take the folder for
// abandoned during the removal.
CacheFolder::~CacheFolder() {
    if (!_path.empty()) {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    if (_lock >= 0) ::close(_lock);
}

} // namespace App
