#pragma once

#include <string_view>

namespace Platform {

// The device's web browser: opens a page outside the game.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // Only http and https pages are opened; anything else is refused with a warning.
    virtual void OpenUrl(std::string_view url) = 0;
};

} // namespace Platform
