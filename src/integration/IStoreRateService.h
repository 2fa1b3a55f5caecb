#pragma once

namespace Integration {

// The store's rating of the game: whether the player has rated it, and the way to the store's page.
class IStoreRateService {
public:
    virtual ~IStoreRateService() = default;
    virtual bool IsRated() const = 0;
    // Marks the game rated (stored) and opens the store's rating page.
    virtual void RateApp() = 0;
};

} // namespace Integration
