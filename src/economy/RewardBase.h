#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Economy {

class BallReward;

// One kind of prize of the reward chest, as authored under assets/records/rewards/: what a box holds
// and how it is given. `RewardPrefab` names what the chest shows inside the box; `Text` is its label.
class RewardBase {
public:
    RewardBase(std::string assetName, std::string rewardPrefab, std::string text)
        : _assetName(std::move(assetName)), _rewardPrefab(std::move(rewardPrefab)), _text(std::move(text)) {}
    virtual ~RewardBase() = default;
    RewardBase(const RewardBase&) = delete;
    RewardBase& operator=(const RewardBase&) = delete;

    // Gives the prize; `data` is the box's crystal amount.
    virtual void ApplyPresent(std::int32_t data) = 0;
    virtual const BallReward* AsBall() const { return nullptr; }
    bool IsCrystals() const { return AsBall() == nullptr; }

    const std::string& AssetName() const { return _assetName; }
    const std::string& RewardPrefab() const { return _rewardPrefab; }
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _assetName;
    std::string _rewardPrefab;
    std::string _text;
};

} // namespace Economy
