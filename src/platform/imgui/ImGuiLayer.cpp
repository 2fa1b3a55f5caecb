/*
 * Runs one ImGui context on an SDL window with OpenGL 3. Create sets up the context, then the SDL2
 * backend, then the OpenGL backend, and undoes what it has done if a step fails. After that,
 * events go through HandleEvent, and each frame is a BeginFrame, the caller's widgets, then an
 * EndFrame. ImGui keeps its current context in a global, so each of these methods selects its own
 * context first.
 */
#include "platform/imgui/ImGuiLayer.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace Platform {

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(SdlWindow& window) {
    // The OpenGL backend works on whichever GL context is current, so this window's must be
    // selected before the backend starts.
    window.MakeCurrent();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4.0f;
    auto* sdlWindow = static_cast<SDL_Window*>(window.NativeWindow());
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, window.NativeContext())) {
        Log::Warning("developer menu: ImGui cannot use the SDL window");
        ImGui::DestroyContext(context);
        // Destroying the current context leaves none selected, so the caller's earlier one is put
        // back.
        ImGui::SetCurrentContext(previous);
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Warning("developer menu: ImGui cannot draw with this OpenGL context");
        // The SDL2 backend has already started here and must be shut down while its context still
        // exists.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. The new context stays
    // current on success.
    return std::unique_ptr<ImGuiLayer>(new ImGuiLayer(window, context));
}

ImGuiLayer::ImGuiLayer(SdlWindow& window, ImGuiContext* context) : _window(window), _context(context) {}

// Teardown reverses the setup order. The window is held by reference and must outlive the layer,
// since its GL context is needed to free the backend's GL objects.
ImGuiLayer::~ImGuiLayer() {
    _window.MakeCurrent();
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
}

bool ImGuiLayer::HandleEvent(const void* sdlEvent) {
    ImGui::SetCurrentContext(_context);
    const auto* ev = static_cast<const SDL_Event*>(sdlEvent);
    ImGui_ImplSDL2_ProcessEvent(ev);
    const ImGuiIO& io = ImGui::GetIO();
    switch (ev->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    // Other events, such as window or quit events, still reach ImGui above but are never reported
    // as taken.
    default:
        return false;
    }
}

void ImGuiLayer::BeginFrame(int width, int height) {
    ImGui::SetCurrentContext(_context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The frame's image may differ from the window (a fixed size for screenshots): ImGui lays out in
    // window units and draws at the image's scale.
    ImGuiIO& io = ImGui::GetIO();
    // This must sit between the SDL2 backend's NewFrame, which writes the display size and its own
    // scale, and ImGui::NewFrame, which uses them. A 1920x1080 image over a 960x540 window gives a
    // scale of 2. The size tests avoid dividing by zero and keep the backend's scale instead.
    if (io.DisplaySize.x > 0 && io.DisplaySize.y > 0 && width > 0 && height > 0)
        io.DisplayFramebufferScale = ImVec2(static_cast<float>(width) / io.DisplaySize.x,
                                            static_cast<float>(height) / io.DisplaySize.y);
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::SetCurrentContext(_context);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Platform
