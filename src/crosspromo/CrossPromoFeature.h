#pragma once

#include "remote/SegmentationExtensions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CrossPromo {

// One feature of the cross-promotion configuration document: the promoted games and their limits.
struct CrossPromoFeature {
    struct Weight : Remote::ISegmentable {
        std::string segment;
        float value = 0.0f;
        const std::string& SegmentId() const override { return segment; }
    };
    struct Content : Remote::ISegmentable {
        std::string segment, header, footer, playButton, bannerUrl;
        const std::string& SegmentId() const override { return segment; }
    };
    struct Entry {
        std::string package, appleAppId, campaignId, ad, appStoreUrl, playStoreUrl;
        std::vector<Weight> weight;
        std::vector<Content> content;
    };

    std::vector<Entry> banners;
    std::int32_t minLevelNumber = 0;
    std::int32_t impressionLimit = 0;
    std::int32_t clickLimit = 0;
    std::int32_t repeat = 0;
};

// The whole document: the features by key, in document order.
struct CrossPromoDocument {
    static constexpr std::size_t MAX_BYTES = 512 * 1024;
    static constexpr std::size_t MAX_FEATURES = 32;
    static constexpr std::size_t MAX_BANNERS = 64;  // in one feature
    static constexpr std::size_t MAX_SEGMENTS = 64; // content or weight entries of one banner
    static constexpr std::size_t MAX_TEXT = 2048;

    std::vector<std::pair<std::string, CrossPromoFeature>> features;

    // Nothing, with `problem` naming `source` and what is wrong, unless `text` is a document of the
    // right shape within the limits above: a broken document is refused whole, never half read.
    static std::optional<CrossPromoDocument> Parse(std::string_view text, std::string_view source,
                                                   std::string& problem);
};

} // namespace CrossPromo
