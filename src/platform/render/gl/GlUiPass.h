#pragma once

#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlHandle.h"
#include "platform/render/gl/GlProgram.h"

#include <unordered_map>

namespace Platform {

// Draws the interface list over the scene: pixel coordinates from the top-left, alpha blending, scissor
// clipping. Also owns the interface's textures.
class GlUiPass {
public:
    GlUiPass();
    bool Valid() const { return _program.Valid(); }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba);
    void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba);
    void DestroyTexture(TextureId id);
    bool HasTexture(TextureId id) const { return id == 0 || _textures.count(id) != 0; }

    // Returns the number of draw calls issued.
    int Draw(const UiDrawList& list, int targetWidth, int targetHeight, GLuint white);

private:
    GlProgram _program;
    GlVertexArray _vao;
    GlBuffer _vbo;
    GlBuffer _ibo;
    size_t _vboBytes = 0;
    size_t _iboBytes = 0;
    GLint _screenLoc = -1;
    TextureId _next = 1;
    std::unordered_map<TextureId, GlTexture> _textures;
};

} // namespace Platform
