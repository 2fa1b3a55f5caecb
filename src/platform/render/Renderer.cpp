/*
 * Turns the engine's registered cameras, lights and renderers into one RenderFrame per camera and
 * passes each to the backend between BeginFrame and EndFrame. Render picks and orders the cameras,
 * and BuildFrame refills the single shared _frame, which the collector also writes to. The backend
 * therefore has to be given a frame before the next camera's is built.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderContext.h"

#include <utility>

namespace Platform {

Renderer::Renderer(Engine& engine, IRenderBackend& backend)
    : _engine(engine), _backend(backend), _collector(_frame) {
    _cameras.reserve(8);
    KeepScreenSize();
}

void Renderer::KeepScreenSize() {
    _engine.Rendering().screen.SetSize(_backend.ScreenWidth(), _backend.ScreenHeight());
}

void Renderer::BuildFrame(const Camera& camera) {
    const RenderContext& rendering = _engine.Rendering();
    _frame.Reset();
    _frame.ambient = rendering.settings.AmbientLight();
    // A skybox material of another kind is ignored and sky stays null. The frame only borrows the
    // pointer; the settings keep the material alive.
    if (const auto& sky = rendering.settings.Skybox(); sky && sky->Kind() == ShaderKind::Sky)
        _frame.sky = sky.get();
    // The frame has room for one light: the first active one in registry order wins, and later
    // ones have no effect.
    for (Light* l : rendering.registry.Lights()) {
        if (!l->IsActiveAndEnabled()) continue;
        _frame.light.present = true;
        _frame.light.direction = l->Direction().Normalized();
        _frame.light.color = l->color();
        _frame.light.intensity = l->Intensity();
        _frame.light.shadows = l->GetShadows() != Light::Shadows::None;
        _frame.light.softShadows = l->GetShadows() == Light::Shadows::Soft;
        _frame.light.shadowStrength = l->ShadowStrength();
        break;
    }
    _collector.Begin(camera.MakeView());
    // This walks the registry's live vector, so a Submit must not enable or disable renderers:
    // that would change the vector under the loop.
    for (RenderComponent* r : rendering.registry.Renderers())
        if (r->IsActiveAndEnabled()) r->Submit(_collector);
    _collector.Finish();
}

void Renderer::Render(const UiDrawList* ui) {
    _backend.BeginFrame();
    KeepScreenSize();
    // Sort a copy, so the registry keeps its enable order. Cameras of equal depth stay in that
    // order: depths 1, 0, 1 become 0, 1, 1 with the two 1s unswapped.
    _cameras.clear();
    for (Camera* c : _engine.Rendering().registry.Cameras())
        if (c->IsActiveAndEnabled()) _cameras.push_back(c);
    // Insertion sort: stable like std::stable_sort, without its temporary buffer.
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && _cameras[j]->Depth() < _cameras[j - 1]->Depth(); --j)
            std::swap(_cameras[j], _cameras[j - 1]);
    // Without a camera the backend still gets one frame, empty and with hasCamera false, rather
    // than the contents of the last pass.
    if (_cameras.empty()) {
        _frame.Reset();
        _backend.RenderScene(_frame);
    }
    for (Camera* c : _cameras) {
        BuildFrame(*c);
        _backend.RenderScene(_frame);
    }
    if (ui) _backend.RenderUi(*ui);
    _backend.EndFrame();
}

} // namespace Platform
