#pragma once

#include "platform/render/gl/GlHandle.h"

namespace Platform {

// The off-screen surface a frame is drawn into: multisampled colour and depth when the driver allows it,
// resolved into a single-sample colour buffer that is read back for screenshots and copied to the window.
class GlRenderTarget {
public:
    // samples: wanted MSAA samples (clamped to what the driver offers; 0 = none).
    bool Resize(int width, int height, int samples);
    void BindForDrawing() const;
    // Resolves multisampling; afterwards the read framebuffer holds the final image.
    void Resolve() const;
    // Resolves and binds the single-sampled image for drawing over it (the interface, which gains nothing
    // from multisampling and would pay for every sample on a software rasteriser).
    void BindResolvedForDrawing() const;
    GLuint ReadFramebuffer() const { return _samples > 0 ? _resolveFbo.Get() : _sceneFbo.Get(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int Samples() const { return _samples; }

private:
    bool Build(int samples);

    int _width = 0;
    int _height = 0;
    int _samples = 0;
    int _wantedSamples = -1;
    GlFramebuffer _sceneFbo;
    GlRenderbuffer _sceneColor;
    GlRenderbuffer _sceneDepth;
    GlFramebuffer _resolveFbo;
    GlRenderbuffer _resolveColor;
};

} // namespace Platform
