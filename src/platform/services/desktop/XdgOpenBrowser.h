#pragma once

#include "platform/services/IBrowser.h"

#include <string>

namespace Platform {

// The desktop's browser through xdg-open (Debian's xdg-utils). The address is handed over as one
// argument of its own, the program started directly (no shell reads it); the child is left to run and
// is reaped in the background.
class XdgOpenBrowser final : public IBrowser {
public:
    explicit XdgOpenBrowser(std::string program = "xdg-open") : _program(std::move(program)) {}
    bool OpenUrl(std::string_view url) override;

private:
    std::string _program;
};

} // namespace Platform
