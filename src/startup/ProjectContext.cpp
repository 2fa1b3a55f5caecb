#include "startup/ProjectContext.h"

#include "platform/core/Engine.h"
#include "startup/AsyncProcessor.h"

namespace Startup {

ProjectContext::ProjectContext(Platform::Engine& engine, const std::filesystem::path& dataDir)
    : _engine(engine), _store(dataDir), _firstStart(_store) {
    Platform::Scene& app = engine.FindScene("DontDestroyOnLoad") ? *engine.FindScene("DontDestroyOnLoad")
                                                                 : engine.CreateScene("DontDestroyOnLoad");
    _async = &engine.CreateObject("AsyncProcessor", nullptr, &app).AddComponent<AsyncProcessor>();
    _dispatcher.SetRoutineRunner([this](Platform::Routine r) { _async->Run(std::move(r)); });

    _order.Add(nullptr, &_dispatcherTick, 0, "MainThreadDispatcher");
    _order.Add(_firstStart, 0, "FirstStartService");

    // The services tick after the components' Update, then the main-thread queue drains with them.
    engine.AddFrameHook([this] { _order.Tick(); });
    // Progress written since the last flush survives leaving the game or going to the background.
    engine.OnQuit.Subscribe([this] { _store.Flush(); });
    engine.OnApplicationPause.Subscribe([this](bool paused) {
        if (paused) _store.Flush();
    });
}

ProjectContext::~ProjectContext() = default;

} // namespace Startup
