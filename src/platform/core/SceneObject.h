#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class Scene;
class Engine;

// A node of a scene: name, tag, layer, active flag, children in order, a transform and components.
// Objects own their children and components; the scene owns its root objects.
class SceneObject {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Engine& GetEngine() const { return _engine; }
    Scene& GetScene() const { return *_scene; }

    SceneObject* Parent() const { return _parent; }
    std::span<SceneObject* const> Children() const {
        CompactChildren();
        return _childView;
    }
    int ChildCount() const { return static_cast<int>(_childView.size() - _gaps); }
    SceneObject* Child(int index) const { return Children()[static_cast<size_t>(index)]; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* FindChild(std::string_view name) const;

    // Lifetime token for things that must not outlive the object (tweens, callbacks).
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // First match on this object or its descendants, depth-first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* c : Children())
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // All matches on this object and its descendants, depth-first in child order.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (SceneObject* c : Children())
            c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void RebuildChildView();
    // Closes the gaps children left in the lists.
    void CompactChildren() const;
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void AdoptChild(std::unique_ptr<SceneObject> child); // as the last child

    Engine& _engine;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    SceneObject* _parent = nullptr;
    // A child that leaves from inside the lists leaves a gap (empty in both), closed when the children
    // are next read or once the gaps are half the lists: a grid's dominoes going back to their pool
    // first to last cost each its own move instead of a shift of all the others. `_nextGone` is where
    // the next child to leave is looked for first, the place after the last one that left.
    mutable std::vector<std::unique_ptr<SceneObject>> _children;
    mutable std::vector<SceneObject*> _childView;
    mutable std::size_t _gaps = 0;
    std::size_t _nextGone = 0;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

} // namespace Platform
