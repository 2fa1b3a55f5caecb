/*
 * Keeps the object tree consistent while nodes are reparented, reordered and switched on or off.
 * Each parent holds its children twice, as owning pointers and as a raw view with matching
 * indices, so both lists must change together. SetParent moves ownership from the old list to the
 * new one and then refreshes the transform and the active state. A departing child may leave null
 * gaps in both lists until CompactChildren runs, so code that walks them compacts first or
 * tolerates nulls.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Platform {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : _engine(engine), _scene(&scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer and the ownership are in place before the engine hears of the component.
    c._object = this;
    _components.push_back(std::move(component));
    _engine.Register(c);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root counts as having an active parent. Under an inactive parent only the own flag
    // changes, and RefreshActive stops without notifying.
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // An unchanged result ends the walk here, since the descendants depend on this object only
    // through this value.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Components of this object first, then the children, as a depth-first walk.
    for (size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_destroyed) _engine.NotifyActivation(*_components[i]);
    // Gaps are closed once, before the loop. A child leaving during the walk can open a new one,
    // hence the null test, and indexing survives a list that grows or shrinks.
    CompactChildren();
    for (size_t i = 0; i < _childView.size(); ++i)
        if (SceneObject* child = _childView[i]) child->RefreshActive(now);
}

void SceneObject::RebuildChildView() {
    CompactChildren();
    _childView.clear();
    for (auto& c : _children)
        _childView.push_back(c.get());
}

void SceneObject::CompactChildren() const {
    if (_gaps == 0) return;
    std::erase(_children, nullptr);
    std::erase(_childView, nullptr);
    _gaps = 0;
}

int SceneObject::SiblingIndex() const {
    const std::span<SceneObject* const> siblings =
        _parent ? _parent->Children() : std::span<SceneObject* const>(_scene->_rootView);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneObject::SetAsLastSibling() {
    if (_parent) _parent->CompactChildren();
    auto& owners = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(owners.begin(), owners.end(), [this](auto& p) { return p.get() == this; });
    if (it == owners.end()) return;
    // Taken out before the erase, which would otherwise destroy the object this method is running
    // on.
    std::unique_ptr<SceneObject> self = std::move(*it);
    owners.erase(it);
    owners.push_back(std::move(self));
    if (_parent)
        _parent->RebuildChildView();
    else
        _scene->RebuildRootView();
}

// Gives up ownership but leaves the child's own parent pointer for the caller to update.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    if (!child) return nullptr;
    // Only a hint: it can be stale after a compaction, so the entry is compared before use. When
    // children leave first to last, it spares the search.
    std::size_t at = _nextGone;
    if (at >= _childView.size() || _childView[at] != child) {
        // From the back: a pool takes back the child it parked last.
        auto it = std::find(_childView.rbegin(), _childView.rend(), child);
        if (it == _childView.rend()) return nullptr;
        // A reverse iterator's base is one past its element: for a child at index 2 the base is at
        // 3, and 3 - 1 gives 2.
        at = static_cast<std::size_t>(std::distance(_childView.begin(), it.base()) - 1);
    }
    std::unique_ptr<SceneObject> owned = std::move(_children[at]);
    if (at + 1 == _childView.size()) {
        _children.pop_back();
        _childView.pop_back();
    } else {
        _childView[at] = nullptr;
        ++_gaps;
        // With four children, the first departure leaves one gap (2 < 4) and the second reaches
        // the limit (4 >= 4), so both lists shrink to two.
        if (2 * _gaps >= _childView.size()) CompactChildren();
    }
    _nextGone = _gaps > 0 ? at + 1 : 0;
    return owned;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    _childView.push_back(child.get());
    _children.push_back(std::move(child));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (SceneObject* p = parent; p; p = p->_parent)
        if (p == this) return; // would make a cycle
    // The world pose must be read before the move, while the old parent still defines it.
    Vector3 worldPos = _transform.Position();
    Quaternion worldRot = _transform.Rotation();
    Vector3 lossy = _transform.LossyScale();

    _engine._structureChanged = true;
    std::unique_ptr<SceneObject> self;
    if (_parent) {
        self = _parent->DetachChild(this);
    } else {
        auto& roots = _scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& p) { return p.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
        _scene->RebuildRootView();
    }
    _parent = parent;
    if (parent) {
        SetSceneRecursive(parent->_scene);
        parent->AdoptChild(std::move(self));
    } else {
        // Without a new parent the object becomes the last root of the scene it is already in.
        _scene->_roots.push_back(std::move(self));
        _scene->RebuildRootView();
    }
    // The cached world values still describe the old parent. Without this, a move that keeps the
    // local pose would go on reporting the old world pose.
    _transform.MarkDirty();
    if (worldPositionStays) {
        _transform.SetPositionAndRotation(worldPos, worldRot);
        if (parent) {
            Vector3 ps = parent->GetTransform().LossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            // A world scale of 6 under a parent scale of 2 becomes a local 3; a parent scale of 0
            // on an axis leaves the 6 undivided.
            _transform.SetLocalScale({div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)});
        } else {
            _transform.SetLocalScale(lossy);
        }
    }
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (SceneObject* c : Children())
        c->SetSceneRecursive(scene);
}

// Looks at direct children only and returns the first match in sibling order, or null.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : Children())
        if (c->_name == name) return c;
    return nullptr;
}

} // namespace Platform
