#pragma once

#include <string_view>

namespace Integration {

// What the player did in the shop, for analytics.
enum class ShopAction { BuyBall = 0, ChangeBall = 1, PageSwapped = 2 };

constexpr std::string_view ShopActionName(ShopAction action) {
    switch (action) {
    case ShopAction::BuyBall:
        return "BuyBall";
    case ShopAction::ChangeBall:
        return "ChangeBall";
    case ShopAction::PageSwapped:
        return "PageSwapped";
    }
    return "";
}

} // namespace Integration
