#pragma once

#include "platform/services/IAdPresenter.h"

#include <functional>
#include <string>

namespace Platform {

// A faults our own ad network can be told to play, for tests and trials.
enum class AdFault {
    None,
    NoFill,    // every load answers "no fill"
    LoadError, // every load fails with an error
    ShowError, // loads fill, every show fails
    Slow,      // loads take SLOW_LOAD_SECONDS
};

// Reads "no-fill", "load-error", "show-error", "slow" or "none"; anything else is nothing.
bool ParseAdFault(std::string_view text, AdFault& fault);
const char* AdFaultName(AdFault fault);

// The answer to one ad request of our own network.
struct AdFill {
    bool filled = false;
    std::string error;           // why not, when not filled ("no fill", a load error, a fault)
    float latencySeconds = 0.0f; // how long the load takes
    std::string creativeId;      // empty: the network picks one
    double revenue = 0.0;        // the impression's publisher revenue
    std::string currency = "USD";
    std::string precision = "estimated";
    AdFault fault = AdFault::None; // a fault the source asks the network to play
};

// Where our own ad network gets its fills: the embedded test network, or the live-ops server.
// `done` runs on the main thread, never inside RequestFill.
class IAdFillSource {
public:
    virtual ~IAdFillSource() = default;
    virtual void RequestFill(AdFormat format, std::function<void(const AdFill&)> done) = 0;
};

} // namespace Platform
