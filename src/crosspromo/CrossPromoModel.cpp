/*
 * Holds the banner state of one view: the fetched list, the drawn entry and the loaded banner with
 * its local video path. FetchCrossPromo fills the list and goes on to NextBanner, which draws an
 * entry and passes it to UpdateCurrentBanner. That step raises OnCrossPromoLoaded if the video is
 * cached; otherwise the banner waits until the cache reports the same address, which works only
 * after Init. CanShowBanner changes nothing: it compares the drawn entry's limits with counters
 * that the On... methods raise.
 */
#include "crosspromo/CrossPromoModel.h"

#include "crosspromo/CrossPromoCacheController.h"
#include "crosspromo/CrossPromoRepository.h"
#include "platform/core/IRandom.h"
#include "platform/core/Log.h"
#include "util/ILevelProgress.h"

#include <cstdio>

namespace CrossPromo {
namespace {

// Fills the first {0}, {1} and {2} of a log format with the package, the required and the current
// value; a placeholder that is absent is skipped.
std::string Line(const char* format, const std::string& package, int required, int current) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", required);
    std::string line = format;
    auto put = [&line](const std::string& key, const std::string& value) {
        const auto at = line.find(key);
        if (at != std::string::npos) line.replace(at, key.size(), value);
    };
    put("{0}", package);
    put("{1}", text);
    put("{2}", std::to_string(current));
    return line;
}

} // namespace

CrossPromoModel::CrossPromoModel(CrossPromoRepository& repository, CrossPromoCacheController& cache,
                                 const Util::IGameStatsProvider& stats, Platform::IRandom& random)
    : _crossPromoRepository(repository), crossPromoCacheController(cache), _gameStatsProvider(stats),
      _random(random), _self(std::make_shared<CrossPromoModel*>(this)) {}

// Clearing the shared pointer tells a pending fetch callback that the model is gone. The cache
// handler captures `this`, so it must be unsubscribed here, while the cache still exists.
CrossPromoModel::~CrossPromoModel() {
    *_self = nullptr;
    if (_cacheUpdated) crossPromoCacheController.OnCacheUpdated.Unsubscribe(_cacheUpdated);
}

void CrossPromoModel::Init() {
    // A non-zero subscription means Init has already run, so a second call does not add a second
    // handler.
    if (_cacheUpdated) return;
    _cacheUpdated = crossPromoCacheController.OnCacheUpdated.Subscribe([this](const std::string& url) {
        if (_currentBannerData && _currentBannerData->BannerUrl == url) UpdateCurrentBanner();
    });
}

void CrossPromoModel::FetchCrossPromo(const std::string& crosspromoId) {
    // The repository may answer after this model is destroyed, so the callback holds only a weak
    // reference to the token and drops the banners if it has expired or been cleared.
    std::weak_ptr<CrossPromoModel*> self = _self;
    _crossPromoRepository.GetCrossPromo(crosspromoId, [self](std::vector<CrossPromoData> banners) {
        const auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->_crossPromoBanners = std::move(banners);
        (*alive)->NextBanner();
    });
}

void CrossPromoModel::NextBanner() {
    if (!HasBanners()) {
        OnNoCrossPromo.Raise();
        return;
    }
    _currentBannerData = GetNextBannerData();
    UpdateCurrentBanner();
}

// Leaves out entries with the current package, so a new draw moves to another game. If nothing can
// be drawn, for instance because the list holds just the current game, the current entry is
// returned again. The result is a copy, so it survives a later fetch that replaces the list.
std::optional<CrossPromoData> CrossPromoModel::GetNextBannerData() {
    std::vector<const CrossPromoData*> candidates;
    for (const CrossPromoData& data : _crossPromoBanners)
        if (!_currentBannerData || data.PackageName != _currentBannerData->PackageName) candidates.push_back(&data);
    const CrossPromoData* drawn = GetWeightedBanner(candidates, _random);
    if (!drawn) {
        if (_currentBannerData)
            Platform::Log::Dev("CrossPromo: no other banner to draw; keeping [" + _currentBannerData->PackageName +
                               "]");
        return _currentBannerData;
    }
    Platform::Log::Dev("CrossPromo: drew banner [" + drawn->PackageName + "] (weight " +
                       std::to_string(drawn->Weight) + " of " + std::to_string(candidates.size()) +
                       " candidates)");
    return *drawn;
}

