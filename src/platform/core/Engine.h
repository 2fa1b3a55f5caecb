#pragma once

#include "platform/core/ComponentList.h"
#include "platform/core/Event.h"
#include "platform/core/IRandom.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class PhysicsScene;
struct RenderContext;
class TweenManager;

// The engine: scenes, scene objects and their components, the frame loop, the clocks, timed routines,
// and the subsystems the frame drives (physics, tweens). One per game, and all of a game's state is
// here: several engines in one process (the aiming bot's stage copies) share nothing but what is
// declared shared (AudioClipLibrary::Shared, FontLibrary::Shared). Everything on the main thread.
//
// A frame, in order: pending starts; physics steps (each: FixedUpdate hooks, one world step, contacts
// and triggers); Update hooks; the frame hooks (services' ticks, main-thread queue); timed routines;
// tweens; LateUpdate hooks; end-of-frame destruction. Rendering is done by the caller after RunFrame.
//
// Hooks lock their object. While a component's hook runs (any of them, contact and trigger callbacks
// and its timed routines included), its object and every ancestor of it are locked: freeing one would
// free the running component under its own feet and the loop that called it. Destroy waits for the
// end of the frame and is always allowed. DestroyImmediate of a locked object is a mistake of the
// caller: it fails an assertion in the test and debug builds, as box2d refuses to destroy a body while
// its world is locked, and in a release build it falls back to Destroy. DestroyImmediate of any other
// object (a child, a neighbour, the stage being replaced) frees it at once, from a hook or not.
class Engine {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        int maxPhysicsStepsPerFrame = 4;
        std::uint64_t seed = 1;
        PhysicsSettings physics{};
    };

    explicit Engine(Settings settings);
    Engine() : Engine(Settings{}) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- scenes
    Scene& CreateScene(const std::string& name);
    Scene* FindScene(std::string_view name) const;
    bool IsSceneLoaded(std::string_view name) const;
    // Builders make a scene's contents when it is loaded by name.
    void RegisterSceneBuilder(const std::string& name, std::function<void(Scene&)> builder);
    // Additive load: the scene is built at the start of the next frame; poll isDone once per frame.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                       bool allowSceneActivation = true);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // How many frames a scene load takes (1: built at the start of the next frame). Tests slow it down.
    void SetSceneLoadFrames(int frames) { _sceneLoadFrames = frames < 1 ? 1 : frames; }
    // Destroys the scene's objects now (their OnDisable/OnDestroy run) and drops it, so a later load by
    // name builds it again; false when no such scene is loaded or one of its hooks is running. The game
    // itself never unloads a scene: what must outlive one lives in "DontDestroyOnLoad".
    bool UnloadScene(std::string_view name);
    // Destroys every object of every scene now (their OnDisable/OnDestroy run). Owners of the services
    // that components talk to call this before those services go.
    void DestroyAllScenes();
    // Objects created without a scene go here (the first scene, made on demand).
    Scene& DefaultScene();
    Event<Scene&> OnSceneLoaded;

    // --- objects
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    void Destroy(SceneObject& object);          // at the end of the frame
    void DestroyImmediate(SceneObject& object); // now; never an object locked by a running hook (above)
    void Destroy(Component& component);
    // Whether a running hook locks the object (it or a descendant holds the component whose hook runs).
    bool IsLocked(const SceneObject& object) const;

    // Marks a component's hook as running for as long as it lives; the subsystems that call hooks
    // (the physics scene's contact callbacks) hold one around each call.
    class HookScope {
    public:
        HookScope(Engine& e, const Component& c) : _engine(e) { _engine._running.push_back(&c); }
        ~HookScope() { _engine._running.pop_back(); }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        Engine& _engine;
    };

    // Checks the engine's own bookkeeping (the component registry and the frame's list, the scene tree
    // and its links, the physics scene and world) and fails an assertion at the first broken rule. In
    // builds with assertions it runs by itself at the end of every frame that changed the structure;
    // tests call it after changes of their own. Without assertions it does nothing.
    void Validate() const;

    // Every component of a kind across loaded scenes, inactive ones included, in hierarchy order.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = true) const {
        std::vector<T*> out;
        for (auto& s : _scenes)
            for (SceneObject* root : s->RootObjects())
                root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = true) const {
        for (auto& s : _scenes)
            for (SceneObject* root : s->RootObjects())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    SceneObject* FindObject(std::string_view name) const;

    // Hooks of components added while instantiating a template wait until the whole template is built.
    class InstantiationScope {
    public:
        explicit InstantiationScope(Engine& e) : _engine(e) { ++_engine._instantiating; }
        ~InstantiationScope();
        InstantiationScope(const InstantiationScope&) = delete;
        InstantiationScope& operator=(const InstantiationScope&) = delete;

    private:
        Engine& _engine;
    };

    // --- frame
    void RunFrame(float deltaTime);
    // Wall-clock cost of the last RunFrame, in milliseconds: its physics steps (hooks, world steps and
    // contact callbacks) and the rest (starts, frame hooks, routines, tweens, late hooks). Diagnostics only.
    struct FrameCost {
        float physicsMs = 0.0f;
        float updateMs = 0.0f;
    };
    const FrameCost& LastFrameCost() const { return _frameCost; }
    const Time& GetTime() const { return _time; }
    // The scene clock starts now (the game scene calls this when it is loaded).
    void StartSceneClock() { _time.sceneClockOrigin = _time.time; }
    float FixedDeltaTime() const { return _time.fixedDeltaTime; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // How fast the game's time runs against the frames' delta, from the next frame on: at 0 the application
    // and scene clocks, the physics, the waits of timed routines and the tweens stand still (the pause
    // menu); tweens that ignore the scale and the unscaled clock go on. Not finite or negative reads as 0.
    void SetTimeScale(float scale);
    float TimeScale() const { return _time.timeScale; }
    // Called every frame after the Update hooks, in registration order (service ticks, queue drain).
    void AddFrameHook(std::function<void()> hook) { _frameHooks.push_back(std::move(hook)); }

    // --- application events
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    bool ApplicationPaused() const { return _paused; }
    Event<bool> OnApplicationPause;
    Event<bool> OnApplicationFocus;
    Event<> OnQuit;
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // --- subsystems
    RoutineScheduler& Routines() { return _routines; }
    PhysicsScene& Physics() { return *_physics; }
    TweenManager& Tweens() { return *_tweens; }
    IRandom& Random() { return *_random; }
    void SetRandom(IRandom* random);
    // The registry of cameras, lights and renderers, the sky and ambient light, the screen.
    RenderContext& Rendering() { return *_rendering; }
    const RenderContext& Rendering() const { return *_rendering; }

    // Whether a game is being played on this engine (its composition says so) rather than a level edited.
    bool IsPlaying() const { return _playing; }
    void SetPlaying(bool playing) { _playing = playing; }

    // Iteration helpers for the subsystems: every live component, in creation order.
    template <typename F>
    void ForEachComponent(F&& f) {
        _components.ForEach(f);
    }

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component& c);
    void Unregister(Component& c);
    void Awaken(Component& c);
    void NotifyActivation(Component& c);
    void DestroyNow(SceneObject& object);
    void ProcessSceneLoads();
    void RunStarts();
    void StepPhysics(float deltaTime);
    void FlushDestroyQueue();
    class BatchScope;
    void ValidateObject(const SceneObject& o, const SceneObject* parent, const Scene& scene,
                        std::size_t& components) const;

    Settings _settings;
    Time _time;
    FrameCost _frameCost;
    int _targetFrameRate = 60;
    double _physicsAccumulator = 0.0;
    bool _paused = false;
    bool _quitRequested = false;
    int _instantiating = 0;
    int _sceneLoadFrames = 1;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> _sceneBuilders;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pendingLoads;

    // The registry: every live component, in creation order.
    ComponentList<Component, &Component::_registryIndex> _components;
    // The registry less the components known to have no frame hook, in the same order: the frame's
    // loops go over these only.
    ComponentList<Component, &Component::_framedIndex> _framed;
    std::vector<Component*> _pendingAwake;
    std::vector<Component*> _pendingStart;
    // The batches of Awake and Start calls being run (they nest): a component destroyed meanwhile is
    // blanked out of them.
    std::vector<std::vector<Component*>*> _batches;
    // The components whose hooks are running, innermost last (a hook may cause others: a destruction
    // runs OnDisable and OnDestroy, a creation Awake and OnEnable).
    std::vector<const Component*> _running;
    // Objects or components were made, destroyed or moved since the last validation.
    bool _structureChanged = false;
    std::vector<SceneObject*> _destroyQueue;
    std::vector<std::function<void()>> _frameHooks;

    RoutineScheduler _routines;
    SeededRandom _defaultRandom;
    IRandom* _random;
    std::unique_ptr<PhysicsScene> _physics;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<RenderContext> _rendering;
    bool _playing = false;
};

} // namespace Platform
