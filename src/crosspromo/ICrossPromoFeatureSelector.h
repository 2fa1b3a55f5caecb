#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace CrossPromo {

// Which features of the configuration document this player gets, and the placement each one fills.
class ICrossPromoFeatureSelector {
public:
    virtual ~ICrossPromoFeatureSelector() = default;
    // Answers once the selector can tell (true) or never will (false).
    virtual void Initialize(std::function<void(bool)> done) = 0;
    virtual bool IsCrossPromo(std::string_view featureKey) const = 0;
    virtual std::string CrossPromoName(std::string_view featureKey) const = 0;
    virtual const std::string& FeaturePostfix() const = 0;
};

} // namespace CrossPromo
