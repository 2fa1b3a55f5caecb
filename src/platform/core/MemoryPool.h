#pragma once

#include "platform/core/Engine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// A pool of components of kind T, each on its own object, parked inactive under a named scene object.
// It starts with `initialSize` objects when first used and grows on demand, with no maximum.
// Spawn calls T::OnSpawned(args..., pool) on an active object; Despawn calls T::OnDespawned() and parks it.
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
        EnsureGroup();
        if (_free.empty()) Grow(1);
        T* item = _free.back();
        _free.pop_back();
        ++_active;
        item->Object().SetActive(true);
        item->OnSpawned(std::forward<Args>(args)..., *this);
        return *item;
    }

    // The same, but placed under `parent` before it is switched on: under a hidden parent it stays
    // hidden, and its components (a rigid body, say) do not enter the world and leave it again.
    template <typename... Args>
    T& SpawnUnder(SceneObject& parent, Args&&... args) {
        EnsureGroup();
        if (_free.empty()) Grow(1);
        T* item = _free.back();
        _free.pop_back();
        ++_active;
        item->Object().SetParent(&parent, true);
        item->Object().SetActive(true);
        item->OnSpawned(std::forward<Args>(args)..., *this);
        return *item;
    }

    void Despawn(T& item) {
        if (_group == nullptr) return;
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

private:
    void EnsureGroup() {
        if (_group) return;
        _group = &_engine.CreateObject(_groupName);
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
    std::vector<T*> _free;
    int _active = 0;
};

} // namespace Platform
