#pragma once

namespace Platform {
class KeyValueStore;
}

namespace Integration {

// For players who updated the game: whether their rating prompt has been shown ("updatedRateUsShowed",
// 1 once shown) and the levels they completed since the update ("LastCompletedLevelAfterUpdate").
// Only what the rating prompt reads; advertisements wait on it too once they are in the game.
class UpdateRateUsService {
public:
    static constexpr const char* RATE_US_SHOWED = "updatedRateUsShowed";
    static constexpr const char* LAST_COMPLETED_LEVEL_AFTER_UPDATE = "LastCompletedLevelAfterUpdate";

    explicit UpdateRateUsService(Platform::KeyValueStore& store) : _store(store) {}

    bool RateUsShowed() const;
    void SetRateUsShowed(bool shown);
    int LastCompletedLevelAfterUpdate() const;

private:
    Platform::KeyValueStore& _store;
};

} // namespace Integration
