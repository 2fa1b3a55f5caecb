#pragma once

#include "platform/core/Routine.h"

#include <vector>

namespace Platform {

class Component;

// Runs every timed routine once per frame, in start order. A routine belongs to a component and
// ends with it.
class RoutineScheduler {
public:
    // Runs the routine up to its first wait at once, as a call would.
    RoutineHandle Start(Component* owner, Routine routine, double now);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Tick(double now);
    size_t Count() const { return _entries.size(); }
    // The owners of the routines being stepped right now, innermost last (a step may start another).
    const std::vector<const Component*>& Stepping() const { return _stepping; }

private:
    struct Entry {
        RoutineHandle id;
        const Component* owner;
        Routine routine;
        bool stopped;
    };
    void Compact();

    std::vector<Entry> _entries;
    std::vector<Entry> _incoming;
    std::vector<const Component*> _stepping;
    RoutineHandle _nextId = 0;
    int _ticking = 0;
};

} // namespace Platform
