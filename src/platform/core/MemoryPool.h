#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

#include <algorithm>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// A pool of components of kind T, each on its own object, parked inactive under a named scene object.
// It starts with `initialSize` objects when first used and grows on demand, with no maximum.
// Spawn calls T::OnSpawned(args..., pool) on an active object; Despawn calls T::OnDespawned() and parks it.
// A T with an OnSpawning(args...) gets it first, while still inactive: it can take its place then, so
// what enters the world on activation (a collider's body) enters where the item stands, not where it
// was parked.
// An item is either out (spawned, counted by ActiveCount) or parked (free, inactive, under the group);
// despawning a parked item or one of another pool is a mistake of the caller, and so is destroying
// the group (or a parked item) while the pool is in use.
template <typename T>
class MemoryPool {
public:
    using Factory = std::function<T&(SceneObject& parkingGroup)>;

    MemoryPool(Engine& engine, std::string groupName, int initialSize, Factory factory)
        : _engine(engine), _groupName(std::move(groupName)), _initialSize(initialSize),
          _factory(std::move(factory)) {}
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    template <typename... Args>
    T& Spawn(Args&&... args) {
        T& item = TakeFree();
        if constexpr (requires { item.OnSpawning(args...); }) item.OnSpawning(args...);
        item.Object().SetActive(true);
        item.OnSpawned(std::forward<Args>(args)..., *this);
        return item;
    }
    // The same, but placed under `parent` before it is switched on: under a hidden parent it stays
    // hidden, and its components (a rigid body, say) do not enter the world and leave it again.
    template <typename... Args>
    T& SpawnUnder(SceneObject& parent, Args&&... args) {
        T& item = TakeFree();
        item.Object().SetParent(&parent, true);
        if constexpr (requires { item.OnSpawning(args...); }) item.OnSpawning(args...);
        item.Object().SetActive(true);
        item.OnSpawned(std::forward<Args>(args)..., *this);
        return item;
    }

    void Despawn(T& item) {
        if (_group == nullptr) return;
        KREVOLT_ASSERT(!_groupLife.expired(), "a pool is used after its group was destroyed");
        KREVOLT_ASSERT(_active > 0, "a pool with nothing out takes an item back");
        KREVOLT_ASSERT(std::find(_free.begin(), _free.end(), &item) == _free.end(),
                       "an item is despawned twice");
        KREVOLT_ASSERT(!item.Object().IsDestroyed(), "a destroyed item is despawned");
        item.OnDespawned();
        item.Object().SetActive(false);
        item.Object().SetParent(_group, false);
        _free.push_back(&item);
        --_active;
    }

    int ActiveCount() const { return _active; }
    int FreeCount() const { return static_cast<int>(_free.size()); }
    int TotalCount() const { return _active + FreeCount(); }
    SceneObject* Group() const { return _group; }
    // Builds the group and the initial objects now (while loading, not during play).
    void Prewarm() { EnsureGroup(); }

    // Every parked item is inactive, live and under the group, and parked once; nothing is out
    // less than never. Costs a walk of the free list; for tests and debug checks.
    void Validate() const {
        if constexpr (!ASSERTS_ENABLED) return;
        KREVOLT_ASSERT(_active >= 0, "a pool has fewer than no items out");
        if (_group == nullptr) return KREVOLT_ASSERT(_free.empty() && _active == 0, "items without a group");
        KREVOLT_ASSERT(!_groupLife.expired(), "a pool's group was destroyed while the pool lives");
        std::vector<const T*> sorted(_free.begin(), _free.end());
        std::sort(sorted.begin(), sorted.end());
        KREVOLT_ASSERT(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(),
                       "an item is parked twice");
        for (const T* item : _free) {
            KREVOLT_ASSERT(!item->Object().IsDestroyed(), "a parked item was destroyed");
            KREVOLT_ASSERT(!item->Object().ActiveSelf(), "a parked item is active");
            KREVOLT_ASSERT(item->Object().Parent() == _group, "a parked item is not under the group");
        }
    }

private:
    T& TakeFree() {
        EnsureGroup();
        KREVOLT_ASSERT(!_groupLife.expired(), "a pool is used after its group was destroyed");
        if (_free.empty()) Grow(1);
        T* item = _free.back();
        _free.pop_back();
        KREVOLT_ASSERT(!item->Object().IsDestroyed() && !item->Object().ActiveSelf(),
                       "a parked item was destroyed or switched on while parked");
        ++_active;
        return *item;
    }
    void EnsureGroup() {
        if (_group) return;
        _group = &_engine.CreateObject(_groupName);
        _groupLife = _group->Lifetime();
        _free.reserve(static_cast<size_t>(_initialSize));
        Grow(_initialSize);
    }
    void Grow(int count) {
        for (int i = 0; i < count; ++i) {
            T& item = _factory(*_group);
            item.Object().SetActive(false);
            _free.push_back(&item);
        }
    }

    Engine& _engine;
    std::string _groupName;
    int _initialSize;
    Factory _factory;
    SceneObject* _group = nullptr;
    std::weak_ptr<const void> _groupLife; // expires with the group
    std::vector<T*> _free;
    int _active = 0;
};

} // namespace Platform
