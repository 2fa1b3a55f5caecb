#pragma once

#include <cstdint>
#include <string>

namespace Economy::Presents {

// What one gift gave the player: some crystals, a ball, or nothing (a ball already owned, a name
// without a record).
struct PresentGift {
    std::int32_t crystals = 0;
    std::string ball;

    bool Empty() const { return crystals <= 0 && ball.empty(); }
    // "crystals:N", "ball:NAME" or "none", as the autoplay writes it.
    std::string ToString() const {
        if (!ball.empty()) return "ball:" + ball;
        if (crystals > 0) return "crystals:" + std::to_string(crystals);
        return "none";
    }
};

} // namespace Economy::Presents
