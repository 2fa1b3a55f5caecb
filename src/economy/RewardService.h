#pragma once

#include "economy/RewardBase.h"
#include "util/IInitializable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class IRandom;
class KeyValueStore;
} // namespace Platform

namespace Economy {

class BallReward;
class CrystalService;
class ShoppingService;

// Fills the reward chest: chooses its prizes among the reward records, knows which balls can still be
// won, and counts the boxes ever opened (the first chest holds crystals only, and its second box the
// "Marble" ball).
class RewardService : public Util::IInitializable {
public:
    static constexpr std::string_view PRIZES_OPEN = "PrizesOpen";
    static constexpr std::string_view MARBLE = "Marble";

    // Without any crystals record a plain crystals reward stands in, so a chest is never empty.
    RewardService(std::vector<std::unique_ptr<RewardBase>> rewards, CrystalService& crystals,
                  ShoppingService& shopping, Platform::KeyValueStore& store, Platform::IRandom& random);
    ~RewardService() override;

    void Initialize() override;
    void OpenPrize();
    std::int32_t PrizesOpen() const { return _prizesOpen; }

    RewardBase* RandomReward();
    // A ball reward whose ball is not owned, drawn uniformly; none once every one is owned (and then
    // none until the game starts again).
    BallReward* RandomBall();
    // The first "Marble" reward while the ball is not owned.
    BallReward* MarbleBall();
    // `count` slots of the first crystals reward; with `onlyCrystals` the middle one takes MarbleBall()
    // (none when owned), otherwise one slot drawn at random takes a ball not owned, if any.
    std::vector<RewardBase*> RandomRewards(int count, bool onlyCrystals);
    RewardBase& FirstCrystals() const { return *_firstCrystals; }
    const std::vector<std::unique_ptr<RewardBase>>& Rewards() const { return _rewards; }

    void ResetPrefs();

private:
    std::vector<BallReward*> BallsToWin() const;

    std::vector<std::unique_ptr<RewardBase>> _rewards;
    ShoppingService& _shoppingService;
    Platform::KeyValueStore& _store;
    Platform::IRandom& _random;
    RewardBase* _firstCrystals = nullptr;
    std::int32_t _prizesOpen = 0;
    bool _allOpened = false;
};

} // namespace Economy
