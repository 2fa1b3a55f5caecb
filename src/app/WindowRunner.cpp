#include "app/WindowRunner.h"

#include "app/FrameRecorder.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/LevelAutoplay.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowEvents.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "startup/GameSceneContext.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace App {

namespace {
// Without the level catalogue (a stage run from code), a window shows one stage and a tap tips it.
constexpr const char* DefaultStage = "levels/curve.json";

// The window was closed while the autoplay drove the frames: unwinds its loop.
struct WindowClosed {};

// The window, its renderer and interface, and what one frame needs to show itself.
class WindowFrame {
public:
    WindowFrame(Platform::SdlWindow& window, Platform::GlRenderBackend& backend, GameSession& session)
        : _window(window), _session(session), _renderer(session.Engine(), backend),
          _ui(session.Engine(), &backend), _pump(&window) {}

    Platform::UiSystem& Ui() { return _ui; }
    Platform::WindowEvents& Input() { return _input; }

    // What the window says since the last frame: size, focus, quit.
    void Poll() {
        _pump.Poll(_input);
        Platform::Engine& engine = _session.Engine();
        if (_input.resized)
            _session.Composition().DeviceInfo().SetScreenSize(_input.drawableWidth, _input.drawableHeight);
        if (_input.enteredBackground) engine.SetApplicationPaused(true);
        if (_input.enteredForeground) engine.SetApplicationPaused(false);
        if (_input.focusLost) engine.SetApplicationFocus(false);
        if (_input.focusGained) engine.SetApplicationFocus(true);
    }
    void Show() {
        _ui.Update();
        _renderer.Render(&_ui.DrawList());
        _window.SwapBuffers();
        // The frames' own clock: a recording goes on showing the menu while it holds the game still.
        if (_recorder) _recorder->AfterFrame(_session.Engine().GetTime().unscaledTime);
    }
    void Record(std::unique_ptr<FrameRecorder> recorder) { _recorder = std::move(recorder); }

private:
    Platform::SdlWindow& _window;
    GameSession& _session;
    Platform::Renderer _renderer;
    Platform::UiSystem _ui;
    Platform::SdlEventPump _pump;
    Platform::WindowEvents _input;
    std::unique_ptr<FrameRecorder> _recorder;
};

// The level catalogue played by the autoplay on the game's own screens, shown as it plays: the session
// runs the frames on its virtual clock and the window shows each. Closing the window ends the run.
void Autoplay(GameSession& session, WindowFrame& frame, const Options& options) {
    session.SetAfterFrame([&] {
        frame.Show();
        frame.Poll();
        if (frame.Input().quit) throw WindowClosed{};
    });
    try {
        if (!session.WaitForGameScene()) {
            std::fprintf(stderr, "krevolt: the game scene did not load\n");
            return;
        }
        session.WaitForUi();
        if (!StartAtLevel(session, options)) return;
        LevelAutoplay autoplay(session, options);
        int won = 0, lost = 0;
        for (int i = 0; i < options.autoplayLevels; ++i) {
            const LevelAutoplay::Result r = autoplay.PlayLevel();
            (r.won ? won : lost) += 1;
            for (const LevelAutoplay::StageResult& s : r.stages)
                std::printf("%s\n", LevelAutoplay::ToString(s).c_str());
            std::fflush(stdout);
            if (r.stages.empty()) break;
        }
        autoplay.Finish();
        std::printf("autoplay: %d won, %d lost\n", won, lost);
    } catch (const WindowClosed&) {
        std::printf("autoplay: the window was closed\n");
    }
    session.SetAfterFrame({});
}

// The player's game: the mouse goes through the interface's event system, which hands a press that
// lands on no interface element to the table (the ball's drag). Real time, or the virtual clock with
// --screenshot.
int Play(GameSession& session, WindowFrame& frame, const Options& options) {
    const std::string stage =
        options.stage.empty() ? Platform::AssetPaths::Resolve(DefaultStage).string() : options.stage;
    Platform::Pointer& pointer = session.ScriptedInput();
    Platform::EventSystem& events = session.Events();
    bool stageLoaded = false, tipped = false;
    auto last = std::chrono::steady_clock::now();
    const bool virtualClock = !options.screenshot.empty();
    for (int n = 0; options.frames < 0 || n < options.frames; ++n) {
        frame.Poll();
        const Platform::WindowEvents& input = frame.Input();
        if (input.quit) break;
        pointer.BeginFrame();
        for (const auto& e : input.pointer) {
            const float x = e.positionTopLeft.x, y = e.positionTopLeft.y;
            if (e.kind == Platform::PointerEvent::Kind::Down) pointer.OnDown(x, y);
            if (e.kind == Platform::PointerEvent::Kind::Move) pointer.OnMove(x, y);
            if (e.kind == Platform::PointerEvent::Kind::Up) pointer.OnUp(x, y);
        }
        events.Process();
        for (int i = 0; i < input.backPresses; ++i)
            session.Back();

        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (virtualClock || dt <= 0.0f) dt = session.FrameDelta();
        if (dt > 0.1f) dt = 0.1f; // after a stall, catch up a little, not all of it
        if (session.Engine().ApplicationPaused()) dt = 0.0f;
        session.Engine().RunFrame(dt);
        session.OpenRequestedScreens();

        if (!stageLoaded && session.Composition().GameScene()) {
            stageLoaded = true;
            events.SetWorldRaycaster(&session.Composition().GameScene()->WorldRaycaster());
            if (options.levels) {
                // The level service has put the level and its ball up; the player drags the ball.
                if (!StartAtLevel(session, options)) return 2;
                tipped = true;
            } else {
                if (!session.LoadStage(stage)) return 2;
                // The player drags the ball; autoplay still tips the first domino.
                if (!options.autoplay) tipped = session.PlaceBall() != nullptr;
            }
        }
        if (stageLoaded && !tipped && (pointer.PressedThisFrame() || (options.autoplay && n > 240))) {
            session.TipFirstDomino();
            tipped = true;
        }
        frame.Show();
    }
    return 0;
}
} // namespace

