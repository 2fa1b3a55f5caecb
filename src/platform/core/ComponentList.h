#pragma once

#include "platform/core/Assert.h"

#include <cstddef>
#include <vector>

namespace Platform {

// Components in creation order, each holding its own place in the list (its int member `Slot`, -1
// while it is in no list). A removed one leaves an empty place until Compact, so a pass may remove
// components as it goes; Compact never runs during a pass.
template <typename T, int T::*Slot>
class ComponentList {
public:
    void Reserve(std::size_t n) { _items.reserve(n); }
    void Add(T& c) {
        KREVOLT_ASSERT(c.*Slot == -1, "a component is added to a list it is already in");
        c.*Slot = static_cast<int>(_items.size());
        _items.push_back(&c);
    }
    void Remove(T& c) {
        const int i = c.*Slot;
        if (i < 0) return; // not in the list (a pass took it out already)
        KREVOLT_ASSERT(Contains(c), "a component's place in the list holds another");
        if (i < static_cast<int>(_items.size()) && _items[static_cast<std::size_t>(i)] == &c) {
            _items[static_cast<std::size_t>(i)] = nullptr;
            _holes = true;
        }
        c.*Slot = -1;
    }
    bool Contains(const T& c) const {
        const int i = c.*Slot;
        return i >= 0 && i < static_cast<int>(_items.size()) && _items[static_cast<std::size_t>(i)] == &c;
    }
    // Closes the empty places, keeping the order.
    void Compact() {
        KREVOLT_ASSERT(_walking == 0, "a list is compacted while a pass walks it");
        if (!_holes) return;
        std::erase(_items, nullptr);
        for (std::size_t i = 0; i < _items.size(); ++i)
            _items[i]->*Slot = static_cast<int>(i);
        _holes = false;
    }
    // Every component in the list as the pass begins; those added during it wait for the next.
    template <typename F>
    void ForEach(F&& f) {
        Walk walk(*this);
        const std::size_t n = _items.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* c = _items[i]) f(*c);
    }
    // The components in the list (its empty places left out).
    std::size_t Count() const {
        std::size_t n = 0;
        for (const T* c : _items)
            n += c != nullptr;
        return n;
    }
    // Every component names its own place; empty places only where a removal left one.
    void Validate() const {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            const T* c = _items[i];
            KREVOLT_ASSERT(c != nullptr || _holes, "a list has an empty place it does not know of");
            KREVOLT_ASSERT(c == nullptr || c->*Slot == static_cast<int>(i),
                           "a component in a list names another place");
        }
    }

private:
    struct Walk {
        explicit Walk(ComponentList& l) : list(l) { ++list._walking; }
        ~Walk() { --list._walking; }
        ComponentList& list;
    };

    std::vector<T*> _items;
    bool _holes = false;
    int _walking = 0;
};

} // namespace Platform
