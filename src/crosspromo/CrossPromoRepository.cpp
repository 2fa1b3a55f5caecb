/*
 * Loads the banners of all placements through one chain of callbacks and answers the requests that
 * gathered meanwhile. FetchBanners gets the document, then the selector, then the country;
 * Processed stores the result and starts the video cache, and Finish answers the waiting callers.
 * A missing document or a selector that is not ready jumps straight to Finish, which stores an
 * empty result, so the load is not tried again by this object.
 */
#include "crosspromo/CrossPromoRepository.h"

#include "crosspromo/CrossPromoCacheController.h"
#include "crosspromo/CrossPromoStorage.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <set>

namespace CrossPromo {

CrossPromoRepository::CrossPromoRepository(CrossPromoStorage& storage, ICrossPromoFeatureSelector& selector,
                                           CrossPromoFeatureProcessor& processor, CrossPromoCacheController& cache,
                                           Geolocate geolocate, std::string videoBase)
    : _storage(storage), _selector(selector), _processor(processor), _cache(cache),
      _geolocate(std::move(geolocate)), _videoBase(std::move(videoBase)),
      _self(std::make_shared<CrossPromoRepository*>(this)) {}

CrossPromoRepository::~CrossPromoRepository() {
    *_self = nullptr;
}

void CrossPromoRepository::GetCrossPromo(const std::string& placement, Callback done) {
    if (_banners) {
        done(TryGetCrossPromo(placement));
        return;
    }
    // The request is queued before the load starts, so it is answered even if the whole chain
    // completes inside FetchBanners. Requests made during a load just join the queue.
    _waiting.emplace_back(placement, std::move(done));
    if (!_loading) FetchBanners();
}

std::vector<CrossPromoData> CrossPromoRepository::TryGetCrossPromo(const std::string& placement) const {
    if (!_banners) return {};
    const auto found = _banners->find(placement);
    return found == _banners->end() ? std::vector<CrossPromoData>{} : found->second;
}

std::vector<std::string> CrossPromoRepository::CachePrimerItems(const PlacementBanners& banners) {
    std::vector<const CrossPromoData*> all;
    for (const auto& [placement, list] : banners)
        for (const CrossPromoData& data : list)
            all.push_back(&data);
    // A stable sort keeps banners of equal weight in placement-name order, then list order. An
    // address used with weights 5 and 2 is kept once, at the place of the 5.
    std::stable_sort(all.begin(), all.end(),
                     [](const CrossPromoData* a, const CrossPromoData* b) { return a->Weight > b->Weight; });
    std::vector<std::string> items;
    std::set<std::string> seen;
    for (const CrossPromoData* data : all)
        if (!data->BannerUrl.empty() && seen.insert(data->BannerUrl).second) items.push_back(data->BannerUrl);
    return items;
}

void CrossPromoRepository::FetchBanners() {
    _loading = true;
    std::weak_ptr<CrossPromoRepository*> self = _self;
    // Each callback below captures `this`, so it must call alive() before touching a member; the
    // token is cleared when the repository is destroyed.
    auto alive = [self]() -> CrossPromoRepository* {
        const auto token = self.lock();
        return token ? *token : nullptr;
    };
    _storage.FetchJson([this, alive](std::optional<CrossPromoDocument> document) {
        if (!alive()) return;
        if (!document) {
            Platform::Log::Dev("CrossPromo: no configuration; no banners in this run");
            Finish();
            return;
        }
        // Kept in a member because the selector and the country lookup may answer later, and
        // Process needs the document then.
        _document = std::move(document);
        _selector.Initialize([this, alive](bool ready) {
            if (!alive()) return;
            if (!ready) {
                Platform::Log::Error("CrossPromo feature selector has not been initialized.");
                Finish();
                return;
            }
            _geolocate([this, alive](const std::optional<std::string>& country) {
                if (!alive()) return;
                Processed(_processor.Process(*_document, country));
            });
        });
    });
}

// Addresses are completed before they are stored and sent to the cache, so both use the same text;
// CrossPromoModel compares the two to recognise its video. "/a.mp4" gets the base in front, while
// "//host/a.mp4" stays as it is.
void CrossPromoRepository::Processed(PlacementBanners banners) {
    for (auto& [placement, list] : banners)
        for (CrossPromoData& data : list)
            if (data.BannerUrl.starts_with("/") && !data.BannerUrl.starts_with("//") && !_videoBase.empty())
                data.BannerUrl = _videoBase + data.BannerUrl;
    _banners = std::move(banners);
    _document.reset();
    // The cache gets its list before Finish, since the waiting models look for their video as soon
    // as they are answered.
    _cache.InitAsync(CachePrimerItems(*_banners));
    Finish();
}

void CrossPromoRepository::Finish() {
    _loading = false;
    if (!_banners) _banners.emplace(); // this run has no banners: every placement answers empty
    // `_banners` is set by now, so a callback that asks for another placement is answered at once
    // and adds nothing to the queue.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& [placement, done] : waiting)
        done(TryGetCrossPromo(placement));
}

} // namespace CrossPromo
