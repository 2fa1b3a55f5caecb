#pragma once

#include "platform/services/IBrowser.h"

#include <string>
#include <vector>

namespace Platform {

// The desktop's browser: with `launch`, `xdg-open` is started with the page as its one argument (no
// shell sees it); without (headless runs, tests), the page is only logged. Every page asked for is
// kept, in order.
class DesktopBrowser final : public IBrowser {
public:
    explicit DesktopBrowser(bool launch) : _launch(launch) {}
    void OpenUrl(std::string_view url) override;
    const std::vector<std::string>& Opened() const { return _opened; }

    // http:// or https:// with a host, no white space or control characters.
    static bool IsWebPage(std::string_view url);

private:
    bool _launch;
    std::vector<std::string> _opened;
};

} // namespace Platform
