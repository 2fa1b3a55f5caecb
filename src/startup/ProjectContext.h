#pragma once

#include "platform/core/MainThreadDispatcher.h"
#include "platform/store/KeyValueStore.h"
#include "startup/FirstStartService.h"
#include "startup/StartOrder.h"

#include <filesystem>
#include <memory>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Startup {

class AsyncProcessor;

// The application-wide group: composed once per process, before any scene, alive until the end.
// It also owns the start order that every group adds its services to.
class ProjectContext {
public:
    ProjectContext(Platform::Engine& engine, const std::filesystem::path& dataDir);
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;
    ~ProjectContext();

    Platform::Engine& Engine() { return _engine; }
    Platform::KeyValueStore& Store() { return _store; }
    Platform::MainThreadDispatcher& Dispatcher() { return _dispatcher; }
    AsyncProcessor& Async() { return *_async; }
    Economy::FirstStartService& FirstStart() { return _firstStart; }
    StartOrder& Order() { return _order; }

private:
    Platform::Engine& _engine;
    Platform::KeyValueStore _store;
    Platform::MainThreadDispatcher _dispatcher;
    // The queue is drained as a ticked service of this group.
    struct DispatcherTick : Util::ITickable {
        Platform::MainThreadDispatcher& dispatcher;
        explicit DispatcherTick(Platform::MainThreadDispatcher& d) : dispatcher(d) {}
        void Tick() override { dispatcher.Tick(); }
    } _dispatcherTick{_dispatcher};
    AsyncProcessor* _async = nullptr; // component on a process-long object
    Economy::FirstStartService _firstStart;
    StartOrder _order;
};

} // namespace Startup
