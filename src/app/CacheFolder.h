#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace App {

// A folder of this process's own under a cache folder (`<parent>/<prefix>XXXXXX`), removed with the
// object. While the object lives, the process holds a lock on a file in it; a folder whose lock nobody
// holds was left by a process that did not end normally (killed, crashed), and the next folder made
// under the same parent removes it first.
class CacheFolder {
public:
    CacheFolder(const std::filesystem::path& parent, std::string_view prefix);
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // Empty when the folder could not be made (a warning said why).
    const std::filesystem::path& Path() const { return _path; }

    // Removes the folders `<parent>/<prefix>*` that no process holds and that have not changed for a
    // few seconds (a folder just made is not locked yet); returns how many.
    static int RemoveStale(const std::filesystem::path& parent, std::string_view prefix);

    static constexpr const char* LockName = ".held";

private:
    std::filesystem::path _path;
    int _lock = -1;
};

} // namespace App
