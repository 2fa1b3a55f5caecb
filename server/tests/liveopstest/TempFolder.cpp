/*
 * Makes a uniquely named folder and removes it in the destructor.
 */
#include "liveopstest/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace LiveOpsTest {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = buffer.data();
}

TempFolder::~TempFolder() {
    // With an error code, remove_all reports failure without throwing from the destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

} // namespace LiveOpsTest
