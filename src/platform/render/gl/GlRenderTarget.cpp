/*
 * Owns the off-screen image a frame is drawn into: a colour and depth framebuffer, multisampled
 * when possible, plus a single-sample colour copy when it is. Resize creates them through Build,
 * BindForDrawing directs draws there, and Resolve produces the image that can be read. Build
 * leaves the default framebuffer bound, so BindForDrawing has to follow a rebuild.
 */
#include "platform/render/gl/GlRenderTarget.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Platform {

bool GlRenderTarget::Resize(int width, int height, int samples) {
    // Framebuffer storage needs a non-zero size; a 0x0 window gets a 1x1 image.
    width = std::max(1, width);
    height = std::max(1, height);
    // Compares with the requested sample count, not the one in use: asking for 16 where the limit
    // is 8 builds 8 once, whereas comparing with 8 would rebuild on every call.
    if (width == _width && height == _height && samples == _wantedSamples && _sceneFbo) return true;
    _width = width;
    _height = height;
    _wantedSamples = samples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int s = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (Build(s)) return true;
    if (s > 0) {
        Log::Warning("render target: multisampling unavailable; drawing without it");
        if (Build(0)) return true;
    }
    Log::Warning("render target: cannot create the frame buffer");
    return false;
}

bool GlRenderTarget::Build(int samples) {
    _samples = samples;
    _sceneFbo.Reset(GlGenFramebuffer());
    _sceneColor.Reset(GlGenRenderbuffer());
    _sceneDepth.Reset(GlGenRenderbuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo.Get());
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneColor.Get());
    // Colour and depth need the same sample count for a complete framebuffer; 0 gives ordinary
    // single-sample storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor.Get());
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth.Get());
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    _resolveFbo.Reset();
    _resolveColor.Reset();
    if (ok && samples > 0) {
        _resolveFbo.Reset(GlGenFramebuffer());
        _resolveColor.Reset(GlGenRenderbuffer());
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo.Get());
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor.Get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor.Get());
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlRenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo.Get());
    glViewport(0, 0, _width, _height);
}

void GlRenderTarget::BindResolvedForDrawing() const {
    Resolve();
    // Draws from here on go onto the resolved image; a later Resolve of a multisampled target
    // would overwrite them.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ReadFramebuffer());
    glViewport(0, 0, _width, _height);
}

void GlRenderTarget::Resolve() const {
    if (_samples == 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo.Get());
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo.Get());
    // A multisample resolve needs equal source and destination sizes. Depth is not copied, as the
    // resolve framebuffer has only colour.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo.Get());
}

} // namespace Platform
