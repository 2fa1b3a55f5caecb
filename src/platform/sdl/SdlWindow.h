#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

struct WindowOptions {
    std::string title = "Krevolt";
    int width = 540; // window size in screen coordinates (portrait by default)
    int height = 960;
    bool resizable = true;
    // Never shown: for screenshots and render tests (the scene is drawn off screen either way).
    bool hidden = false;
    // Frames wait for the display, or are kept to about 60 a second where the swap does not wait.
    bool vsync = true;
};

// The game window with its OpenGL 3.3 core context (functions through libepoxy). On high-DPI screens the
// drawable (pixels) is larger than the window (screen coordinates); rendering uses the drawable size.
class SdlWindow {
public:
    // Null, with a warning, when there is no display or no suitable OpenGL.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void SetSize(int width, int height);
    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    // Dots per inch of the display the window is on; 0 when unknown.
    float Dpi() const;
    bool Hidden() const { return _hidden; }
    // Presents the frame; a shown window with vsync asked for returns no sooner than about 1/60 s after the
    // last swap.
    void SwapBuffers();
    void MakeCurrent();
    std::uint32_t WindowId() const;
    // The SDL window and its OpenGL context, for the backends of libraries drawn into it (the developer
    // menu); opaque here so that no game header sees SDL.
    void* NativeWindow() const;
    void* NativeContext() const;
    // "major.minor" of the context actually made.
    const std::string& GlVersion() const { return _glVersion; }

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl, bool hidden);

    std::unique_ptr<Impl> _impl;
    bool _hidden;
    bool _paced = false;
    std::chrono::steady_clock::time_point _nextSwap{};
    std::string _glVersion;
};

} // namespace Platform
