#pragma once

#include "platform/render/IRenderBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SdlWindow;

// OpenGL 3.3 core backend (shaders kept to the OpenGL ES 3.0 subset). The scene is drawn into an
// off-screen multisampled target at the window's drawable size (or a fixed size when set), resolved, then
// copied to the window unless it is hidden. Instanced draws, a directional shadow map with soft PCF,
// a full-screen sky, camera-facing dynamic geometry and the interface pass.
class GlRenderBackend final : public IRenderBackend {
public:
    struct Options {
        int msaaSamples = 4;
        int shadowMapSize = 2048;
    };

    // Null, with a warning, when the context lacks what the backend needs.
    static std::unique_ptr<GlRenderBackend> Create(SdlWindow& window, Options options);
    static std::unique_ptr<GlRenderBackend> Create(SdlWindow& window) { return Create(window, Options{}); }
    ~GlRenderBackend() override;

    // Draw at this size whatever the window's (0, 0: follow the window).
    void SetRenderSize(int width, int height);

    void BeginFrame() override;
    void RenderScene(const RenderFrame& frame) override;
    void RenderUi(const UiDrawList& list) override;
    void EndFrame() override;
    bool SaveScreenshotPng(const std::string& path) override;
    int DrawCalls() const override;
    bool IsHeadless() const override { return false; }

    // Drawn over the interface at the end of every frame, into the frame's own image (so screenshots
    // show it), with (width, height) of that image: the developer menu. Its draws are not counted in
    // DrawCalls, which stays the game's. {} removes it.
    using Overlay = std::function<void(int width, int height)>;
    void SetOverlay(Overlay overlay);

    // The last finished frame, RGBA rows from the top.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    int MsaaSamples() const;

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;

private:
    struct State;
    GlRenderBackend(SdlWindow& window, std::unique_ptr<State> state);

    SdlWindow& _window;
    std::unique_ptr<State> _s;
};

} // namespace Platform
