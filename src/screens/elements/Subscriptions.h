#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <vector>

namespace Screens::Elements {

// The event handlers a screen holds while it is open, dropped together when it closes (or goes).
// The events must outlive the handlers; the services that raise them outlive every screen.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <typename... Args, typename F>
    void Add(Platform::Event<Args...>& event, F&& handler) {
        const Platform::Subscription id = event.Subscribe(std::forward<F>(handler));
        _drop.push_back([&event, id] { event.Unsubscribe(id); });
    }
    void Clear() {
        for (auto& drop : _drop)
            drop();
        _drop.clear();
    }
    bool Empty() const { return _drop.empty(); }

private:
    std::vector<std::function<void()>> _drop;
};

} // namespace Screens::Elements
