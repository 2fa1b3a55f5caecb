#pragma once

#include "platform/render/IRenderBackend.h"
#include "platform/render/RenderCollector.h"
#include "platform/render/RenderFrame.h"

#include <vector>

namespace Platform {

class Engine;
class Camera;
class UiDrawList;

// Draws one frame of an engine's scene: for every enabled camera, in depth order, it gathers the enabled
// renderers from the engine's registry, sorts them (opaque in instanced groups, then transparent back to
// front) and hands the frame to the backend; then the interface list, then present. It keeps the engine's
// Screen at the backend's size (when built and at the start of every frame). Steady state allocates nothing.
class Renderer {
public:
    Renderer(Engine& engine, IRenderBackend& backend);

    void Render(const UiDrawList* ui = nullptr);

    IRenderBackend& Backend() { return _backend; }
    // The last camera pass as submitted (for tests and statistics).
    const RenderFrame& LastFrame() const { return _frame; }
    int DrawCalls() const { return _backend.DrawCalls(); }

private:
    void KeepScreenSize();
    void BuildFrame(const Camera& camera);

    Engine& _engine;
    IRenderBackend& _backend;
    RenderFrame _frame;
    RenderCollector _collector;
    std::vector<Camera*> _cameras;
};

} // namespace Platform
