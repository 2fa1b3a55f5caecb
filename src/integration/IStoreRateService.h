#pragma once

namespace Integration {

// The store's rating of the game: whether the player has rated it, and the way to the store's page.
class IStoreRateService {
public:
    // A text boolean, "True" once rated.
    static constexpr const char* RATED_KEY = "rated";

    virtual ~IStoreRateService() = default;
    virtual bool IsRated() const = 0;
    // Marks the game rated (stored) and takes the player to the store's rating.
    virtual void RateApp() = 0;
};

} // namespace Integration
