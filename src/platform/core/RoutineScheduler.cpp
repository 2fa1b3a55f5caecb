#include "platform/core/RoutineScheduler.h"

#include <algorithm>

namespace Platform {

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, double now) {
    if (!routine.Valid()) return 0;
    RoutineHandle id = ++_nextId;
    // Entries started while ticking wait in _incoming so the running list is never reallocated.
    auto& list = _ticking > 0 ? _incoming : _entries;
    list.push_back({id, owner, std::move(routine), false});
    // The first step may stop this very routine or start others; look it up again afterwards.
    ++_ticking;
    auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
    Routine running = std::move(it->routine);
    _stepping.push_back(owner);
    bool alive = running.Step(now);
    _stepping.pop_back();
    --_ticking;
    auto& list2 = _ticking > 0 ? _incoming : _entries;
    auto it2 = std::find_if(list2.begin(), list2.end(), [id](const Entry& e) { return e.id == id; });
    if (it2 == list2.end()) {
        // The list was flushed meanwhile; find it in either.
        it2 = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it2 == _entries.end())
            it2 =
                std::find_if(_incoming.begin(), _incoming.end(), [id](const Entry& e) { return e.id == id; });
    }
    if (!alive || it2->stopped) {
        it2->stopped = true;
        if (_ticking == 0) Compact();
        return alive ? 0 : id;
    }
    it2->routine = std::move(running);
    if (_ticking == 0) Compact();
    return id;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.id == handle) e.stopped = true;
    if (_ticking == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.owner == owner) e.stopped = true;
    if (_ticking == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto* list : {&_entries, &_incoming})
        for (const auto& e : *list)
            if (e.id == handle) return !e.stopped;
    return false;
}

void RoutineScheduler::Tick(double now) {
    ++_ticking;
    const size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (_entries[i].stopped) continue;
        // Steal the frame while it runs: a stop from inside only flags the entry.
        Routine running = std::move(_entries[i].routine);
        _stepping.push_back(_entries[i].owner);
        bool alive = running.Step(now);
        _stepping.pop_back();
        if (!alive) _entries[i].stopped = true;
        if (!_entries[i].stopped) _entries[i].routine = std::move(running);
        // else `running` dies here, after its frame has returned control
    }
    --_ticking;
    if (_ticking == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
    if (!_incoming.empty()) {
        for (auto& e : _incoming)
            if (!e.stopped) _entries.push_back(std::move(e));
        _incoming.clear();
    }
}

} // namespace Platform
