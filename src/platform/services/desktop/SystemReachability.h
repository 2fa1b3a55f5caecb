#pragma once

#include "platform/services/IReachability.h"

#include <filesystem>

namespace Platform {

// The desktop's answer: reachable over the local network while any network interface other than the
// loopback is up (read from /sys/class/net).
class SystemReachability final : public IReachability {
public:
    explicit SystemReachability(std::filesystem::path interfaces = "/sys/class/net")
        : _interfaces(std::move(interfaces)) {}
    NetworkReachability InternetReachability() const override;

private:
    std::filesystem::path _interfaces;
};

} // namespace Platform
