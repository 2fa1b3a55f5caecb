#pragma once

#include "crosspromo/ICrossPromoFeatureSelector.h"
#include "platform/core/Event.h"

#include <vector>

namespace Remote {
class GameRemoteConfig;
}

namespace CrossPromo {

// The feature selector driven by the remote configuration: keys are "<prefix>_<name>_android" for
// players without a feature variant and "<prefix>_<name>_android_<variant>" for those whose
// "CrossPromoFeature" is <variant>.
//
// Initialize answers at the record's first update from the server, or after WAIT_SECONDS with the
// values the record already holds (from an earlier run, or its own): a player without a network still
// gets the banners of the cached document.
class RemoteConfigCrossPromoFeatureSelector final : public ICrossPromoFeatureSelector {
public:
    static constexpr double WAIT_SECONDS = 3.0;
    static constexpr const char* BASE_POSTFIX = "android";

    RemoteConfigCrossPromoFeatureSelector(Remote::GameRemoteConfig& config, std::string featurePrefix);
    ~RemoteConfigCrossPromoFeatureSelector() override;
    RemoteConfigCrossPromoFeatureSelector(const RemoteConfigCrossPromoFeatureSelector&) = delete;
    RemoteConfigCrossPromoFeatureSelector& operator=(const RemoteConfigCrossPromoFeatureSelector&) = delete;

    void Initialize(std::function<void(bool)> done) override;
    bool IsCrossPromo(std::string_view featureKey) const override;
    std::string CrossPromoName(std::string_view featureKey) const override;
    const std::string& FeaturePostfix() const override { return _postfix; }

    // Every frame: the wait for the server's values.
    void Tick(double deltaSeconds);

    // The name between "<prefix>_" and "_<postfix>" (the key itself when it is the prefix); the empty
    // text for a key too short to hold both.
    static std::string NameBetween(std::string_view key, std::string_view prefix, std::string_view postfix);

private:
    void WorkOutPostfix();
    void Answer();

    Remote::GameRemoteConfig& _config;
    std::string _prefix;
    std::string _postfix;
    Platform::Subscription _updated = 0;
    std::vector<std::function<void(bool)>> _waiting;
    double _waited = 0.0;
    bool _ready = false;
};

} // namespace CrossPromo
