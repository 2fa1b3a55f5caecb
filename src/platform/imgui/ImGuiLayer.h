#pragma once

#include <memory>

struct ImGuiContext;

namespace Platform {

class SdlWindow;

// A Dear ImGui context over a game window: SDL2 input and OpenGL 3 drawing into the frame's own image.
// The developer menu (app/) draws with ImGui between BeginFrame and EndFrame; it is the one place that
// includes ImGui's headers besides this backend. Each layer has a context of its own (two windows, two
// menus); it writes no settings file.
class ImGuiLayer {
public:
    // Null, with a warning, when the backends cannot start on this window.
    static std::unique_ptr<ImGuiLayer> Create(SdlWindow& window);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // An `SDL_Event*`: ImGui sees it, and the answer says whether ImGui takes it (the pointer over one of
    // its windows, a key while a field of it is being edited).
    bool HandleEvent(const void* sdlEvent);
    // Starts a frame for an image of width x height pixels and makes this context the current one.
    void BeginFrame(int width, int height);
    // Draws what the frame built into the framebuffer bound for drawing.
    void EndFrame();

private:
    ImGuiLayer(SdlWindow& window, ImGuiContext* context);

    SdlWindow& _window;
    ImGuiContext* _context;
};

} // namespace Platform
