/*
 * Owns a depth-only framebuffer and computes the light's view of a box for it. Create() must come
 * first, since Fit() divides by the size it stores. Fit() then sets the matrix and Bind() directs
 * drawing into the map.
 */
#include "platform/render/gl/GlShadowMap.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Platform {

bool GlShadowMap::Create(int size) {
    _size = size;
    _depth.Reset(GlGenTexture());
    glBindTexture(GL_TEXTURE_2D, _depth.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return a comparison result instead of a depth: 1 where the reference is no
    // farther than the stored depth, blended over neighbouring texels by the linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    _fbo.Reset(GlGenFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth.Get(), 0);
    // With no colour attachment, the default draw and read buffers would leave the framebuffer
    // incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("shadow map: frame buffer incomplete; shadows off");
        _fbo.Reset();
        _depth.Reset();
    }
    return ok;
}

void GlShadowMap::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glViewport(0, 0, _size, _size);
}

void GlShadowMap::Fit(const Bounds& box, Vector3 dir) {
    dir = dir.Normalized();
    if (dir.SqrMagnitude() == 0.0f) dir = Vector3::Down();
    // Whole units keep the projection steady while pieces move inside the box.
    const float radius = std::clamp(std::ceil(box.extents.Magnitude()), 1.0f, 80.0f);
    // A nearly vertical light needs another up vector, because one parallel to the direction gives
    // no usable rotation.
    const Quaternion rot =
        Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    const Quaternion inv = Quaternion::Inverse(rot);
    // A radius of 8 on a 2048 map gives 16 / 2048 = 0.0078 units per texel.
    _texelWorld = 2.0f * radius / static_cast<float>(_size);
    Vector3 c = inv * box.center;
    c.x = std::floor(c.x / _texelWorld) * _texelWorld;
    c.y = std::floor(c.y / _texelWorld) * _texelWorld;
    const Vector3 centre = rot * c;
    const Matrix4x4 view = Matrix4x4::View(centre - dir * (radius * 2.0f), rot);
    const Matrix4x4 proj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.05f, radius * 4.0f);
    _viewProj = proj * view;
}

} // namespace Platform
