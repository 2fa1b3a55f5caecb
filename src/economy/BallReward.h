#pragma once

#include "economy/RewardBase.h"

namespace Economy {

class BallItem;
class ShoppingService;

// A ball of the collection: given and selected; the box's amount is ignored.
class BallReward : public RewardBase {
public:
    BallReward(std::string assetName, std::string rewardPrefab, std::string text, std::string ballName,
               ShoppingService& shoppingService)
        : RewardBase(std::move(assetName), std::move(rewardPrefab), std::move(text)),
          _ballName(std::move(ballName)), _shoppingService(shoppingService) {}

    void ApplyPresent(std::int32_t data) override;
    const BallReward* AsBall() const override { return this; }

    const std::string& BallName() const { return _ballName; }
    // The collection's record of the ball; null when the collection has none of that name.
    const Economy::BallItem* BallItem() const;
    bool IsOwned() const;

private:
    std::string _ballName;
    ShoppingService& _shoppingService;
};

} // namespace Economy
