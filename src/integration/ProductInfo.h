#pragma once

#include "platform/services/IPurchasing.h"

#include <functional>
#include <string>
#include <utility>

namespace Integration {

// A product the game sells, as configured on `IAPManager`: its id, its store type and the reaction that
// gives it to the player when it is bought or restored.
class ProductInfo {
public:
    ProductInfo(std::string id, Platform::ProductType type, std::function<void()> reaction = {})
        : _id(std::move(id)), _productType(type), _event(std::move(reaction)) {}

    const std::string& Id() const { return _id; }
    Platform::ProductType ProductType() const { return _productType; }
    void SetReaction(std::function<void()> reaction) { _event = std::move(reaction); }
    void Invoke() const {
        if (_event) _event();
    }

private:
    std::string _id;
    Platform::ProductType _productType;
    std::function<void()> _event;
};

} // namespace Integration
