#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

// A multicast event that may be raised on any thread while the main thread subscribes and
// unsubscribes: the outside services' callback threads raise these. Handlers run on the raising
// thread, in subscription order, outside the lock; a handler removed while a raise runs may still be
// called by that raise. Handlers that touch game state post to the MainThreadDispatcher.
template <typename... Args>
class ConcurrentEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long long;

    Id Subscribe(Handler handler) {
        std::lock_guard lock(_mutex);
        const Id id = ++_nextId;
        _entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Unsubscribe(Id id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    size_t Count() const {
        std::lock_guard lock(_mutex);
        return _entries.size();
    }
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers.reserve(_entries.size());
            for (const Entry& e : _entries)
                handlers.push_back(e.handler);
        }
        for (const auto& h : handlers)
            (*h)(args...);
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    Id _nextId = 0;
};

} // namespace Platform
