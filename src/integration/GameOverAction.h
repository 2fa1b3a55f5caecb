#pragma once

#include <string_view>

namespace Integration {

// What the player did on the loss screen (or with the restart button), for analytics.
enum class GameOverAction { WatchAdd = 0, Restart = 1, CoinsCont = 2, Skip = 3 };

constexpr std::string_view GameOverActionName(GameOverAction action) {
    switch (action) {
    case GameOverAction::WatchAdd:
        return "WatchAdd";
    case GameOverAction::Restart:
        return "Restart";
    case GameOverAction::CoinsCont:
        return "CoinsCont";
    case GameOverAction::Skip:
        return "Skip";
    }
    return "";
}

} // namespace Integration
