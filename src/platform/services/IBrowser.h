#pragma once

#include <string_view>

namespace Platform {

// The system's web browser: opens a page outside the game.
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False when the address is refused or the browser cannot be started. Only http and https
    // addresses are opened.
    virtual bool OpenUrl(std::string_view url) = 0;

    // An address this interface opens: http:// or https:// followed by a host, no white space or
    // control characters.
    static bool IsWebAddress(std::string_view url);
};

} // namespace Platform
