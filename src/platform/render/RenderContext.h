#pragma once

#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"

namespace Platform {

// What one engine's scenes show and where: its enabled cameras, lights and renderers, its sky and
// ambient light, and the screen it is drawn on. Owned by the Engine (Engine::Rendering()), so two games in
// one process (the aiming bot's stage copies) never see each other's. What games do share is shared
// explicitly (AudioClipLibrary::Shared, FontLibrary::Shared) and holds nothing a game changes.
struct RenderContext {
    RenderRegistry registry;
    RenderSettings settings;
    Screen screen;
};

} // namespace Platform
