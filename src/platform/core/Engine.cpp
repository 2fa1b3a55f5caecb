/*
 * Owns the scenes and drives their components one frame at a time through RunFrame. A component
 * enters through Register, which wakes it at once or, during a template build, when the outermost
 * InstantiationScope ends; NotifyActivation then pairs OnEnable with OnDisable and queues the
 * first Start. Destroying an object is normally put off to the end of the frame, and IsLocked
 * keeps an object from being freed while a hook or routine inside it runs. Unregister takes a
 * leaving component out of the lists and running batches, so that no loop meets a freed pointer.
 */
#include "platform/core/Engine.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/RenderContext.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Platform {

// Members are initialised in the order of their declaration, so `_defaultRandom` and `_random`
// must be declared before `_tweens`, which is built from `*_random`.
Engine::Engine(Settings settings)
    : _settings(settings), _defaultRandom(settings.seed), _random(&_defaultRandom),
      _physics(std::make_unique<PhysicsScene>(*this, settings.physics)),
      _tweens(std::make_unique<TweenManager>(*_random)), _rendering(std::make_unique<RenderContext>()) {
    _time.fixedDeltaTime = settings.fixedDeltaTime;
    _components.Reserve(4096);
    _framed.Reserve(4096);
    _running.reserve(32);
    _batches.reserve(8);
}

// Keeps a batch of Awake or Start calls known to Unregister while it runs.
class Engine::BatchScope {
public:
    // Keeps the address of the caller's vector, so the vector must outlive the scope. The
    // destructor pops the last entry, which is right only while nested scopes end in reverse
    // order.
    BatchScope(Engine& e, std::vector<Component*>& batch) : _engine(e) { _engine._batches.push_back(&batch); }
    ~BatchScope() { _engine._batches.pop_back(); }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    Engine& _engine;
};

Engine::~Engine() {
    // Tear down scenes while the subsystems still exist.
    _frameHooks.clear();
    DestroyAllScenes();
}

void Engine::DestroyAllScenes() {
    for (auto& s : _scenes) {
        // Walks a copy, because DestroyNow rebuilds the scene's root view after each root it
        // removes.
        for (SceneObject* root : std::vector<SceneObject*>(s->RootObjects()))
            DestroyNow(*root);
    }
    _scenes.clear();
    _pendingLoads.clear();
}

Engine::InstantiationScope::~InstantiationScope() {
    if (--_engine._instantiating == 0) {
        // Awake for everything built by the template, then activation.
        std::vector<Component*> pending;
        // Swapped out first: with the count back at 0, components created by these Awakes are
        // woken directly, and a nested scope gathers its own fresh list. Each component gets Awake
        // and, if active, OnEnable before the next one's turn.
        pending.swap(_engine._pendingAwake);
        BatchScope batch(_engine, pending);
        for (Component* c : pending)
            if (c && !c->_destroyed) _engine.Awaken(*c);
    }
}

// ---- scenes

Scene& Engine::CreateScene(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(*this, name));
    Scene& s = *_scenes.back();
    s._loaded = true;
    return s;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

bool Engine::IsSceneLoaded(std::string_view name) const {
    Scene* s = FindScene(name);
    return s && s->IsLoaded();
}

bool Engine::UnloadScene(std::string_view name) {
    const auto it =
        std::find_if(_scenes.begin(), _scenes.end(), [name](auto& s) { return s->Name() == name; });
    if (it == _scenes.end()) return false;
    const std::vector<SceneObject*> roots = (*it)->RootObjects();
    // Every root is checked before any is destroyed, so a refusal leaves the scene whole.
    if (std::any_of(roots.begin(), roots.end(), [this](SceneObject* root) { return IsLocked(*root); })) {
        Log::Warning("scene \"" + std::string(name) + "\" is not unloaded from one of its own hooks");
        return false;
    }
    for (SceneObject* root : roots)
        DestroyNow(*root);
    _scenes.erase(it);
    _structureChanged = true;
    return true;
}

Scene& Engine::DefaultScene() {
    // The default is whichever scene is first in the list; one named "Default" is made only when
    // there is none.
    if (_scenes.empty()) CreateScene("Default");
    return *_scenes.front();
}

