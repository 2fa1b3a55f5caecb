#pragma once

#include "platform/services/IBrowser.h"

#include <string>
#include <vector>

namespace Platform {

// A browser that opens nothing and keeps the addresses it was asked for: headless runs and tests.
class NullBrowser final : public IBrowser {
public:
    bool OpenUrl(std::string_view url) override {
        if (!IsWebAddress(url)) return false;
        _opened.emplace_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace Platform
