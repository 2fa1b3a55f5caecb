// Frame cost of a domino stage.
//
// stage500, stage2000: engine update plus render submission through the null backend (the GPU left out),
// the draw calls that frame issues, and heap allocations per frame once warmed up.
//
// gl2000, gl2000fall, gl2000full: the 2,000-domino field drawn by the renderer on the OpenGL backend at
// 540 x 960 (under a private Xvfb when there is no display; on these machines that is Mesa's llvmpipe),
// timed to glFinish: standing (as before a throw), with a wave of some 80 dominoes toppling every frame,
// and standing with the full mesh everywhere (no levels of detail, the mesh itself in the shadow map).
// Beside each, frame by frame in the same run, the anchor: a minimal instanced renderer written here,
// drawing the same dominoes' full mesh in one pass (one draw, a plain Lambert shader, no shadows) into a
// target of the backend's sample count (anchor_ms) and a single-sampled one (anchor_1x_ms); box_ms, the
// first with 12-triangle boxes, the floor of what the driver can do. Medians of wall time; the _cpu_ms
// figures are the CPU time of every thread (the driver's too).
//
// `--summary` prints one line per scene; `--shots DIR` also writes the last frame of each GL scene and of
// the anchor there as PNGs.
#include "app/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/SummaryFlag.h"
#include "support/XvfbServer.h"

namespace {

using namespace Platform;
using App::BuildDemoScene;
using App::DemoScene;
using App::DemoSceneOptions;
using Clock = std::chrono::steady_clock;

constexpr int SCREEN_WIDTH = 540;
constexpr int SCREEN_HEIGHT = 960;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// CPU time of the whole process (the driver's threads too), in milliseconds.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A frame's wall time and the CPU time all threads spent on it.
struct Timing {
    double wall = 0, cpu = 0;
};

struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = CpuMs();
    Timing Stop() const { return {Ms(wall, Clock::now()), CpuMs() - cpu}; }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A stage whose dominoes change colour every frame, as during play, so property blocks are exercised.
struct Stage {
    explicit Stage(int dominoes) : renderer(engine, backend) {
        DemoSceneOptions o;
        o.dominoCount = dominoes;
        scene = BuildDemoScene(engine, o);
    }
    void Frame() {
        ++frame;
        const int colorId = Material::ColorId();
        for (size_t i = 0; i < scene.dominoes.size(); ++i) {
            const float t = static_cast<float>((frame + static_cast<int>(i)) % 60) / 60.0f;
            scene.dominoes[i]->PropertyBlock().SetColor(colorId, Color(t, 1.0f - t, 0.5f));
        }
        engine.RunFrame(1.0f / 60.0f);
        renderer.Render();
    }
    Engine engine;
    NullRenderBackend backend;
    Renderer renderer;
    DemoScene scene;
    int frame = 0;
};

void BM_StageFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i)
        stage.Frame();
    const long long before = BenchSupport::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        stage.Frame();
        ++frames;
    }
    state.counters["draw_calls"] = stage.backend.DrawCalls();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(frames)
               : 0.0;
}
BENCHMARK(BM_StageFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void CpuSummary() {
    for (int dominoes : {500, 2000}) {
        Stage stage(dominoes);
        for (int i = 0; i < 30; ++i)
            stage.Frame();
        const int frames = 300;
        std::vector<double> ms;
        ms.reserve(frames);
        const long long before = BenchSupport::Allocations();
        for (int i = 0; i < frames; ++i) {
            const auto t0 = Clock::now();
            stage.Frame();
            ms.push_back(Ms(t0, Clock::now()));
        }
        const long long allocs = BenchSupport::Allocations() - before;
        std::printf("scene=stage%d frame_cpu_median_ms=%.3f draw_calls=%d allocs_per_frame=%g\n", dominoes,
                    Median(ms), stage.backend.DrawCalls(), static_cast<double>(allocs) / frames);
    }
}

// The minimal instanced renderer the backend is measured against: one program (a transform and a
// Lambert term), one vertex array, the instances' matrices uploaded every frame, one draw into a colour and
// depth target of the given sample count (resolved as the backend resolves its own, when multisampled).
class InstancedAnchor {
public:
    explicit InstancedAnchor(int samples)
        : _samples(samples), _program("anchor", R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = mat3(model) * aNormal;
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)",
                                      R"(#version 330 core
in vec3 vNormal;
out vec4 fragColor;
void main() {
    float d = max(dot(normalize(vNormal), normalize(vec3(0.3, 1.0, 0.5))), 0.0);
    fragColor = vec4(vec3(0.25 + 0.75 * d), 1.0);
}
)") {
        glGenFramebuffers(2, _fbo);
        glGenRenderbuffers(3, _rbo);
        glBindRenderbuffer(GL_RENDERBUFFER, _rbo[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, SCREEN_WIDTH, SCREEN_HEIGHT);
        glBindRenderbuffer(GL_RENDERBUFFER, _rbo[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, SCREEN_WIDTH,
                                         SCREEN_HEIGHT);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _rbo[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _rbo[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, _rbo[2]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, SCREEN_WIDTH, SCREEN_HEIGHT);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _rbo[2]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGenVertexArrays(1, &_vao);
        glGenBuffers(3, _vbo);
        _viewProj = _program.Uniform("uViewProj");
    }
    ~InstancedAnchor() {
        glDeleteBuffers(3, _vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteRenderbuffers(3, _rbo);
        glDeleteFramebuffers(2, _fbo);
    }
    InstancedAnchor(const InstancedAnchor&) = delete;
    InstancedAnchor& operator=(const InstancedAnchor&) = delete;

    bool Valid() const { return _program.Valid(); }

    void SetMesh(const Mesh& mesh) {
        std::vector<float> v;
        v.reserve(mesh.vertices.size() * 6);
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vector3 p = mesh.vertices[i], n = mesh.normals[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo[2]);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                  reinterpret_cast<const void*>(i * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
        glBindVertexArray(0);
        _indexCount = static_cast<GLsizei>(mesh.indices.size());
    }

    // One frame of the given instances, to glFinish.
    Timing Draw(const std::vector<Matrix4x4>& models, const Matrix4x4& viewProj) {
        const Stopwatch watch;
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo[0]);
        glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW); // the engine's meshes, seen from outside, turn clockwise on screen
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _program.Use();
        glUniformMatrix4fv(_viewProj, 1, GL_FALSE, viewProj.m.data());
        glBindBuffer(GL_ARRAY_BUFFER, _vbo[2]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Matrix4x4)),
                     models.data(), GL_STREAM_DRAW);
        glBindVertexArray(_vao);
        glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(models.size()));
        glBindVertexArray(0);
        if (_samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo[0]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo[1]);
            glBlitFramebuffer(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glFinish();
        return watch.Stop();
    }

    bool SavePng(const std::string& path) {
        std::vector<std::uint8_t> px(static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT * 4));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _samples > 0 ? _fbo[1] : _fbo[0]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        stbi_flip_vertically_on_write(1);
        const bool ok =
            stbi_write_png(path.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, 4, px.data(), SCREEN_WIDTH * 4) != 0;
        stbi_flip_vertically_on_write(0);
        return ok;
    }

