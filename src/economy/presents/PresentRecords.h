#pragma once

#include "economy/presents/PresentBase.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace Economy {
class CrystalService;
class ShoppingService;
} // namespace Economy

namespace Economy::Presents {

// The gift records of assets/records/presents/, one file per record, its asset name the file's name:
//   {"kind": "crystals", "crystalsCount": 75, "text": "75"}
//   {"kind": "ball", "ballName": "Soccer", "text": "SOCCER"}
// A broken record (or a ball the collection does not hold) gets a warning naming its file and what is
// wrong and is left out; the others load.
class PresentRecords {
public:
    static constexpr std::size_t MAX_RECORD_BYTES = 16 * 1024;
    static constexpr std::size_t MAX_RECORDS = 512;
    static constexpr std::size_t MAX_TEXT_LENGTH = 64;
    static constexpr std::int32_t MAX_CRYSTALS = 1'000'000;

    struct Services {
        CrystalService& crystals;
        ShoppingService& shopping;
    };

    // One record from its text; null, after a warning naming `source`, when it is not a valid one.
    static std::unique_ptr<PresentBase> Parse(std::string_view text, std::string_view source,
                                              std::string assetName, const Services& services);
    // Every record of the folder, in file-name order.
    static std::vector<std::unique_ptr<PresentBase>> Load(const std::filesystem::path& folder,
                                                          const Services& services);
};

} // namespace Economy::Presents
