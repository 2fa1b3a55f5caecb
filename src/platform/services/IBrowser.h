#pragma once

#include <string_view>

namespace Platform {

// Opens an address in the system's browser or store. Only http and https addresses are opened; any
// other is refused (false, with a warning).
class IBrowser {
public:
    virtual ~IBrowser() = default;
    virtual bool OpenUrl(std::string_view url) = 0;

    // An http:// or https:// address with a host and no white space or control characters.
    static bool IsWebAddress(std::string_view url);
};

} // namespace Platform
