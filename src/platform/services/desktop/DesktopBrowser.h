#pragma once

#include "platform/services/IBrowser.h"

#include <string>
#include <vector>

namespace Platform {

// The browser on the desktop: every address asked for is written to the developer log; only when the
// player's setting allows it (`--open-links`) is it handed to xdg-open, as one argument of a child
// process (no shell), and never waited for.
class DesktopBrowser final : public IBrowser {
public:
    explicit DesktopBrowser(bool launch) : _launch(launch) {}
    bool OpenUrl(std::string_view url) override;

    // What was opened (or would have been), for tests and the log.
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    bool _launch;
    std::vector<std::string> _opened;
};

} // namespace Platform
