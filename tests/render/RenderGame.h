#pragma once

#include "app/GameSession.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDataFolder.h"

#include <memory>
#include <string>

namespace App {
class DevMenuWindow;
}

// Where the tests write their images: render_output next to the test program.
std::string OutputPath(const std::string& name);

// A hidden window with the OpenGL backend.
struct GlWindow {
    // Empty when the window opened, else why not (the test skips then); a zero size keeps the window's.
    // A window without a backend leaves `backend` empty: that is a failure, not a skip.
    std::string Open(int width = 0, int height = 0);

    std::unique_ptr<Platform::SdlWindow> window;
    std::unique_ptr<Platform::GlRenderBackend> backend;
};

// The whole game in a fresh data folder, drawn with its interface through a GL backend.
class RenderGame {
public:
    explicit RenderGame(Platform::GlRenderBackend& backend);
    ~RenderGame();

    // Stored progress and settings go into `data` and `options` before Start().
    void StoreProgress(int levelsPassed, int collected);
    void Start();
    // Draws the developer menu (Dear ImGui over the window's GL context) into every frame, as the
    // window's game does. False when ImGui cannot start there.
    bool UseDevMenu(Platform::SdlWindow& window);
    App::GameSession& Session() { return *_session; }

    // Runs n frames and draws only the last: the game's clock moves the same either way, and software GL
    // is slow.
    void Frames(int n);
    // Draws the current frame with its interface.
    void Draw();
    // Writes the last drawn frame to OutputPath(name).
    bool Save(const std::string& name);

    TestSupport::TempDataFolder data;
    App::Options options;

private:
    Platform::GlRenderBackend& _backend;
    // Torn down in reverse: the interface and renderer before the session whose engine they draw.
    std::unique_ptr<App::GameSession> _session;
    std::unique_ptr<Platform::Renderer> _renderer;
    std::unique_ptr<Platform::UiSystem> _ui;
    std::unique_ptr<App::DevMenuWindow> _devMenu;
};
