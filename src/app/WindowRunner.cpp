#include "app/WindowRunner.h"

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/input/Pointer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowEvents.h"
#include "platform/services/desktop/DesktopDeviceInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "startup/GameSceneContext.h"

#include <chrono>
#include <cstdio>

namespace App {

namespace {
// Without the level catalogue (a stage run from code), a window shows one stage and a tap tips it.
constexpr const char* DefaultStage = "levels/curve.json";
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
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "krevolt: no display for --screenshot\n");
            return 2;
        }
        std::fprintf(stderr, "krevolt: no window could be opened; running headless\n");
        Options headless = options;
        headless.headless = true;
        return RunHeadless(headless);
    }
    if (!options.screenshot.empty()) backend->SetRenderSize(options.windowWidth, options.windowHeight);

    GameSession session(options);
    const std::string stage =
        options.stage.empty() ? Platform::AssetPaths::Resolve(DefaultStage).string() : options.stage;
    Platform::Renderer renderer(session.Engine(), *backend);
    Platform::UiSystem ui(session.Engine(), backend.get());
    Platform::Pointer pointer;
    Platform::EventSystem events(pointer, ui);
    events.SetScreenDpi(window->Dpi());
    {
        int dw = 0, dh = 0;
        window->DrawableSize(dw, dh);
        session.Composition().DeviceInfo().SetScreenSize(dw, dh);
        session.Composition().DeviceInfo().SetDpi(window->Dpi());
    }
    Platform::SdlEventPump pump(window.get());
    Platform::WindowEvents input;

    bool stageLoaded = false, tipped = false;
    auto last = std::chrono::steady_clock::now();
    const bool virtualClock = !options.screenshot.empty();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        pump.Poll(input);
        if (input.quit) break;
        if (input.resized)
            session.Composition().DeviceInfo().SetScreenSize(input.drawableWidth, input.drawableHeight);
        if (input.enteredBackground) session.Engine().SetApplicationPaused(true);
        if (input.enteredForeground) session.Engine().SetApplicationPaused(false);
        if (input.focusLost) session.Engine().SetApplicationFocus(false);
        if (input.focusGained) session.Engine().SetApplicationFocus(true);
        pointer.BeginFrame();
        for (const auto& e : input.pointer) {
            const float x = e.positionTopLeft.x, y = e.positionTopLeft.y;
            if (e.kind == Platform::PointerEvent::Kind::Down) pointer.OnDown(x, y);
            if (e.kind == Platform::PointerEvent::Kind::Move) pointer.OnMove(x, y);
            if (e.kind == Platform::PointerEvent::Kind::Up) pointer.OnUp(x, y);
        }
        events.Process();

        const auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (virtualClock || dt <= 0.0f) dt = session.FrameDelta();
        if (dt > 0.1f) dt = 0.1f; // after a stall, catch up a little, not all of it
        if (session.Engine().ApplicationPaused()) dt = 0.0f;
        session.Engine().RunFrame(dt);

        if (!stageLoaded && session.Composition().GameScene()) {
            stageLoaded = true;
            events.SetWorldRaycaster(&session.Composition().GameScene()->WorldRaycaster());
            if (options.levels) {
                // The level service has put the level and its ball up; the player drags the ball.
                tipped = true;
            } else {
                if (!session.LoadStage(stage)) return 2;
                // The player drags the ball; autoplay still tips the first domino.
                if (!options.autoplay) tipped = session.PlaceBall() != nullptr;
            }
        }
        if (stageLoaded && !tipped && (pointer.PressedThisFrame() || (options.autoplay && frame > 240))) {
            session.TipFirstDomino();
            tipped = true;
        }
        ui.Update();
        renderer.Render(&ui.DrawList());
        window->SwapBuffers();
    }
    if (!options.screenshot.empty() && !backend->SaveScreenshotPng(options.screenshot)) {
        std::fprintf(stderr, "krevolt: could not write %s\n", options.screenshot.c_str());
        return 2;
    }
    session.Engine().Quit();
    return 0;
}

} // namespace App
