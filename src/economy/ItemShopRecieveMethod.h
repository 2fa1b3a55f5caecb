#pragma once

#include <cstdint>

namespace Economy {

// How a planet ball is obtained. Only SubscribeInstagram is told apart: the other two are bought with
// crystals alike.
enum class ItemShopRecieveMethod : std::int32_t { None = 0, BuyByCrystalls = 1, SubscribeInstagram = 2 };

} // namespace Economy
