/*
 * Lists a folder's records by extension, sorted by path and cut to a limit.
 */
#include "platform/assets/RecordFolder.h"

#include <algorithm>
#include <cstdint>

namespace Platform {

RecordFolder ListRecords(const std::filesystem::path& folder, std::size_t most) {
    RecordFolder listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listed.listError))
        if (entry.path().extension() == ".json") listed.files.push_back(entry.path());
    // Directory order is unspecified, so sorting before the cut decides which files are kept.
    std::sort(listed.files.begin(), listed.files.end());
    if (listed.files.size() > most) {
        listed.cut = true;
        listed.files.resize(most);
    }
    return listed;
}

} // namespace Platform
