#pragma once

#include "platform/services/IPurchasing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Integration {

// The products of the game's store, from the asset "records/store/products.json": each one's id,
// type, the listing the desktop store shows (title and price) and, for a crystals pack, its crystals.
struct ProductCatalogue {
    static constexpr const char* NO_ADS_ID = "no_ads";
    static constexpr std::size_t MAX_PRODUCTS = 32;
    static constexpr int MAX_CRYSTALS = 1000000;

    struct Entry {
        Platform::Product listing; // definition, title, price
        int crystals = 0;          // a crystals pack's amount; 0 for any other product
    };
    std::vector<Entry> products;

    // A product that does not read is left out with a warning naming `source` and its member; a text
    // that is no catalogue gives nothing (and a warning).
    static std::optional<ProductCatalogue> Parse(std::string_view text, std::string_view source);
    // The asset, or an empty catalogue (after a warning) when it cannot be read.
    static ProductCatalogue Load(const std::filesystem::path& file);

    const Entry* Find(std::string_view id) const;
};

} // namespace Integration
