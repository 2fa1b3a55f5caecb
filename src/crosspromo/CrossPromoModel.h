#pragma once

#include "crosspromo/CrossPromoData.h"
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class IRandom;
}
namespace Util {
class IGameStatsProvider;
}

namespace CrossPromo {

class CrossPromoCacheController;
class CrossPromoRepository;

// One view's banner: which promoted game it shows (drawn by weight, never the one just clicked when
// there is another) and whether it may show now (the player's level, the impressions and clicks of
// this run on this screen, the screen's openings). The counters live in memory only.
class CrossPromoModel {
public:
    CrossPromoModel(CrossPromoRepository& repository, CrossPromoCacheController& cache,
                    const Util::IGameStatsProvider& stats, Platform::IRandom& random);
    ~CrossPromoModel();
    CrossPromoModel(const CrossPromoModel&) = delete;
    CrossPromoModel& operator=(const CrossPromoModel&) = delete;

    // Follows the cache: a video that arrives for the current banner loads it.
    void Init();
    void FetchCrossPromo(const std::string& crosspromoId);
    void NextBanner();
    bool HasBanners() const { return !_crossPromoBanners.empty(); }
    bool CanShowBanner() const;
    const std::optional<CrossPromoBanner>& CurrentBanner() const { return _currentBanner; }
    const std::optional<CrossPromoData>& CurrentData() const { return _currentBannerData; }
    const std::vector<CrossPromoData>& Banners() const { return _crossPromoBanners; }

    void OnBannerRequested() { ++repeatCounter; }
    void OnBannedClicked() { ++clickCounter; }
    void OnBannedImpression() { ++impressionCounter; }

    // The entry drawn from `list` by weight (negative weights never), or nothing.
    static const CrossPromoData* GetWeightedBanner(const std::vector<const CrossPromoData*>& list,
                                                   Platform::IRandom& random);

    Platform::Event<const CrossPromoBanner&> OnCrossPromoLoaded;
    Platform::Event<> OnNoCrossPromo;

    int impressionCounter = 0;
    int clickCounter = 0;
    int repeatCounter = 0;
    bool hasShown = false;

private:
    std::optional<CrossPromoData> GetNextBannerData();
    void UpdateCurrentBanner();

    CrossPromoRepository& _crossPromoRepository;
    CrossPromoCacheController& crossPromoCacheController;
    const Util::IGameStatsProvider& _gameStatsProvider;
    Platform::IRandom& _random;
    std::vector<CrossPromoData> _crossPromoBanners;
    std::optional<CrossPromoData> _currentBannerData;
    std::optional<CrossPromoBanner> _currentBanner;
    Platform::Subscription _cacheUpdated = 0;
    std::shared_ptr<CrossPromoModel*> _self;
};

} // namespace CrossPromo
