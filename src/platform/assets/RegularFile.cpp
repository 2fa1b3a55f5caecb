#include "platform/assets/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {
// Closes the descriptor whatever way the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

// True when `inner` (lexically normal, absolute) is `outer` or below it.
bool Below(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue; // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}
} // namespace

RegularFile::Result RegularFile::Read(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT) return {std::nullopt, "no such file"};
        return {std::nullopt, std::string("cannot be opened (") + std::strerror(errno) + ")"};
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        return {std::nullopt, std::string("cannot be examined (") + std::strerror(errno) + ")"};
    if (!S_ISREG(st.st_mode)) return {std::nullopt, KindOf(st.st_mode)};
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return {std::nullopt, "is larger than " + std::to_string(maxBytes) + " bytes (" +
                                  std::to_string(st.st_size) + " bytes)"};
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, std::string("read error (") + std::strerror(errno) + ")"};
        }
        if (n == 0) break;
        // A file that grows while it is read is still held to the limit.
        if (static_cast<std::size_t>(n) > maxBytes - text.size())
            return {std::nullopt, "grew past " + std::to_string(maxBytes) + " bytes while it was read"};
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return {std::move(text), {}};
}

std::optional<fs::path> RegularFile::Inside(const fs::path& folder, std::string_view name,
                                            std::string& problem) {
    const fs::path relative(name);
    if (name.empty()) {
        problem = "an empty name";
        return std::nullopt;
    }
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        problem = "an absolute path, not a name inside " + folder.string();
        return std::nullopt;
    }
    for (const fs::path& part : relative.lexically_normal())
        if (part == "..") {
            problem = "a path that leads out of " + folder.string();
            return std::nullopt;
        }
    const fs::path joined = folder / relative;
    // A symbolic link inside the folder may still lead out of it; where the file does not exist yet
    // the reader says so itself.
    std::error_code ec;
    const fs::path realFolder = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return joined;
    const fs::path realFile = fs::weakly_canonical(joined, ec);
    if (ec) return joined;
    if (!Below(realFile, realFolder)) {
        problem = "a link that leads out of " + folder.string();
        return std::nullopt;
    }
    return joined;
}

} // namespace Platform
