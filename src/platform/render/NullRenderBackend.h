#pragma once

#include "platform/render/IRenderBackend.h"

#include <cstdint>
#include <vector>

namespace Platform {

// Backend for machines without a display: accepts every call, keeps its screen size and counts the draw
// calls a real backend would issue (shadow casters, sky, scene items, interface commands).
class NullRenderBackend final : public IRenderBackend {
public:
    explicit NullRenderBackend(int width = 540, int height = 960);

    void SetSize(int width, int height);

    void BeginFrame() override;
    void RenderScene(const RenderFrame& frame) override;
    void RenderUi(const UiDrawList& list) override;
    void EndFrame() override;
    bool SaveScreenshotPng(const std::string& path) override;
    int DrawCalls() const override { return _lastDrawCalls; }
    bool IsHeadless() const override { return true; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId id) override;
    int ScreenWidth() const override { return _width; }
    int ScreenHeight() const override { return _height; }

    int FramesRendered() const { return _frames; }
    bool TextureExists(TextureId id) const;

private:
    int _width;
    int _height;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
    int _frames = 0;
    TextureId _nextTexture = 1;
    std::vector<TextureId> _textures;
};

} // namespace Platform