void Engine::RegisterSceneBuilder(const std::string& name, std::function<void(Scene&)> builder) {
    // Registering a name again replaces its builder; a scene already built is not touched.
    _sceneBuilders[name] = std::move(builder);
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name,
                                                           bool allowSceneActivation) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    op->allowSceneActivation = allowSceneActivation;
    // A loaded scene gives an operation that is finished from the start. It never joins the
    // pending list, so OnSceneLoaded is not raised for it.
    if (IsSceneLoaded(name)) {
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    op->framesLeft = _sceneLoadFrames;
    _pendingLoads.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    // The list is taken before the loop, so a load requested by a builder or an event handler
    // waits for the next frame instead of changing the list being walked.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& op : loads) {
        // With framesLeft at 2 and activation allowed, the first call leaves 1 and progress 0.5,
        // and the second builds the scene. While activation is held back the count keeps falling,
        // so the load completes in the first call after it is allowed.
        if (--op->framesLeft > 0 || !op->allowSceneActivation) {
            op->progress = op->allowSceneActivation ? 0.5f : 0.9f;
            _pendingLoads.push_back(op);
            continue;
        }
        // Asked again here because two pending loads may name the same scene; the second one only
        // completes.
        if (!IsSceneLoaded(op->sceneName)) {
            Scene& scene = CreateScene(op->sceneName);
            auto it = _sceneBuilders.find(op->sceneName);
            if (it != _sceneBuilders.end()) {
                // Delays each Awake until the builder has returned, so an Awake can find objects
                // built after its own. The scope closes before OnSceneLoaded is raised, so
                // handlers see woken components.
                InstantiationScope scope(*this);
                it->second(scene);
            } else {
                Log::Warning("scene \"" + op->sceneName + "\" has no builder; loaded empty");
            }
            OnSceneLoaded.Raise(scene);
        }
        op->progress = 1.0f;
        op->isDone = true;
    }
}

// ---- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent, Scene* scene) {
    // A parent decides the scene, and the `scene` argument counts only for a root object.
    Scene& target = parent ? parent->GetScene() : (scene ? *scene : DefaultScene());
    auto obj = std::make_unique<SceneObject>(*this, target, std::move(name));
    SceneObject& ref = *obj;
    _structureChanged = true;
    if (parent) {
        ref._parent = parent;
        ref._activeInHierarchy = parent->ActiveInHierarchy();
        parent->AdoptChild(std::move(obj));
    } else {
        target._roots.push_back(std::move(obj));
        target.RebuildRootView();
    }
    return ref;
}

SceneObject* Engine::FindObject(std::string_view name) const {
    for (auto& s : _scenes)
        for (SceneObject* root : s->RootObjects()) {
            // Only root objects are compared; a child with this name is not found.
            if (root->Name() == name) return root;
        }
    return nullptr;
}

void Engine::Destroy(SceneObject& object) {
    if (object._pendingDestroy || object._destroyed) return;
    // Only marks and queues the object. It stays in the tree and its hooks go on running until
    // FlushDestroyQueue at the end of the frame.
    object._pendingDestroy = true;
    _destroyQueue.push_back(&object);
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (object._destroyed) return;
    const bool locked = IsLocked(object);
    KREVOLT_ASSERT(!locked, "DestroyImmediate of an object whose hook is running (the hook's own object or "
                            "an ancestor of it); use Destroy");
    // With asserts compiled out, the request is put in the queue instead, and the object outlives
    // its running hook.
    if (locked) return Destroy(object);
    DestroyNow(object);
}

bool Engine::IsLocked(const SceneObject& object) const {
    // Climbs from the running component's object to the root. If C is a child of B and B of A, a
    // hook on C locks A, B and C, but not a sibling of C. Null entries are passed over.
    auto within = [&object](const Component* c) {
        if (!c) return false;
        for (const SceneObject* o = c->_object; o; o = o->_parent)
            if (o == &object) return true;
        return false;
    };
    return std::any_of(_running.begin(), _running.end(), within) ||
           std::any_of(_routines.Stepping().begin(), _routines.Stepping().end(), within);
}

void Engine::Destroy(Component& component) {
    if (component._destroyed) return;
    {
        HookScope hook(*this, component);
        if (component._enabledCalled) {
            // Cleared before the hook, so a SetEnabled(false) inside OnDisable does not call
            // OnDisable a second time.
            component._enabledCalled = false;
            component.OnDisable();
        }
        component._destroyed = true;
        component.OnDestroy();
    }
    // Comes after both hooks, so a routine started in OnDisable or OnDestroy is stopped too.
    component.StopAllRoutines();
    Unregister(component);
}

