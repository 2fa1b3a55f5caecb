#pragma once

#include "util/IInitializable.h"

#include <string>
#include <vector>

namespace Startup {

// The fixed start order of the services. Adding a service is one line in its group: Add(service, order).
namespace StartOrderOf {
inline constexpr int CAMERA_SERVICE = -55;
inline constexpr int SHOPPING_SERVICE = -50;
inline constexpr int SCHEME_SERVICE = -45;
inline constexpr int LEVEL_SERVICE = -40;
inline constexpr int GAME_FLOW_SERVICE = -30;
inline constexpr int DEFAULT = 0;
inline constexpr int PANELS_CONTROLLER = 10;
} // namespace StartOrderOf

// Calls Initialize once in ascending start order (same order: binding order) and Tick every frame in
// that order. A service may be initializable, tickable or both.
class StartOrder {
public:
    void Add(Util::IInitializable* initializable, Util::ITickable* tickable, int order, std::string name);
    template <typename T>
    void Add(T& service, int order, std::string name) {
        Add(dynamic_cast<Util::IInitializable*>(&service), dynamic_cast<Util::ITickable*>(&service), order,
            std::move(name));
    }
    // Initializes every service added since the last call (a group at a time), in order.
    void InitializePending();
    void Tick();
    // Names in the order Initialize ran (for diagnostics and tests).
    const std::vector<std::string>& InitializedOrder() const { return _initialized; }

private:
    struct Entry {
        Util::IInitializable* initializable;
        Util::ITickable* tickable;
        int order;
        int binding;
        std::string name;
    };
    std::vector<Entry> _pending;
    std::vector<Entry> _ticking; // kept sorted by (order, binding)
    std::vector<std::string> _initialized;
    int _binding = 0;
};

} // namespace Startup
