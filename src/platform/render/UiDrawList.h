#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <vector>

namespace Platform {

using TextureId = std::uint32_t; // 0 = plain white

// Screen-space textured quads for the interface, in pixels with the origin at the top-left.
// The interface toolkit fills one list per frame; the render backend draws it after the 3D scene,
// in order, with alpha blending. Buffers are reused from frame to frame.
struct UiVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

struct UiDrawCommand {
    TextureId texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Scissor rectangle in pixels; width 0 means no clipping.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0) to (u1, v1).
    void AddQuad(TextureId texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 Color color) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({x0, y0, u0, v0, color.r, color.g, color.b, color.a});
        vertices.push_back({x1, y0, u1, v0, color.r, color.g, color.b, color.a});
        vertices.push_back({x1, y1, u1, v1, color.r, color.g, color.b, color.a});
        vertices.push_back({x0, y1, u0, v1, color.r, color.g, color.b, color.a});
        if (commands.empty() || commands.back().texture != texture || commands.back().clipW != _clipW ||
            commands.back().clipX != _clipX || commands.back().clipY != _clipY || commands.back().clipH != _clipH)
            commands.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0, _clipX, _clipY, _clipW, _clipH});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
        commands.back().indexCount += 6;
    }
    void SetClip(int x, int y, int w, int h) {
        _clipX = x;
        _clipY = y;
        _clipW = w;
        _clipH = h;
    }
    void ResetClip() { SetClip(0, 0, 0, 0); }

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

private:
    int _clipX = 0, _clipY = 0, _clipW = 0, _clipH = 0;
};

// What the interface needs from the renderer: textures it can upload and the size of the screen.
class IUiRenderer {
public:
    virtual ~IUiRenderer() = default;
    // RGBA8 pixels, row-major from the top. Returns 0 on failure.
    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

} // namespace Platform
