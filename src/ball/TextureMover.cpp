/*
 * Scrolls a texture by writing a steadily changing x offset to the material found in Awake.
 */
#include "ball/TextureMover.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponent.h"

namespace Ball {

void TextureMover::Awake() {
    if (auto* renderer = Object().GetComponent<Platform::RenderComponent>())
        _material = renderer->sharedMaterial();
    if (!_material) Platform::Log::Warning("texture mover on an object without a material: nothing scrolls");
}

void TextureMover::Update() {
    if (!_material) return;
    _material->SetTextureOffset("_MainTex", {offset, 0.0f});
    // Scaled by frame time, so the pace does not depend on frame rate: speed 0.1 adds 1 in ten
    // seconds.
    offset += GetEngine().GetTime().deltaTime * speed;
}

} // namespace Ball
