#pragma once

#include "remote/RemoteConfigAsset.h"

#include <string>

namespace Remote {

// The game's remote configuration: the pauses between advertisements, the player's A/B group and the
// cross-promotion feature. The values before any fetch are the record's.
class GameRemoteConfig : public RemoteConfigAsset {
public:
    float InterCooldown() const { return _interCooldown; }
    float RewardedCooldown() const { return _rewardedCooldown; }
    const std::string& ABGroupName() const { return _abGroupName; }
    const std::string& CrossPromoFeature() const { return _crossPromoFeature; }

protected:
    std::vector<RemoteField> RemoteFields() override {
        return {{"inter_cooldown", &_interCooldown},
                {"rewarded_cooldown", &_rewardedCooldown},
                {"ab_group_name", &_abGroupName},
                {"CrossPromoFeature", &_crossPromoFeature}};
    }

private:
    float _interCooldown = 30.0f;
    float _rewardedCooldown = 45.0f;
    std::string _abGroupName = "control";
    std::string _crossPromoFeature;
};

} // namespace Remote
