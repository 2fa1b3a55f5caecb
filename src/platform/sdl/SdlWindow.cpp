/*
 * Creates an SDL window with an OpenGL 3.3 core context and presents its frames. Create is the way
 * in: it starts the video subsystem, sets the context attributes, makes the window and context,
 * checks the version and only then builds the SdlWindow. Impl owns the SDL handles, so a failure
 * at any step after the subsystem starts is undone by its destructor. SwapBuffers adds its own
 * pacing when the window is shown with vsync asked for.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <thread>

namespace Platform {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before its window and the video subsystem last. The null checks let it
    // clean up a half-finished Create.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl, bool hidden) : _impl(std::move(impl)), _hidden(hidden) {
    // These queries read the current context, so the constructor relies on Create having made it
    // current.
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    _glVersion = std::to_string(major) + "." + std::to_string(minor);
}

SdlWindow::~SdlWindow() = default;

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("window: no video device: ") + SDL_GetError());
        return nullptr;
    }
    // Made only after the subsystem has started, because its destructor always calls the matching
    // quit.
    auto impl = std::make_unique<Impl>();
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling happens in the backend's own framebuffer, so the window's needs none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    const int w = options.width > 0 ? options.width : 540;
    const int h = options.height > 0 ? options.height : 960;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl->window) {
        Log::Warning(std::string("window: cannot create: ") + SDL_GetError());
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        Log::Warning(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // libepoxy needs a current context to answer, and gives the version as ten times major plus
    // minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        Log::Warning("window: OpenGL " + std::to_string(epoxy_gl_version()) + " is below 3.3");
        return nullptr;
    }
    // A hidden window gets interval 0, so its swaps do not wait for a display.
    if (SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0) != 0 && options.vsync)
        Log::Dev(std::string("window: vsync unavailable: ") + SDL_GetError());
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl), options.hidden));
    window->_paced = options.vsync && !options.hidden;
    return window;
}

void SdlWindow::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("window: size must be positive; ignored");
        return;
    }
    SDL_SetWindowSize(_impl->window, width, height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_impl->window, &width, &height);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_impl->window, &width, &height);
    // Falls back to the window size when SDL reports no usable drawable size.
    if (width <= 0 || height <= 0) WindowSize(width, height);
}

float SdlWindow::Dpi() const {
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0.0f;
    return ddpi;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(_impl->window);
    if (!_paced) return;
    // Where the swap does not wait for the display (software drivers, servers without vsync) the window
    // keeps to the frame rate itself instead of drawing as fast as the CPU allows. The period is a little
    // shorter than 60 Hz, so that a swap which does wait is never held past the next refresh.
    constexpr auto period = std::chrono::microseconds(1000000 / 62);
    const auto now = std::chrono::steady_clock::now();
    // _nextSwap starts at the clock's epoch, so the first frame normally takes the late branch
    // without sleeping.
    if (now < _nextSwap) {
        std::this_thread::sleep_until(_nextSwap);
        // Steps from the planned time, not from the moment of waking, so oversleeping does not add
        // up. With a period of about 16.1 ms, a deadline at 100 ms and a wake at 101 ms, the next
        // deadline is 116.1 ms, not 117.1 ms.
        _nextSwap += period;
    } else {
        _nextSwap = now + period; // late (or the first frame): the next one gets a whole period
    }
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
}

std::uint32_t SdlWindow::WindowId() const {
    return SDL_GetWindowID(_impl->window);
}

void* SdlWindow::NativeWindow() const {
    // The window and context stay owned by Impl, so these pointers are valid only while this
    // SdlWindow lives.
    return _impl->window;
}
void* SdlWindow::NativeContext() const {
    return _impl->context;
}

} // namespace Platform
