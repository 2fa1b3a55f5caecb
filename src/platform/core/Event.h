#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

using Subscription = std::uint64_t;

// Multicast event. Handlers run synchronously in subscription order. Subscribing or unsubscribing
// during a raise is safe: a handler added during a raise is first called on the next raise; a handler
// removed during a raise is not called again, even later in the same raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) { return Add(std::move(handler), false); }
    // Removed after its first call.
    Subscription SubscribeOnce(Handler handler) { return Add(std::move(handler), true); }
    Subscription operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(Subscription id) {
        for (auto& e : _entries)
            if (e.id == id) e.removed = true;
        if (_raising == 0) Compact();
    }
    void Clear() {
        for (auto& e : _entries)
            e.removed = true;
        if (_raising == 0) Compact();
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.removed; }));
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        ++_raising;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (_entries[i].removed) continue;
            if (_entries[i].once) _entries[i].removed = true;
            // Hold a reference: the handler may unsubscribe itself and the vector may grow.
            std::shared_ptr<Handler> h = _entries[i].handler;
            (*h)(args...);
        }
        if (--_raising == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Subscription id;
        std::shared_ptr<Handler> handler;
        bool once;
        bool removed;
    };
    Subscription Add(Handler handler, bool once) {
        Subscription id = ++_nextId;
        _entries.push_back({id, std::make_shared<Handler>(std::move(handler)), once, false});
        return id;
    }
    void Compact() {
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> _entries;
    Subscription _nextId = 0;
    int _raising = 0;
};

} // namespace Platform
