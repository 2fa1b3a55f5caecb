#pragma once

#include "platform/core/Routine.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Platform {

// The one way for other threads to reach the game: a process-wide queue behind a lock, drained every
// frame on the main thread. A queued action runs once; a queued routine is started on the routine
// runner given to the dispatcher.
class MainThreadDispatcher {
public:
    using RoutineFactory = std::function<Routine()>;
    using RoutineRunner = std::function<void(Routine)>;

    explicit MainThreadDispatcher(RoutineRunner runner = {}) : _runner(std::move(runner)) {}
    void SetRoutineRunner(RoutineRunner runner) { _runner = std::move(runner); }

    // Safe from any thread.
    void Enqueue(std::function<void()> action);
    void Enqueue(RoutineFactory routine);
    // Main thread, every frame: takes the lock, removes and runs every queued entry.
    void Tick();
    size_t PendingCount() const;

private:
    struct Entry {
        std::function<void()> action;
        RoutineFactory routine;
    };
    mutable std::mutex _mutex;
    std::vector<Entry> _queue;
    std::vector<Entry> _running;
    RoutineRunner _runner;
};

} // namespace Platform
