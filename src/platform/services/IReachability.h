#pragma once

namespace Platform {

// Whether the device can reach the internet, and how.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual NetworkReachability InternetReachability() const = 0;
    bool IsReachable() const { return InternetReachability() != NetworkReachability::NotReachable; }
};

// An answer set by hand (headless runs, tests).
class FixedReachability final : public IReachability {
public:
    explicit FixedReachability(NetworkReachability r = NetworkReachability::ViaLocalAreaNetwork) : _r(r) {}
    NetworkReachability InternetReachability() const override { return _r; }
    void Set(NetworkReachability r) { _r = r; }

private:
    NetworkReachability _r;
};

} // namespace Platform