private:
    int _samples;
    GlProgram _program;
    GLuint _fbo[2] = {}, _rbo[3] = {}, _vao = 0, _vbo[3] = {};
    GLint _viewProj = -1;
    GLsizei _indexCount = 0;
};

// The demo stage of 2,000 dominoes drawn by the engine's renderer on the OpenGL backend.
struct GlStage {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderBackend> backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    DemoScene scene;
    std::vector<Quaternion> upright;
    std::vector<std::pair<std::vector<MeshLod>, std::shared_ptr<Mesh>>> lods;
    int frame = 0;

    bool Open(int dominoes) {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window = SdlWindow::Create(o);
        if (!window) return false;
        backend = GlRenderBackend::Create(*window);
        if (!backend) return false;
        backend->SetRenderSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<Renderer>(*engine, *backend);
        DemoSceneOptions options;
        options.dominoCount = dominoes;
        scene = BuildDemoScene(*engine, options);
        for (MeshRenderer* d : scene.dominoes)
            upright.push_back(d->GetTransform().Rotation());
        renderer->Render(); // the backend takes its size
        return true;
    }
    // The dominoes drawn with their full mesh everywhere (and into the shadow map), or as the scene has them.
    void UseFullMeshes(bool full) {
        if (lods.empty())
            for (const MeshRenderer* d : scene.dominoes)
                lods.push_back({d->Lods(), d->ShadowCaster()});
        for (size_t i = 0; i < scene.dominoes.size(); ++i) {
            scene.dominoes[i]->SetLods(full ? std::vector<MeshLod>{} : lods[i].first);
            scene.dominoes[i]->SetShadowCaster(full ? nullptr : lods[i].second);
        }
    }
    ~GlStage() {
        renderer.reset();
        engine.reset();
        backend.reset();
        window.reset();
    }

    // A wave runs down the stage: every frame the next dominoes start to tip and the earlier ones lie
    // further over, up to 75 degrees (some 80 are moving at any time).
    void Topple() {
        const int n = static_cast<int>(scene.dominoes.size());
        for (int i = 0; i < n; ++i) {
            const int age = frame - i / 2;
            if (age < 0 || age > 40) continue;
            const float tilt = 75.0f * static_cast<float>(age) / 40.0f;
            scene.dominoes[static_cast<size_t>(i)]->GetTransform().SetRotation(
                upright[static_cast<size_t>(i)] * Quaternion::AngleAxis(tilt, Vector3::Forward()));
        }
    }