void Engine::DestroyNow(SceneObject& object) {
    KREVOLT_ASSERT(!IsLocked(object), "an object is freed while one of its hooks runs");
    _structureChanged = true;
    // Hooks first (children before parents would orphan lookups; we go top-down like a deactivation).
    std::vector<SceneObject*> stack{&object};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // The whole subtree is marked before the first hook runs, so a hook that calls Destroy or
        // DestroyImmediate on one of these objects returns at once.
        o->_destroyed = true;
        const auto children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    for (SceneObject* o : order)
        for (auto& c : o->_components) {
            if (c->_destroyed) continue;
            {
                HookScope hook(*this, *c);
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    c->OnDisable();
                }
                c->_destroyed = true;
                c->OnDestroy();
            }
            _routines.StopAll(c.get());
            Unregister(*c);
        }
    for (SceneObject* o : order) {
        o->_lifetime.reset();
        // A descendant may have been queued on its own; left there, it would be a dangling pointer
        // once the subtree is freed.
        std::erase(_destroyQueue, o);
    }
    // Release ownership.
    if (SceneObject* parent = object._parent) {
        // Objects own their children, so letting go of the top one frees the whole subtree. That
        // is why it follows every hook and every removal from the lists.
        parent->DetachChild(&object);
    } else {
        Scene* scene = object._scene;
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
        if (it != roots.end()) {
            roots.erase(it);
            scene->RebuildRootView();
        }
    }
}

void Engine::FlushDestroyQueue() {
    // The front is read afresh each time, because one destruction can take several entries out and
    // its hooks can queue more.
    while (!_destroyQueue.empty()) {
        SceneObject* o = _destroyQueue.front();
        DestroyNow(*o); // removes itself (and its descendants) from the queue
        std::erase(_destroyQueue, o);
    }
}

// ---- components

void Engine::Register(Component& c) {
    // Asks for one run of Validate at the end of the frame when asserts are on.
    _structureChanged = true;
    _components.Add(c);
    _framed.Add(c);
    if (_instantiating > 0)
        _pendingAwake.push_back(&c);
    else
        Awaken(c);
}

void Engine::Unregister(Component& c) {
    _structureChanged = true;
    _components.Remove(c);
    _framed.Remove(c);
    // Its place on the list of Starts is emptied, not closed: thousands leave at a teardown before any frame.
    if (c._startSlot >= 0) _pendingStart[static_cast<std::size_t>(c._startSlot)] = nullptr;
    c._startSlot = -1;
    std::erase(_pendingAwake, &c);
    // Entries are nulled in place rather than erased, so a loop now walking the batch keeps its
    // position and skips the gap.
    for (std::vector<Component*>* batch : _batches)
        std::replace(batch->begin(), batch->end(), &c, static_cast<Component*>(nullptr));
    _physics->Forget(c);
}

void Engine::Awaken(Component& c) {
    if (c._awoken) return;
    // Set before the hook so that Awake cannot run twice. A component that disables itself in
    // Awake is seen as inactive below and gets no OnEnable.
    c._awoken = true;
    {
        HookScope hook(*this, c);
        c.Awake();
    }
    if (!c._destroyed) NotifyActivation(c);
}

void Engine::NotifyActivation(Component& c) {
    if (!c._awoken || c._destroyed) return;
    // Compares the present state with the last hook called, so repeated calls without a change do
    // nothing.
    bool on = c.IsActiveAndEnabled();
    if (on && !c._enabledCalled) {
        c._enabledCalled = true;
        {
            HookScope hook(*this, c);
            c.OnEnable();
        }
        // OnEnable may have destroyed the component or already queued it through a nested call.
        // One that disabled itself there is still queued, but RunStarts passes it over and its
        // next OnEnable queues it again.
        if (!c._destroyed && !c._started && c._startSlot < 0) {
            c._startSlot = static_cast<int>(_pendingStart.size());
            _pendingStart.push_back(&c);
        }
    } else if (!on && c._enabledCalled) {
        c._enabledCalled = false;
        HookScope hook(*this, c);
        c.OnDisable();
    }
}

void Engine::RunStarts() {
    // Starts may create more components; loop until none is pending.
    while (!_pendingStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        // A slot is an index into `_pendingStart`, which is now a new list. A stale slot would
        // make Unregister blank another component's place or reach past the end.
        for (Component* c : batch)
            if (c) c->_startSlot = -1;
        BatchScope running(*this, batch);
        for (Component* c : batch) {
            if (!c || c->_destroyed || c->_started) continue;
            if (!c->IsActiveAndEnabled()) continue; // starts when first active
            // Set before the call, so turning the component off and on inside Start does not queue
            // it again.
            c->_started = true;
            HookScope hook(*this, *c);
            c->Start();
        }
    }
}

