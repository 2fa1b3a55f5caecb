/*
 * Keeps initializable services in a pending list and tickable ones in a sorted list; a service
 * that is both goes into each. The binding number, counted up by Add, breaks ties between equal
 * orders.
 */
#include "startup/StartOrder.h"

#include <algorithm>

namespace Startup {

namespace {
bool Before(int orderA, int bindingA, int orderB, int bindingB) {
    return orderA != orderB ? orderA < orderB : bindingA < bindingB;
}
} // namespace

void StartOrder::Add(Util::IInitializable* initializable, Util::ITickable* tickable, int order,
                     std::string name) {
    if (!initializable && !tickable) return;
    Entry e{initializable, tickable, order, _binding++, std::move(name)};
    if (tickable) {
        // Finds the place after the entries that sort before this one: with orders 0 and 10
        // present, another 0 goes between them.
        auto pos = std::upper_bound(_ticking.begin(), _ticking.end(), e, [](const Entry& a, const Entry& b) {
            return Before(a.order, a.binding, b.order, b.binding);
        });
        // Inserted as a copy, because `e` may still be moved into the pending list below.
        _ticking.insert(pos, e);
    }
    if (initializable) _pending.push_back(std::move(e));
}

void StartOrder::InitializePending() {
    // Services added by an Initialize wait for the next call, so a group starts as one batch.
    std::vector<Entry> batch;
    batch.swap(_pending);
    std::stable_sort(batch.begin(), batch.end(), [](const Entry& a, const Entry& b) {
        return Before(a.order, a.binding, b.order, b.binding);
    });
    for (auto& e : batch) {
        _initialized.push_back(e.name);
        e.initializable->Initialize();
    }
}

void StartOrder::Tick() {
    for (size_t i = 0; i < _ticking.size(); ++i)
        _ticking[i].tickable->Tick();
}

} // namespace Startup
