#pragma once

#include "economy/RewardBase.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Economy {

class CrystalService;
class ShoppingService;

// Reads the chest's reward records (assets/records/rewards/*.json, in file-name order):
//   {"kind": "crystals", "rewardPrefab": "...", "text": "..."}
//   {"kind": "ball", "ball": "<a ball of the collection>", "rewardPrefab": "...", "text": "..."}
// A broken record, or a ball the collection lacks, is logged and left out.
class RewardRecords {
public:
    static constexpr std::size_t MAX_RECORD_BYTES = 16 * 1024;
    static constexpr std::size_t MAX_RECORDS = 256;
    static constexpr std::size_t MAX_TEXT = 256;

    static std::unique_ptr<RewardBase> Parse(std::string_view text, std::string_view source,
                                             std::string assetName, CrystalService& crystals,
                                             ShoppingService& shopping);
    static std::vector<std::unique_ptr<RewardBase>> Load(const std::filesystem::path& folder,
                                                         CrystalService& crystals, ShoppingService& shopping);
};

} // namespace Economy