// ---- frame

void Engine::StepPhysics(float deltaTime) {
    _physicsAccumulator += deltaTime;
    int steps = 0;
    const double fixed = _time.fixedDeltaTime;
    // With steps of 0.02 s, a 0.05 s frame runs two and keeps 0.01 s; the next 0.05 s makes 0.06 s
    // and runs three. The small tolerance stops rounding from putting off a step that is due.
    while (_physicsAccumulator + 1e-9 >= fixed) {
        // With a limit of 5 and steps of 0.02 s, a 1 s frame runs 5 steps and the other 0.9 s is
        // lost.
        if (steps >= _settings.maxPhysicsStepsPerFrame) {
            _physicsAccumulator = 0.0; // drop the backlog instead of spiralling
            break;
        }
        _physicsAccumulator -= fixed;
        ++steps;
        _time.inFixedStep = true;
        _framed.ForEach([this](Component& c) {
            if (!c._noFixedUpdate && c._started && c.IsActiveAndEnabled()) {
                HookScope hook(*this, c);
                c.FixedUpdate();
            }
            // The default hooks set these flags when first called, so a component leaves the list
            // only after all three defaults have run. Remove just empties its place, which is
            // allowed during the pass.
            if (c._noFixedUpdate && c._noUpdate && c._noLateUpdate) _framed.Remove(c);
        });
        _physics->Step(static_cast<float>(fixed));
        _time.inFixedStep = false;
    }
}

