/*
 * Turns a parsed cross-promotion document into ready banner lists, one per placement, for one
 * player. Process walks the features the selector accepts, drops the entries that promote this
 * game itself, and hands the rest to ApplySegmentation with the segment name that SegmentOf built
 * from the country. ApplySegmentation then joins each entry's texts, its weight and the limits of
 * the whole feature into flat records. The selector is asked about each key, so it has to be
 * initialised before Process runs.
 */
#include "crosspromo/CrossPromoFeatureProcessor.h"

#include "platform/core/Log.h"

#include <cctype>

namespace CrossPromo {

CrossPromoFeatureProcessor::CrossPromoFeatureProcessor(ICrossPromoFeatureSelector& selector,
                                                       std::string featurePrefix, std::string ownPackage)
    : _selector(selector), _prefix(std::move(featurePrefix)), _ownPackage(std::move(ownPackage)) {}

// "DE" gives "country_de"; a missing or empty country code gives an empty segment name.
std::string CrossPromoFeatureProcessor::SegmentOf(const std::optional<std::string>& countryCode) {
    if (!countryCode || countryCode->empty()) return {};
    std::string segment = "country_";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char c : *countryCode)
        segment += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return segment;
}

std::vector<CrossPromoData>
CrossPromoFeatureProcessor::ApplySegmentation(const CrossPromoFeature& feature,
                                              const std::vector<const CrossPromoFeature::Entry*>& entries,
                                              const std::string& segment) {
    std::vector<CrossPromoData> banners;
    for (const CrossPromoFeature::Entry* entry : entries) {
        // Content and weight are looked up separately, so a banner may take its texts from the
        // country's segment and its weight from the default one.
        const auto* content = Remote::SegmentationExtensions::GetSegment(entry->content, segment);
        const auto* weight = Remote::SegmentationExtensions::GetSegment(entry->weight, segment);
        if (!content || !weight) {
            Platform::Log::Warning("CrossPromo: banner [" + entry->package + "] has no " +
                                   (content ? "weight" : "content") + " for segment \"" + segment +
                                   "\" nor a \"default\" one; left out");
            continue;
        }
        CrossPromoData data;
        data.PackageName = entry->package;
        data.Weight = weight->value;
        data.Header = content->header;
        data.Footer = content->footer;
        data.PlayButton = content->playButton;
        data.BannerUrl = content->bannerUrl;
        data.StoreUrl = entry->playStoreUrl;
        data.CampaignId = entry->campaignId;
        data.Ad = entry->ad;
        // The limits belong to the feature, so its banners all carry the same four values.
        data.MinLevelNumber = feature.minLevelNumber;
        data.ImpressionLimit = feature.impressionLimit;
        data.ClickLimit = feature.clickLimit;
        data.Repeat = feature.repeat;
        banners.push_back(std::move(data));
    }
    return banners;
}

PlacementBanners CrossPromoFeatureProcessor::Process(const CrossPromoDocument& document,
                                                     const std::optional<std::string>& countryCode) const {
    Platform::Log::Dev("Looking for " + _prefix + "* features.");
    PlacementBanners placements;
    std::string found;
    const std::string segment = SegmentOf(countryCode);
    for (const auto& [key, feature] : document.features) {
        if (!_selector.IsCrossPromo(key)) continue;
        const std::string name = _selector.CrossPromoName(key);
        // These pointers reach into the document, which must stay alive and unchanged until
        // ApplySegmentation returns.
        std::vector<const CrossPromoFeature::Entry*> entries;
        for (const auto& entry : feature.banners)
            if (entry.package != _ownPackage) entries.push_back(&entry);
        found += name + ", ";
        // If two features yield the same name, the later one in document order replaces the
        // earlier. A feature whose entries were all left out still gets its placement, with an
        // empty list.
        placements[name] = ApplySegmentation(feature, entries, segment);
    }
    Platform::Log::Dev("Found [" + found + "].");
    return placements;
}

} // namespace CrossPromo
