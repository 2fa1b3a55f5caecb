#pragma once

#include <cstddef>
#include <vector>

namespace Platform {

// Components in creation order, each holding its own place in the list (its int member `Slot`). A
// removed one leaves an empty place until Compact, so a pass may remove components as it goes.
template <typename T, int T::*Slot>
class ComponentList {
public:
    void Reserve(std::size_t n) { _items.reserve(n); }
    void Add(T& c) {
        c.*Slot = static_cast<int>(_items.size());
        _items.push_back(&c);
    }
    void Remove(T& c) {
        const int i = c.*Slot;
        if (i >= 0 && i < static_cast<int>(_items.size()) && _items[static_cast<std::size_t>(i)] == &c) {
            _items[static_cast<std::size_t>(i)] = nullptr;
            _holes = true;
        }
        c.*Slot = -1;
    }
    // Closes the empty places, keeping the order.
    void Compact() {
        if (!_holes) return;
        std::erase(_items, nullptr);
        for (std::size_t i = 0; i < _items.size(); ++i)
            _items[i]->*Slot = static_cast<int>(i);
        _holes = false;
    }
    // Every component in the list as the pass begins; those added during it wait for the next.
    template <typename F>
    void ForEach(F&& f) {
        const std::size_t n = _items.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* c = _items[i]) f(*c);
    }

private:
    std::vector<T*> _items;
    bool _holes = false;
};

} // namespace Platform