void Engine::SetTimeScale(float scale) {
    // Zero, negative, infinite and NaN scales all become 0, which stops scaled time while frames
    // go on.
    _time.timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void Engine::RunFrame(float deltaTime) {
    _time.unscaledDeltaTime = deltaTime;
    _time.unscaledTime += deltaTime;
    // At scale 0 physics gets no new time, but Update and LateUpdate still run with a deltaTime of
    // 0.
    _time.deltaTime = _time.timeScale == 1.0f ? deltaTime : deltaTime * _time.timeScale;
    _time.time += _time.deltaTime;
    ++_time.frameCount;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point frameStart = Clock::now();
    ProcessSceneLoads();
    RunStarts();
    const Clock::time_point physicsStart = Clock::now();
    StepPhysics(_time.deltaTime);
    const Clock::time_point physicsEnd = Clock::now();
    // Components that appeared during the physics steps get their Start here, before their first
    // Update. Those created in Update wait for the next frame and get no LateUpdate in this one.
    RunStarts();
    _framed.ForEach([this](Component& c) {
        if (!c._noUpdate && c._started && c.IsActiveAndEnabled()) {
            HookScope hook(*this, c);
            c.Update();
        }
    });
    // The size is read on each turn, so a hook that adds another does not break the loop and the
    // new one runs in the same frame.
    for (size_t i = 0; i < _frameHooks.size(); ++i)
        _frameHooks[i]();
    _routines.Tick(_time.time);
    _tweens->Update(_time.deltaTime, deltaTime);
    _framed.ForEach([this](Component& c) {
        if (!c._noLateUpdate && c._started && c.IsActiveAndEnabled()) {
            HookScope hook(*this, c);
            c.LateUpdate();
        }
        if (c._noFixedUpdate && c._noUpdate && c._noLateUpdate) _framed.Remove(c);
    });
    // Runs after the passes and before Compact, so the places emptied by the destruction are
    // closed in the same frame.
    FlushDestroyQueue();
    _components.Compact();
    _framed.Compact();
    const Clock::time_point frameEnd = Clock::now();
    using Ms = std::chrono::duration<float, std::milli>;
    _frameCost.physicsMs = Ms(physicsEnd - physicsStart).count();
    // Everything outside StepPhysics counts as update time: a 10 ms frame with 3 ms of physics
    // reports 7 ms.
    _frameCost.updateMs = Ms((frameEnd - frameStart) - (physicsEnd - physicsStart)).count();
    // Validate walks every object, so frames that added or removed nothing skip it.
    if (ASSERTS_ENABLED && _structureChanged) {
        _structureChanged = false;
        Validate();
    }
}

// ---- checks

void Engine::Validate() const {
    if constexpr (!ASSERTS_ENABLED) return;
    _components.Validate();
    _framed.Validate();
    std::size_t components = 0;
    for (const auto& s : _scenes) {
        KREVOLT_ASSERT(s->_roots.size() == s->_rootView.size(), "a scene's root view is out of step");
        for (std::size_t i = 0; i < s->_roots.size(); ++i) {
            KREVOLT_ASSERT(s->_rootView[i] == s->_roots[i].get(), "a scene's root view is out of step");
            ValidateObject(*s->_roots[i], nullptr, *s, components);
        }
    }
    // Counted from the tree and from the registry separately, so a component missing on either
    // side shows up.
    KREVOLT_ASSERT(components == _components.Count(),
                   "the registry and the scene tree disagree on the live components");
    KREVOLT_ASSERT(_framed.Count() <= components, "the frame's list holds more than the registry");
    for (const SceneObject* o : _destroyQueue)
        KREVOLT_ASSERT(o->_pendingDestroy && !o->_destroyed, "the destroy queue holds a gone object");
    for (const Component* c : _pendingStart)
        KREVOLT_ASSERT(!c || (!c->_destroyed && c->_registryIndex >= 0),
                       "a destroyed component waits for Start");
    _physics->Validate();
}

void Engine::ValidateObject(const SceneObject& o, const SceneObject* parent, const Scene& scene,
                            std::size_t& components) const {
    KREVOLT_ASSERT(!o._destroyed, "a destroyed object is still in the scene tree");
    KREVOLT_ASSERT(&o._engine == this, "an object of another engine is in the scene tree");
    KREVOLT_ASSERT(o._parent == parent, "an object's parent link does not name its owner");
    KREVOLT_ASSERT(o._scene == &scene, "an object's scene link does not name the scene it is in");
    // An object that is itself active under an inactive parent must read as inactive, and so must
    // everything below it.
    KREVOLT_ASSERT(o._activeInHierarchy == (o._activeSelf && (!parent || parent->_activeInHierarchy)),
                   "an object's active state does not follow its parent's");
    for (const auto& owned : o._components) {
        const Component& c = *owned;
        KREVOLT_ASSERT(c._object == &o, "a component's object link does not name its owner");
        // A component destroyed on its own may still be held by its object; it must only be out of
        // both lists, and is not counted.
        if (c._destroyed) {
            KREVOLT_ASSERT(c._registryIndex < 0 && c._framedIndex < 0, "a destroyed component is registered");
            continue;
        }
        ++components;
        KREVOLT_ASSERT(_components.Contains(c), "a live component is missing from the registry");
        // Being off the frame's list is allowed only when all three frame hooks are known to be
        // the empty defaults.
        KREVOLT_ASSERT(c._framedIndex < 0 ? (c._noFixedUpdate && c._noUpdate && c._noLateUpdate)
                                          : _framed.Contains(c),
                       "a component with frame hooks is missing from the frame's list");
        KREVOLT_ASSERT(!c._started || c._awoken, "a component started before it woke");
        if (c._awoken && _instantiating == 0)
            KREVOLT_ASSERT(c._enabledCalled == c.IsActiveAndEnabled(),
                           "OnEnable and OnDisable are out of step with the component's state");
    }
    o.CompactChildren();
    KREVOLT_ASSERT(o._children.size() == o._childView.size(), "an object's child view is out of step");
    for (std::size_t i = 0; i < o._children.size(); ++i) {
        KREVOLT_ASSERT(o._childView[i] == o._children[i].get(), "an object's child view is out of step");
        ValidateObject(*o._children[i], &o, scene, components);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Repeating the current state reaches nobody. On a change, active components hear of it before
    // the event's subscribers.
    if (_paused == paused) return;
    _paused = paused;
    ForEachComponent([this, paused](Component& c) {
        if (!c.IsActiveAndEnabled()) return;
        HookScope hook(*this, c);
        c.OnApplicationPause(paused);
    });
    OnApplicationPause.Raise(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    // No earlier focus state is compared, so a call that repeats the last one is passed on again.
    ForEachComponent([this, focused](Component& c) {
        if (!c.IsActiveAndEnabled()) return;
        HookScope hook(*this, c);
        c.OnApplicationFocus(focused);
    });
    OnApplicationFocus.Raise(focused);
}

void Engine::SetRandom(IRandom* random) {
    // Null goes back to the generator seeded from the settings. The pointer is kept without
    // ownership, so the caller's generator must outlive its use here.
    _random = random ? random : &_defaultRandom;
    _tweens->SetRandom(*_random);
}

void Engine::Quit() {
    if (_quitRequested) return;
    // Set before the event, so a handler that calls Quit again returns at once. The request is
    // only recorded and announced; the current frame runs on.
    _quitRequested = true;
    OnQuit.Raise();
}

} // namespace Platform