int RunWindowed(const Options& options) {
    Platform::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.hidden = !options.screenshot.empty();
    auto window = Platform::SdlWindow::Create(windowOptions);
    std::unique_ptr<Platform::GlRenderBackend> backend;
    if (window) backend = Platform::GlRenderBackend::Create(*window);
    if (!window || !backend) {
        if (!options.screenshot.empty() || !options.screenshotDir.empty()) {
            std::fprintf(stderr, "krevolt: no display for --screenshot\n");
            return 2;
        }
        std::fprintf(stderr, "krevolt: no window could be opened; running headless\n");
        Options headless = options;
        headless.headless = true;
        return RunHeadless(headless);
    }
    // Pictures are of the size asked for, whatever the window manager made of the window.
    if (!options.screenshot.empty() || !options.screenshotDir.empty())
        backend->SetRenderSize(options.windowWidth, options.windowHeight);

    GameSession session(options);
    WindowFrame frame(*window, *backend, session);
    session.UseInterface(frame.Ui(), window->Dpi());
    {
        int dw = 0, dh = 0;
        window->DrawableSize(dw, dh);
        session.Composition().DeviceInfo().SetScreenSize(dw, dh);
        session.Composition().DeviceInfo().SetDpi(window->Dpi());
        session.Engine().Rendering().screen.SetDpi(window->Dpi());
    }
    if (!options.screenshotDir.empty()) {
        auto recorder = std::make_unique<FrameRecorder>(
            options.screenshotDir, options.screenshotEvery,
            [&backend](const std::string& path) { return backend->SaveScreenshotPng(path); });
        if (!recorder->Ready()) return 2;
        frame.Record(std::move(recorder));
    }

    int result = 0;
    if (options.autoplay && options.levels)
        Autoplay(session, frame, options);
    else
        result = Play(session, frame, options);
    if (result == 0 && !options.screenshot.empty() && !backend->SaveScreenshotPng(options.screenshot)) {
        std::fprintf(stderr, "krevolt: could not write %s\n", options.screenshot.c_str());
        result = 2;
    }
    session.Composition().Project().Store().Flush();
    session.Engine().Quit();
    return result;
}

} // namespace App