    Timing Frame(bool topple) {
        if (topple) Topple();
        ++frame;
        engine->RunFrame(1.0f / 60.0f);
        const Stopwatch watch;
        renderer->Render();
        glFinish();
        return watch.Stop();
    }

    void Models(std::vector<Matrix4x4>& out) const {
        out.clear();
        for (const MeshRenderer* d : scene.dominoes)
            out.push_back(d->GetTransform().LocalToWorldMatrix());
    }

    // Triangles of the last frame's camera pass.
    long Triangles() const {
        long n = 0;
        for (const DrawItem& d : renderer->LastFrame().items)
            if (d.mesh) n += static_cast<long>(d.mesh->indices.size() / 3) * d.count;
        return n;
    }
};

struct GlFigures {
    Timing frame, anchor, anchor1x, box;
};

struct Samples {
    std::vector<double> wall, cpu;
    void Add(Timing t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    Timing Median() const { return {::Median(wall), ::Median(cpu)}; }
};

// Frames of the stage and of the anchors interleaved, so that all see the same load of the machine.
GlFigures RunGlScene(GlStage& stage, InstancedAnchor& anchor, InstancedAnchor& anchor1x, bool topple,
                     int frames, const std::string& shots, const std::string& name) {
    const std::shared_ptr<Mesh>& full = stage.scene.dominoes.front()->mesh();
    const auto box = MeshFactory::Box(full->LocalBounds().extents * 2.0f);
    const Matrix4x4 viewProj = stage.scene.camera->MakeView().viewProjection;
    std::vector<Matrix4x4> models;
    Samples frameT, anchorT, anchor1xT, boxT;
    for (int i = 0; i < 3; ++i)
        stage.Frame(topple);
    for (int i = 0; i < frames; ++i) {
        frameT.Add(stage.Frame(topple));
        stage.Models(models);
        anchor.SetMesh(*full);
        anchorT.Add(anchor.Draw(models, viewProj));
        anchor1x.SetMesh(*full);
        anchor1xT.Add(anchor1x.Draw(models, viewProj));
        anchor.SetMesh(*box);
        boxT.Add(anchor.Draw(models, viewProj));
    }
    if (!shots.empty()) {
        stage.backend->SaveScreenshotPng(shots + "/" + name + ".png");
        anchor.SetMesh(*full);
        anchor.Draw(models, viewProj);
        anchor.SavePng(shots + "/" + name + "_anchor.png");
    }
    return {frameT.Median(), anchorT.Median(), anchor1xT.Median(), boxT.Median()};
}

void GlSummary(const std::string& shots) {
    TestSupport::XvfbServer display;
    if (!display.Ok()) {
        std::printf("scene=gl2000 skipped: no display and no Xvfb\n");
        return;
    }
    GlStage stage;
    if (!stage.Open(2000)) {
        std::printf("scene=gl2000 skipped: no OpenGL 3.3 window\n");
        return;
    }
    const int samples = stage.backend->MsaaSamples();
    InstancedAnchor anchor(samples), anchor1x(0);
    if (!anchor.Valid() || !anchor1x.Valid()) {
        std::printf("scene=gl2000 skipped: the anchor's shaders did not build\n");
        return;
    }
    const auto anchorTriangles = static_cast<long>(stage.scene.dominoes.front()->mesh()->indices.size() / 3) *
                                 static_cast<long>(stage.scene.dominoes.size());
    const struct {
        const char* name;
        bool topple;
        bool fullMeshes;
        int frames;
    } scenes[] = {
        {"gl2000", false, false, 40}, {"gl2000fall", true, false, 60}, {"gl2000full", false, true, 20}};
    for (const auto& scene : scenes) {
        stage.UseFullMeshes(scene.fullMeshes);
        const GlFigures f =
            RunGlScene(stage, anchor, anchor1x, scene.topple, scene.frames, shots, scene.name);
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("scene=%s frame_ms=%.2f anchor_ms=%.2f frame_over_anchor=%.2f anchor_1x_ms=%.2f "
                    "frame_over_anchor_1x=%.2f box_ms=%.2f frame_cpu_ms=%.1f anchor_cpu_ms=%.1f "
                    "anchor_1x_cpu_ms=%.1f samples=%d triangles=%ld anchor_triangles=%ld draw_calls=%d\n",
                    scene.name, f.frame.wall, f.anchor.wall, ratio(f.frame.wall, f.anchor.wall),
                    f.anchor1x.wall, ratio(f.frame.wall, f.anchor1x.wall), f.box.wall, f.frame.cpu,
                    f.anchor.cpu, f.anchor1x.cpu, samples, stage.Triangles(), anchorTriangles,
                    stage.backend->DrawCalls());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    const bool summary = BenchSupport::TakeSummaryFlag(argc, argv, args);
    std::string shots;
    for (size_t i = 1; i + 1 < args.size(); ++i)
        if (std::strcmp(args[i], "--shots") == 0) {
            shots = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (summary) {
        CpuSummary();
        GlSummary(shots);
        return 0;
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
