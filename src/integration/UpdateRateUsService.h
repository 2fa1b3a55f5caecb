#pragma once

namespace Platform {
class KeyValueStore;
}

namespace Integration {

// The rating prompt's state for players who had played before the rating change: until they have
// seen it, interstitials wait.
class UpdateRateUsService {
public:
    static constexpr const char* LAST_COMPLETED_LEVEL_AFTER_UPDATE = "LastCompletedLevelAfterUpdate";
    static constexpr const char* UPDATED_RATE_US_SHOWED = "updatedRateUsShowed";

    explicit UpdateRateUsService(Platform::KeyValueStore& store) : _store(store) {}

    // Set once at game start by the game flow; not stored here.
    bool IsRateUsUpdateUser = false;

    int LastCompletedLevelAfterUpdate() const;
    void SetLastCompletedLevelAfterUpdate(int level);
    bool RateUsShowed() const;
    void SetRateUsShowed(bool showed);
    bool CanShowInterstitial() const { return RateUsShowed() || !IsRateUsUpdateUser; }

private:
    Platform::KeyValueStore& _store;
};

} // namespace Integration
