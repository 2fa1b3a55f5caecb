#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Platform {

// The ".json" records of a folder of records, in name order, at most `most` of them. Callers say in
// their own words what went wrong.
struct RecordFolder {
    std::vector<std::filesystem::path> files;
    std::error_code listError; // the folder could not be listed (wholly or in part)
    bool cut = false;          // it held more than `most`; the rest are left out
};

RecordFolder ListRecords(const std::filesystem::path& folder, std::size_t most = SIZE_MAX);

} // namespace Platform
