#pragma once

#include "economy/RewardBase.h"

namespace Economy {

class CrystalService;

// Crystals: the box's amount goes into the wallet (written with the chest's own save, not here).
class CrystalsReward : public RewardBase {
public:
    CrystalsReward(std::string assetName, std::string rewardPrefab, std::string text, CrystalService& service)
        : RewardBase(std::move(assetName), std::move(rewardPrefab), std::move(text)), _service(service) {}

    void ApplyPresent(std::int32_t data) override;

private:
    CrystalService& _service;
};

} // namespace Economy
