/*
 * Draws the interface's triangle list over the bound framebuffer and owns the textures its
 * commands refer to. Callers create textures and keep the ids; Draw() copies the whole list into
 * two growing buffers, then issues one draw call per usable command, in list order, so later
 * commands cover earlier ones.
 */
#include "platform/render/gl/GlUiPass.h"

#include "platform/core/Log.h"
#include "platform/render/gl/GlShaderSources.h"

#include <cstddef>

namespace Platform {

GlUiPass::GlUiPass() : _program("ui", GlShaderSources::UI_VERTEX, GlShaderSources::UI_FRAGMENT) {
    _screenLoc = _program.Uniform("uScreen");
    _vao.Reset(GlGenVertexArray());
    _vbo.Reset(GlGenBuffer());
    _ibo.Reset(GlGenBuffer());
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    // Bound while the vertex array is, so the vertex array remembers it and Draw() need not bind
    // the index buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Get());
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Reads four floats starting at r, so the other colour channels must follow it directly in
    // UiVertex.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    _textures.reserve(128);
}

// Returns 0 for an image it cannot use. In Draw() an id without a texture falls back to the white
// one.
TextureId GlUiPass::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Warning("interface texture: bad image; not created");
        return 0;
    }
    GlTexture tex(GlGenTexture());
    glBindTexture(GL_TEXTURE_2D, tex.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const TextureId id = _next++;
    _textures.emplace(id, std::move(tex));
    return id;
}

void GlUiPass::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    auto it = _textures.find(id);
    if (it == _textures.end() || width <= 0 || height <= 0 || !rgba) {
        Log::Warning("interface texture: bad update ignored");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, it->second.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Replaces the whole image, so the size may change under the same id. Filter and wrap settings
    // belong to the texture object and carry over from CreateTexture().
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlUiPass::DestroyTexture(TextureId id) {
    _textures.erase(id);
}

int GlUiPass::Draw(const UiDrawList& list, int targetWidth, int targetHeight, GLuint white) {
    if (!_program.Valid() || list.commands.empty() || list.vertices.empty()) return 0;
    const size_t vbytes = list.vertices.size() * sizeof(UiVertex);
    const size_t ibytes = list.indices.size() * sizeof(std::uint32_t);
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    if (vbytes > _vboBytes) {
        // Doubling keeps a slowly growing interface from reallocating each frame: a need of 3000
        // bytes reserves 6000. The new storage has no contents, so the full copy below must
        // follow.
        _vboBytes = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    if (ibytes > _iboBytes) {
        _iboBytes = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_iboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());

    _program.Use();
    glUniform2f(_screenLoc, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    _program.SetSampler("uTex", 0);
    glDisable(GL_DEPTH_TEST);
    // Depth test, depth writes, culling and blending are not restored on return, so a later pass
    // must set what it needs, and clearing depth needs the mask on again.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0) continue;
        if (static_cast<size_t>(c.firstIndex) + c.indexCount > list.indices.size()) {
            Log::Warning("interface draw command past the index list; skipped");
            continue;
        }
        // A clip without positive width and height means no clipping. On a target 600 high, clipY
        // 100 and clipH 50 put the scissor's bottom edge at 450.
        if (c.clipW > 0 && c.clipH > 0) {
            glEnable(GL_SCISSOR_TEST);
            // The list's clip is from the top-left; GL's scissor from the bottom-left.
            glScissor(c.clipX, targetHeight - (c.clipY + c.clipH), c.clipW, c.clipH);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        auto it = _textures.find(c.texture);
        glBindTexture(GL_TEXTURE_2D, it != _textures.end() ? it->second.Get() : white);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // A scissor left on would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

} // namespace Platform
