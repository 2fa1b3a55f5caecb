/*
 * Sets up a hidden window and a game session on its OpenGL backend, so that render tests can play
 * frames and save pictures. GlWindow::Open comes first, then RenderGame takes the backend by
 * reference, which must outlive it. Stored progress and options are set before Start builds the
 * session; running, drawing and the developer menu need that session.
 */
#include "RenderGame.h"

#include "XvfbDisplay.h"

#include "app/DevMenuWindow.h"
#include "platform/store/KeyValueStore.h"

#include <filesystem>

std::string OutputPath(const std::string& name) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the executable's link cannot be read, the output folder goes under the current directory.
    std::filesystem::path dir = (ec ? std::filesystem::current_path() : exe.parent_path()) / "render_output";
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

// An empty result means the window opened, yet the backend may still be null, so callers check it
// separately. A width or height of zero or less leaves the render size alone.
std::string GlWindow::Open(int width, int height) {
    std::string why;
    if (!XvfbDisplay::Ensure(why)) return why;
    Platform::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    window = Platform::SdlWindow::Create(o);
    if (!window) return "no OpenGL 3.3 window on this display";
    backend = Platform::GlRenderBackend::Create(*window);
    if (backend && width > 0 && height > 0) backend->SetRenderSize(width, height);
    return {};
}

RenderGame::RenderGame(Platform::GlRenderBackend& backend) : _backend(backend) {
    options.dataDir = data.Path().string();
}

RenderGame::~RenderGame() {
    // The menu goes before the session it draws, and the backend stops calling it.
    if (_devMenu) _backend.SetOverlay({});
    _devMenu.reset();
}

bool RenderGame::UseDevMenu(Platform::SdlWindow& window) {
    _devMenu = App::DevMenuWindow::Create(window, *_session);
    if (!_devMenu) return false;
    // The overlay captures a plain pointer, so it must be cleared before the menu is destroyed, as
    // the destructor does.
    App::DevMenuWindow* menu = _devMenu.get();
    _backend.SetOverlay([menu](int width, int height) { menu->Draw(width, height); });
    return true;
}

void RenderGame::StoreProgress(int levelsPassed, int collected) {
    Platform::KeyValueStore store(data.Path());
    store.SetInt("levelsPassed", levelsPassed);
    store.SetInt("collected", collected);
    store.Flush();
}

void RenderGame::Start() {
    // The session comes first because the renderer and the UI system are built on its engine.
    _session = std::make_unique<App::GameSession>(options);
    _renderer = std::make_unique<Platform::Renderer>(_session->Engine(), _backend);
    _ui = std::make_unique<Platform::UiSystem>(_session->Engine(), &_backend);
}

void RenderGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        _session->Frame();
    // Only the last state is drawn, however many frames ran; with n = 0 the present state is drawn
    // again.
    Draw();
}

void RenderGame::Draw() {
    _ui->Update();
    _renderer->Render(&_ui->DrawList());
}

bool RenderGame::Save(const std::string& name) {
    return _backend.SaveScreenshotPng(OutputPath(name));
}
