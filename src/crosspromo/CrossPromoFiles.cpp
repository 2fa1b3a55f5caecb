#include "crosspromo/CrossPromoFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace CrossPromo {

std::optional<std::string> CrossPromoFiles::Read(const std::filesystem::path& file, std::size_t limit,
                                                 std::string& problem) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    if (!std::filesystem::is_regular_file(file, error)) {
        problem = file.string() + ": not a file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit) {
        problem = file.string() + (error ? ": cannot read it: " + error.message()
                                         : ": larger than " + std::to_string(limit / 1024) + " KiB");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        problem = file.string() + ": cannot read it";
        return std::nullopt;
    }
    return text.str();
}

bool CrossPromoFiles::Replace(const std::filesystem::path& file, std::string_view bytes, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = temporary.string() + ": " + std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temporary, error);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temporary.c_str(), file.c_str()) != 0) {
        problem = file.string() + ": " + std::strerror(errno);
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace CrossPromo
