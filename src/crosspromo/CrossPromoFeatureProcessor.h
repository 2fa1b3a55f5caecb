#pragma once

#include "crosspromo/CrossPromoData.h"
#include "crosspromo/CrossPromoFeature.h"
#include "crosspromo/ICrossPromoFeatureSelector.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CrossPromo {

using PlacementBanners = std::map<std::string, std::vector<CrossPromoData>>;

// Turns the document's features into each placement's banners for this player: the features the
// selector picks, without the game's own entry, each entry's texts, video and weight for the player's
// segment ("country_" and the country code in lower case; "default" without a country).
class CrossPromoFeatureProcessor {
public:
    CrossPromoFeatureProcessor(ICrossPromoFeatureSelector& selector, std::string featurePrefix,
                               std::string ownPackage);

    // The selector must have been initialised. Entries without a content or weight for the segment
    // (and none for "default") are left out with a warning.
    PlacementBanners Process(const CrossPromoDocument& document, const std::optional<std::string>& countryCode) const;

    static std::string SegmentOf(const std::optional<std::string>& countryCode);
    static std::vector<CrossPromoData> ApplySegmentation(const CrossPromoFeature& feature,
                                                         const std::vector<const CrossPromoFeature::Entry*>& entries,
                                                         const std::string& segment);

private:
    ICrossPromoFeatureSelector& _selector;
    std::string _prefix;
    std::string _ownPackage;
};

} // namespace CrossPromo
