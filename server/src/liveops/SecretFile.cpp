/*
 * Reads a secret from a file, or makes the file with a fresh random secret when there is none.
 * Creation is tried first; an existing file sends control to the reading path, which checks type,
 * mode and owner before it takes the content. Each refusal is thrown through one helper, so open
 * descriptors are closed before it is called.
 */
#include "liveops/SecretFile.h"

#include "liveops/SecureRandom.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace LiveOps {
namespace {

[[noreturn]] void Refuse(const std::string& name, const std::filesystem::path& file,
                         const std::string& what) {
    throw std::runtime_error(name + " " + file.string() + ": " + what);
}

} // namespace

SecretFile SecretFile::LoadOrCreate(const std::filesystem::path& file, const std::string& what) {
    SecretFile token;
    const auto Fail = [&what](const std::filesystem::path& f, const std::string& problem) {
        Refuse(what, f, problem);
    };
    // An existing folder keeps its mode; the permissions are set just for one made here.
    if (file.has_parent_path() && !std::filesystem::exists(file.parent_path())) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) Fail(file, "cannot create its folder: " + error.message());
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, error);
    }

    // O_EXCL joins the test and the creation in one step, so of two processes starting at once
    // only one writes a secret.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const std::string secret = RandomHex(32);
        const std::string line = secret + "\n";
        const bool written =
            ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
        ::close(fd);
        // A partial file is removed, or the next start would take it for the secret.
        if (!written) {
            ::unlink(file.c_str());
            Fail(file, std::string("cannot write it: ") + std::strerror(errno));
        }
        token.secret = secret;
        token.created = true;
        return token;
    }
    if (errno != EEXIST) Fail(file, std::string("cannot create it: ") + std::strerror(errno));

    fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail(file, std::string("cannot open it: ") + std::strerror(errno));
    struct stat info {};
    // Asked of the open descriptor, not the path, so the checks concern the very file that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(file, "is not a regular file");
    }
    // Any bit for group or others refuses: 0640 & 077 leaves 040, while 0600 leaves 0.
    if ((info.st_mode & 077) != 0) {
        ::close(fd);
        Fail(file, "others may read or change it; make it owner-only (chmod 600) or delete it for a new one");
    }
    if (info.st_uid != ::geteuid()) {
        ::close(fd);
        Fail(file, "belongs to another user");
    }
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got <= 0) Fail(file, "is empty or unreadable");
    std::string secret(buffer, static_cast<std::size_t>(got));
    // The line end written at creation must not become part of the secret.
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' '))
        secret.pop_back();
    if (secret.size() < 32) Fail(file, "holds a secret shorter than 32 characters");
    token.secret = secret;
    return token;
}

} // namespace LiveOps
