#pragma once

#include "economy/BallItem.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Economy {

// The ball records of assets/records/balls/, one file per ball:
// {"ballPrefab": "Soccer", "ballName": "Soccer", "pageNumber": 0, "openedByDefault": false,
//  "specialSprite": "", "recieveMethod": 0}
// The file's name without ".json" is the record's asset name. A broken record gets a warning naming its
// file and what is wrong and is left out; the others load.
class BallItemRecords {
public:
    // Outside data is held to these sizes.
    static constexpr std::size_t MAX_RECORD_BYTES = 16 * 1024;
    static constexpr std::size_t MAX_RECORDS = 512;
    static constexpr std::size_t MAX_NAME_LENGTH = 64;
    static constexpr std::int32_t MAX_PAGE = 64;

    // One record from its text; nothing, after a warning naming `source`, when it is not a valid
    // record. Touches no file (the special sprite is only named).
    static std::optional<BallItem> Parse(std::string_view text, std::string_view source,
                                         std::string assetName);
    // Every record of the folder in file-name order, which is the loader's delivery order. Names that
    // repeat keep their first record. Special sprites are read from `texturesFolder`.
    static std::vector<BallItem> Load(const std::filesystem::path& folder,
                                      const std::filesystem::path& texturesFolder);
};

} // namespace Economy
