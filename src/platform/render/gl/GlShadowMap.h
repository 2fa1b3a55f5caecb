#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/gl/GlHandle.h"

namespace Platform {

// Depth map seen from the directional light, compared in the lit shader (hardware PCF + Poisson taps).
class GlShadowMap {
public:
    bool Create(int size);
    bool Valid() const { return static_cast<bool>(_fbo); }
    int Size() const { return _size; }
    GLuint DepthTexture() const { return _depth.Get(); }
    void Bind() const;
    // Orthographic light view round the box, snapped to whole texels so it does not shimmer.
    void Fit(const Bounds& box, Vector3 lightDirection);
    const Matrix4x4& LightViewProjection() const { return _viewProj; }
    // World size of one texel.
    float TexelWorldSize() const { return _texelWorld; }

private:
    int _size = 0;
    GlFramebuffer _fbo;
    GlTexture _depth;
    Matrix4x4 _viewProj;
    float _texelWorld = 0.01f;
};

} // namespace Platform
