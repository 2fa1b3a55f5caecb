#pragma once
// A fresh folder under the system's temporary folder for a benchmark's saved state, removed with
// everything in it at the end.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace BenchSupport {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "krevolt-bench") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace BenchSupport
