/*
 * Collects callbacks under a lock and runs them in the order they were queued. The tick swaps the
 * filled queue for an empty second vector and runs the entries with the lock released, so an entry
 * may itself enqueue without a deadlock.
 */
#include "platform/core/MainThreadDispatcher.h"

#include "platform/core/Log.h"

namespace Platform {

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back({std::move(action), {}});
}

void MainThreadDispatcher::Enqueue(RoutineFactory routine) {
    if (!routine) return;
    std::lock_guard lock(_mutex);
    _queue.push_back({{}, std::move(routine)});
}

void MainThreadDispatcher::Tick() {
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty()) return;
        // Relies on _running being empty, which the clear at the end of the last tick provides.
        _running.swap(_queue);
    }
    // Entries queued by these entries run on the next frame.
    for (auto& e : _running) {
        if (e.action) {
            e.action();
        } else if (e.routine) {
            if (_runner)
                _runner(e.routine());
            else
                Log::Warning("main-thread queue: a routine was queued but no routine runner is set");
        }
    }
    _running.clear();
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

} // namespace Platform
