/*
 * Draws a frame with OpenGL in a fixed order: BeginFrame sizes and binds the off-screen target,
 * RenderScene uploads instance and vertex data and draws shadows, background and items, RenderUi
 * adds the interface on top, and EndFrame resolves the image, shows it and publishes the draw
 * count. The calls share State, which owns the programs, buffers and target, and they need the
 * window's context to be current. OpenGL state carries over between steps, so RenderScene sets
 * blending, depth writes and culling again before the draws that depend on them. ReadPixels and
 * SaveScreenshotPng read the resolved image, so they belong after EndFrame.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlHandle.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlUiPass.h"
#include "platform/sdl/SdlWindow.h"

#include <stb/stb_image_write.h>

#include <cstring>

namespace Platform {

namespace {
// Uniform locations looked up once by name, so the item loop makes no name queries. The lit and
// unlit programs each fill their own copy, since locations differ between programs; a uniform that
// a program lacks stays -1, and OpenGL ignores writes to -1.
struct MeshUniforms {
    GLint viewProj = -1, lightViewProj = -1, texST = -1, normalOffset = -1;
    GLint toLight = -1, lightColor = -1, ambient = -1, cameraPos = -1;
    GLint shadowOn = -1, shadowStrength = -1, shadowSoftness = -1, shadowTexel = -1, gloss = -1,
          specular = -1;
    void Load(const GlProgram& p) {
        viewProj = p.Uniform("uViewProj");
        lightViewProj = p.Uniform("uLightViewProj");
        texST = p.Uniform("uTexST");
        normalOffset = p.Uniform("uShadowNormalOffset");
        toLight = p.Uniform("uToLight");
        lightColor = p.Uniform("uLightColor");
        ambient = p.Uniform("uAmbient");
        cameraPos = p.Uniform("uCameraPos");
        shadowOn = p.Uniform("uShadowOn");
        shadowStrength = p.Uniform("uShadowStrength");
        shadowSoftness = p.Uniform("uShadowSoftness");
        shadowTexel = p.Uniform("uShadowTexel");
        gloss = p.Uniform("uGloss");
        specular = p.Uniform("uSpecular");
    }
};

void SetBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Colour is weighted by source alpha, but alpha is accumulated with factor ONE: drawing
        // alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would
        // give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // The destination keeps its colour in full and its alpha unchanged, so a glow with alpha 0
        // adds nothing.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

// Packs scale into xy and offset into zw of one vec4; the program that owns loc must be in use.
void TexST(GLint loc, const Material& m, int id) {
    const Vector2 s = m.GetTextureScale(id), o = m.GetTextureOffset(id);
    glUniform4f(loc, s.x, s.y, o.x, o.y);
}
} // namespace

// The member initialisers compile the programs, so a State can only be constructed while the
// context is current. instanceBytes and dynamicBytes hold buffer capacity, not the bytes in use.
// drawCalls counts the frame in progress; lastDrawCalls is the finished frame's total.
struct GlRenderBackend::State {
    GlRenderBackend::Options options;
    GlProgram lit{"lit", GlShaderSources::LIT_VERTEX, GlShaderSources::LIT_FRAGMENT};
    GlProgram unlit{"unlit", GlShaderSources::LIT_VERTEX, GlShaderSources::UNLIT_FRAGMENT};
    GlProgram shadow{"shadow", GlShaderSources::SHADOW_VERTEX, GlShaderSources::SHADOW_FRAGMENT};
    GlProgram sky{"sky", GlShaderSources::SKY_VERTEX, GlShaderSources::SKY_FRAGMENT};
    GlProgram dynamic{"dynamic", GlShaderSources::DYNAMIC_VERTEX, GlShaderSources::DYNAMIC_FRAGMENT};
    MeshUniforms litU, unlitU;
    GLint shadowLightVP = -1;
    GLint skyMainST = -1, skySecondST = -1, skyFade = -1;
    GLint dynViewProj = -1, dynTexST = -1, dynEmission = -1;
    GlResourceCache cache;
    GlRenderTarget target;
    GlShadowMap shadowMap;
    GlUiPass ui;
    GlBuffer instanceVbo;
    size_t instanceBytes = 0;
    GlVertexArray dynamicVao;
    GlBuffer dynamicVbo;
    size_t dynamicBytes = 0;
    GlVertexArray emptyVao;
    int fixedWidth = 0, fixedHeight = 0;
    int drawCalls = 0, lastDrawCalls = 0;
    std::uint64_t frames = 0;
    std::vector<std::uint8_t> readback;
};

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(SdlWindow& window, Options options) {
    window.MakeCurrent();
    auto s = std::make_unique<State>();
    s->options = options;
    // These programs are required. Returning here destroys the State while the context is still
    // current, so its OpenGL objects can be deleted.
    if (!s->lit.Valid() || !s->unlit.Valid() || !s->sky.Valid() || !s->dynamic.Valid() || !s->ui.Valid()) {
        Log::Warning("renderer: shaders unavailable; no OpenGL rendering");
        return nullptr;
    }
    // Shadows are optional: on failure RenderScene finds one of the two invalid and skips the
    // shadow pass. The map is not created when the program failed, and a size of 0 or less becomes
    // 2048.
    if (!s->shadow.Valid() || !s->shadowMap.Create(options.shadowMapSize > 0 ? options.shadowMapSize : 2048))
        Log::Warning("renderer: shadows unavailable");
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(window, std::move(s)));
}

GlRenderBackend::GlRenderBackend(SdlWindow& window, std::unique_ptr<State> state)
    : _window(window), _s(std::move(state)) {
    State& s = *_s;
    s.litU.Load(s.lit);
    s.unlitU.Load(s.unlit);
    s.shadowLightVP = s.shadow.Uniform("uLightViewProj");
    s.skyMainST = s.sky.Uniform("uMainST");
    s.skySecondST = s.sky.Uniform("uSecondST");
    s.skyFade = s.sky.Uniform("uFade");
    s.dynViewProj = s.dynamic.Uniform("uViewProj");
    s.dynTexST = s.dynamic.Uniform("uTexST");
    s.dynEmission = s.dynamic.Uniform("uEmission");
    s.instanceVbo.Reset(GlGenBuffer());
    s.dynamicVbo.Reset(GlGenBuffer());
    s.dynamicVao.Reset(GlGenVertexArray());
    s.emptyVao.Reset(GlGenVertexArray());
    // The vertex array records these pointers together with the buffer bound at the time, so
    // dynamicVbo has to be bound first. Later glBufferData calls keep the same buffer name, so
    // this setup stays valid.
    glBindVertexArray(s.dynamicVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo.Get());
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, r)));
    glBindVertexArray(0);
    // Meshes wind so that the cross product of their edges points outwards; the view's handedness flip makes
    // those faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Gives the target a size right away, so ScreenWidth, ScreenHeight and MsaaSamples have values
    // before the first frame.
    BeginFrame();
    Log::Dev("renderer: OpenGL " + _window.GlVersion() + ", " + std::to_string(s.target.Samples()) +
             "x MSAA");
}

GlRenderBackend::~GlRenderBackend() {
    // _s is destroyed after this body, and its handles call OpenGL to delete their objects.
    _window.MakeCurrent();
}

// Both sides must be positive or the fixed size is dropped: (1280, 0) is stored as (0, 0). The
// change takes effect at the next BeginFrame.
void GlRenderBackend::SetRenderSize(int width, int height) {
    _s->fixedWidth = width > 0 && height > 0 ? width : 0;
    _s->fixedHeight = width > 0 && height > 0 ? height : 0;
}

int GlRenderBackend::DrawCalls() const {
    return _s->lastDrawCalls;
}
int GlRenderBackend::MsaaSamples() const {
    return _s->target.Samples();
}
int GlRenderBackend::ScreenWidth() const {
    return _s->target.Width();
}
int GlRenderBackend::ScreenHeight() const {
    return _s->target.Height();
}

void GlRenderBackend::BeginFrame() {
    State& s = *_s;
    int w = s.fixedWidth, h = s.fixedHeight;
    if (w <= 0 || h <= 0) _window.DrawableSize(w, h);
    // Resize returns early when nothing changed, so it can run each frame and pick up a resized
    // window.
    s.target.Resize(w, h, s.options.msaaSamples);
    s.target.BindForDrawing();
    s.drawCalls = 0;
}

void GlRenderBackend::RenderScene(const RenderFrame& frame) {
    State& s = *_s;
    s.target.BindForDrawing();
    // glClear obeys the depth mask and the scissor rectangle, so both are reset first or part of
    // the last frame would survive.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (!frame.hasCamera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // Upload this pass's instance and dynamic data once; draws point into it.
    const size_t ibytes = frame.instances.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo.Get());
    // Capacity grows to twice the need and never shrinks: 1000 bytes allocate 2000, a later 1500
    // fits, 2400 raises it to 4800.
    if (ibytes > s.instanceBytes) s.instanceBytes = ibytes * 2;
    if (s.instanceBytes > 0) {
        // Passing null gives the buffer fresh storage of the full capacity, so the driver need not
        // wait for draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceBytes), nullptr, GL_STREAM_DRAW);
        if (ibytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), frame.instances.data());
    }
    const size_t dbytes = frame.dynamicVertices.size() * sizeof(DynamicVertex);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo.Get());
    if (dbytes > s.dynamicBytes) s.dynamicBytes = dbytes * 2;
    if (s.dynamicBytes > 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.dynamicBytes), nullptr, GL_STREAM_DRAW);
        if (dbytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dbytes),
                            frame.dynamicVertices.data());
    }

    // Binds the mesh's vertex array, points its per-instance attributes at the item's first
    // instance and returns the index count. OpenGL 3.3 has no base-instance draw, so the offset
    // goes into the pointers, which must be set again for each item.
    auto bindMesh = [&s](const DrawItem& item) -> GLsizei {
        GlResourceCache::MeshEntry* e = s.cache.Mesh(*item.mesh);
        glBindVertexArray(e->vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo.Get());
        const size_t base = static_cast<size_t>(item.first) * sizeof(InstanceData);
        const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
        // Six vec4 rows per instance at locations 3 to 8. Row 2 of instance 10 starts at 10 *
        // sizeof(InstanceData) + 32 bytes; divisor 1 moves on once per instance rather than per
        // vertex.
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + i, 1);
        }
        return e->indexCount;
    };

    // Shadow pass.
    const LightData& light = frame.light;
    // One missing piece turns shadows off for the whole pass; the lit draws below then get
    // uShadowOn = 0.
    const bool shadows = light.present && light.shadows && s.shadowMap.Valid() && s.shadow.Valid() &&
                         frame.hasShadowBounds && frame.ShadowCasterCount() > 0;
    if (shadows) {
        s.shadowMap.Fit(frame.shadowBounds, light.direction);
        s.shadowMap.Bind();
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Both faces are drawn into the map, and the polygon offset pushes the stored depths away
        // from the light to keep surfaces from shadowing themselves.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        s.shadow.Use();
        glUniformMatrix4fv(s.shadowLightVP, 1, GL_FALSE, s.shadowMap.LightViewProjection().m.data());
        for (const DrawItem& item : frame.items) {
            if (!item.mesh || !item.castShadows) continue;
            const GLsizei n = bindMesh(item);
            glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(item.count));
            ++s.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        s.target.BindForDrawing();
    }

    // Background.
    const ViewData& view = frame.view;
    switch (view.clear) {
    case CameraClear::Skybox:
        if (frame.sky && s.sky.Valid()) {
            // Depth is cleared while writes are still enabled. The sky then draws without testing
            // or writing depth, so items drawn later land in front of it.
            glClear(GL_DEPTH_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            s.sky.Use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, s.cache.Texture(frame.sky->GetTexture(Material::MainTexId()).get()));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D,
                          s.cache.Texture(frame.sky->GetTexture(Material::SecondTexId()).get()));
            s.sky.SetSampler("uMainTex", 0);
            s.sky.SetSampler("uSecondTex", 1);
            TexST(s.skyMainST, *frame.sky, Material::MainTexId());
            TexST(s.skySecondST, *frame.sky, Material::SecondTexId());
            glUniform1f(s.skyFade, frame.sky->GetFloat(Material::FadeId()));
            // The core profile refuses to draw without a vertex array, even for three vertices
            // with no attributes.
            glBindVertexArray(s.emptyVao.Get());
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++s.drawCalls;
            glDepthMask(GL_TRUE);
            break;
        }
        [[fallthrough]];
    case CameraClear::SolidColor:
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }

    // Per-pass uniforms of the mesh programs.
    const Color lc = light.present ? light.color * light.intensity : Color::Black();
    const Vector3 toLight = light.present ? -light.direction : Vector3::Up();
    // Penumbra radius in shadow-map texels.
    const float softness = light.softShadows ? 4.5f : 1.2f;
    for (auto [prog, u] : {std::pair{&s.lit, &s.litU}, std::pair{&s.unlit, &s.unlitU}}) {
        prog->Use();
        glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, view.viewProjection.m.data());
        glUniformMatrix4fv(u->lightViewProj, 1, GL_FALSE, s.shadowMap.LightViewProjection().m.data());
        glUniform3f(u->toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(u->lightColor, lc.r, lc.g, lc.b);
        glUniform3f(u->ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        glUniform3f(u->cameraPos, view.position.x, view.position.y, view.position.z);
        glUniform1f(u->shadowStrength, light.shadowStrength);
        glUniform1f(u->shadowSoftness, softness);
        // One texel in texture coordinates, for example 1 / 2048 = 0.00049; 0 when there is no
        // map, which avoids dividing by zero.
        const float texel = s.shadowMap.Size() > 0 ? 1.0f / static_cast<float>(s.shadowMap.Size()) : 0.0f;
        glUniform2f(u->shadowTexel, texel, texel);
        glUniform1f(u->normalOffset, s.shadowMap.TexelWorldSize() * 1.5f);
        prog->SetSampler("uMainTex", 0);
        prog->SetSampler("uShadowMap", 1);
    }
    s.dynamic.Use();
    glUniformMatrix4fv(s.dynViewProj, 1, GL_FALSE, view.viewProjection.m.data());
    s.dynamic.SetSampler("uMainTex", 0);
    // The sky also uses unit 1, so the shadow map has to be bound after the background.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowMap.DepthTexture());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Null although the dynamic program is in use, so the first item always selects its own. Items
    // are drawn in list order, which blended ones depend on.
    const GlProgram* current = nullptr;
    for (const DrawItem& item : frame.items) {
        const Material& m = *item.material;
        SetBlend(m.Blend());
        glDepthMask(m.DepthWrite() ? GL_TRUE : GL_FALSE);
        const GLuint tex = s.cache.Texture(m.MainTexture().get());
        if (item.mesh) {
            const bool isLit = m.Kind() == ShaderKind::Lit;
            const GlProgram* prog = isLit ? &s.lit : &s.unlit;
            const MeshUniforms& u = isLit ? s.litU : s.unlitU;
            if (current != prog) {
                prog->Use();
                current = prog;
            }
            // Lit meshes are closed solids: a fading one shows its front only, never its far side through
            // itself. Unlit ones (sprites, glows) may be seen from either side.
            if (m.IsTransparent() && !isLit)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            TexST(u.texST, m, Material::MainTexId());
            if (isLit) {
                glUniform1f(u.shadowOn, shadows && item.receiveShadows ? 1.0f : 0.0f);
                static const int glossId = Material::PropertyToID("_Glossiness");
                static const int specularId = Material::PropertyToID("_Specular");
                glUniform1f(u.gloss, m.GetFloat(glossId, 0.5f));
                glUniform1f(u.specular, m.GetFloat(specularId, 0.35f));
            }
            const GLsizei n = bindMesh(item);
            glDrawElementsInstanced(GL_TRIANGLES, n, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(item.count));
        } else {
            // Without a mesh, first and count are a vertex range in the dynamic buffer, drawn
            // unindexed as triangles, so count should be a multiple of 3. For a mesh they are a
            // range of instances.
            if (current != &s.dynamic) {
                s.dynamic.Use();
                current = &s.dynamic;
            }
            glDisable(GL_CULL_FACE);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            TexST(s.dynTexST, m, Material::MainTexId());
            const Color e = m.Emission();
            glUniform3f(s.dynEmission, e.r, e.g, e.b);
            glBindVertexArray(s.dynamicVao.Get());
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(item.first), static_cast<GLsizei>(item.count));
        }
        ++s.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::RenderUi(const UiDrawList& list) {
    State& s = *_s;
    s.target.BindForDrawing();
    s.drawCalls += s.ui.Draw(list, s.target.Width(), s.target.Height(), s.cache.White());
}

void GlRenderBackend::EndFrame() {
    State& s = *_s;
    // Resolve leaves the finished image bound for reading, so only the draw side has to be
    // switched to the window.
    s.target.Resolve();
    if (!_window.Hidden()) {
        int dw = 0, dh = 0;
        _window.DrawableSize(dw, dh);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool same = dw == s.target.Width() && dh == s.target.Height();
        // Equal sizes copy pixel for pixel; a fixed 1920x1080 frame in a 1280x720 window is scaled
        // with linear filtering.
        glBlitFramebuffer(0, 0, s.target.Width(), s.target.Height(), 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        _window.SwapBuffers();
    } else {
        glFlush();
    }
    s.lastDrawCalls = s.drawCalls;
    if (++s.frames % 300 == 0) s.cache.Sweep();
}

// On failure width and height are already set, while rgba is left as it was.
bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    State& s = *_s;
    width = s.target.Width();
    height = s.target.Height();
    const size_t row = static_cast<size_t>(width) * 4;
    s.readback.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.ReadFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, s.readback.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Warning("renderer: reading the frame back failed");
        return false;
    }
    // GL rows start at the bottom.
    rgba.resize(s.readback.size());
    // Output row 0 comes from the last source row: with height 3 the source rows are 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    &s.readback[static_cast<size_t>(height - 1 - y) * row], row);
    return true;
}

bool GlRenderBackend::SaveScreenshotPng(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return false;
    // Alpha left by the draws could make parts of the PNG see-through; bytes 3, 7, 11 and so on
    // are set to opaque.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Warning("screenshot: cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

// The interface's texture ids belong to the UI pass, not to the scene's resource cache.
TextureId GlRenderBackend::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    return _s->ui.CreateTexture(width, height, rgba);
}
void GlRenderBackend::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    _s->ui.UpdateTexture(id, width, height, rgba);
}
void GlRenderBackend::DestroyTexture(TextureId id) {
    _s->ui.DestroyTexture(id);
}

} // namespace Platform