// Walks the list adding up weights until the sum reaches a random point between 0 and the total.
// With weights 1 and 3 the total is 4: a point of 2.5 passes the first entry (sum 1) and stops at
// the second (sum 4). The pointer returned is one of those in `list`.
const CrossPromoData* CrossPromoModel::GetWeightedBanner(const std::vector<const CrossPromoData*>& list,
                                                         Platform::IRandom& random) {
    if (list.empty()) return nullptr;
    float total = 0.0f;
    for (const CrossPromoData* data : list)
        if (data->Weight >= 0.0f) total += data->Weight;
    // The total is summed in the same order as the loop below, so the last positive weight brings
    // `sum` exactly to `total`, and rounding cannot let a point within the range slip past the
    // end.
    const float r = random.Range(0.0f, total);
    float sum = 0.0f;
    for (const CrossPromoData* data : list) {
        if (data->Weight < 0.0f) continue;
        sum += data->Weight;
        // A weight of 0 is drawn only when every weight is 0.
        if (sum >= r && (data->Weight > 0.0f || total == 0.0f)) return data;
    }
    return nullptr; // every weight negative
}

void CrossPromoModel::UpdateCurrentBanner() {
    if (!_currentBannerData) return;
    const auto path = crossPromoCacheController.GetFromCache(_currentBannerData->BannerUrl);
    // No event is raised here; the handler set in Init calls this method again when the video
    // arrives.
    if (!path || path->empty()) {
        Platform::Log::Dev("CrossPromo: the video of [" + _currentBannerData->PackageName +
                           "] is not cached yet; the banner waits for it");
        return;
    }
    const CrossPromoData& data = *_currentBannerData;
    // The values are positional and mostly texts, so a swapped pair could still compile; keep them
    // in the order CrossPromoBanner expects.
    _currentBanner = CrossPromoBanner{data.PackageName, data.CampaignId, data.Ad,       data.Header,
                                      data.Footer,      data.PlayButton, data.StoreUrl, *path};
    OnCrossPromoLoaded.Raise(*_currentBanner);
}

bool CrossPromoModel::CanShowBanner() const {
    if (!_currentBannerData || !_currentBanner) return false;
    const CrossPromoData& data = *_currentBannerData;
    const int level = _gameStatsProvider.LastCompletedLevel();
    if (data.MinLevelNumber > level) {
        Platform::Log::Dev(Line("Crosspromo banner [{0}] min level [required {1}] doesn't reached [current {2}].",
                                data.PackageName, data.MinLevelNumber, level));
        return false;
    }
    // The coming impression is counted in: with a limit of 3, counters 0 to 2 pass and 3 is
    // refused. A limit of 0 refuses from the start. The click check below works the same way.
    if (data.ImpressionLimit < impressionCounter + 1) {
        Platform::Log::Dev(Line("Crosspromo banner [{0}] impression limit [required {1}] exceeded [current {2}].",
                                data.PackageName, data.ImpressionLimit, impressionCounter + 1));
        return false;
    }
    if (data.ClickLimit < clickCounter + 1) {
        Platform::Log::Dev(Line("Crosspromo banner [{0}] click limit [required {1}] exceeded [current {2}].",
                                data.PackageName, data.ClickLimit, clickCounter + 1));
        return false;
    }
    // A repeat below 1 turns this check off, which also keeps zero out of the modulo. With a
    // repeat of 3 the banner passes at counts 0, 3 and 6 and is refused in between.
    if (data.Repeat < 1) return true;
    const int remainder = repeatCounter % data.Repeat;
    if (remainder != 0) {
        Platform::Log::Dev(Line("Crosspromo banner [{0}] [required {1}] exceeded [current {2}].", data.PackageName,
                                data.Repeat, remainder));
        return false;
    }
    return true;
}

} // namespace CrossPromo
