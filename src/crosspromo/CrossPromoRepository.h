#pragma once

#include "crosspromo/CrossPromoFeatureProcessor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CrossPromo {

class CrossPromoCacheController;
class CrossPromoStorage;

// Every placement's banners, loaded once a run for all the views together: the document (fetched or
// kept), the features for this player's variant and country, the video addresses made whole, then the
// video cache set going over them.
class CrossPromoRepository {
public:
    using CountryCallback = std::function<void(const std::optional<std::string>&)>;
    using Geolocate = std::function<void(CountryCallback)>;
    using Callback = std::function<void(std::vector<CrossPromoData>)>;

    // `videoBase`: what an address starting with "/" is taken relative to (the live-ops server);
    // empty: such addresses stay as they are (and are not downloaded).
    CrossPromoRepository(CrossPromoStorage& storage, ICrossPromoFeatureSelector& selector,
                         CrossPromoFeatureProcessor& processor, CrossPromoCacheController& cache, Geolocate geolocate,
                         std::string videoBase);
    ~CrossPromoRepository();
    CrossPromoRepository(const CrossPromoRepository&) = delete;
    CrossPromoRepository& operator=(const CrossPromoRepository&) = delete;

    // The placement's banners: at once when loaded, else once the one shared load has ended.
    void GetCrossPromo(const std::string& placement, Callback done);
    // The placement's banners, or an empty list.
    std::vector<CrossPromoData> TryGetCrossPromo(const std::string& placement) const;
    bool IsLoaded() const { return _banners.has_value(); }
    bool IsLoading() const { return _loading; }

    // Every video address of every placement, the banners of highest weight first.
    static std::vector<std::string> CachePrimerItems(const PlacementBanners& banners);

private:
    void FetchBanners();
    void Processed(PlacementBanners banners);
    void Finish();

    CrossPromoStorage& _storage;
    ICrossPromoFeatureSelector& _selector;
    CrossPromoFeatureProcessor& _processor;
    CrossPromoCacheController& _cache;
    Geolocate _geolocate;
    std::string _videoBase;
    std::optional<PlacementBanners> _banners;
    std::optional<CrossPromoDocument> _document;
    std::vector<std::pair<std::string, Callback>> _waiting;
    bool _loading = false;
    std::shared_ptr<CrossPromoRepository*> _self;
};

} // namespace CrossPromo
