/*
 * Stands in for a display by counting draws instead of making them. BeginFrame zeroes a running
 * count, RenderScene and RenderUi add to it, and EndFrame publishes it, so DrawCalls() reports the
 * last finished frame. Textures are only ids from a counter and a list of the live ones; no pixels
 * are kept.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>

namespace Platform {

NullRenderBackend::NullRenderBackend(int width, int height) {
    SetSize(width, height);
    _textures.reserve(64);
}

void NullRenderBackend::SetSize(int width, int height) {
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
}

void NullRenderBackend::BeginFrame() {
    _drawCalls = 0;
}

void NullRenderBackend::RenderScene(const RenderFrame& frame) {
    if (!frame.hasCamera) return;
    // With a ShadowCasterCount() of 2, a sky and 3 items, the scene adds 2 + 1 + 3 = 6.
    if (frame.light.present && frame.light.shadows) _drawCalls += static_cast<int>(frame.ShadowCasterCount());
    if (frame.view.clear == CameraClear::Skybox && frame.sky) ++_drawCalls;
    _drawCalls += static_cast<int>(frame.items.size());
}

void NullRenderBackend::RenderUi(const UiDrawList& list) {
    for (const UiDrawCommand& c : list.commands)
        if (c.indexCount > 0) ++_drawCalls;
}

void NullRenderBackend::EndFrame() {
    _lastDrawCalls = _drawCalls;
    ++_frames;
}

bool NullRenderBackend::SaveScreenshotPng(const std::string& path) {
    Log::Warning("screenshot \"" + path + "\" not written: no display (headless renderer)");
    return false;
}

TextureId NullRenderBackend::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Warning("texture: bad image for the interface; not created");
        return 0;
    }
    _textures.push_back(_nextTexture);
    // Ids start at 1 and are not handed out again after DestroyTexture, so 0 can mean failure and
    // an old id stays unknown.
    return _nextTexture++;
}

void NullRenderBackend::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    if (!TextureExists(id) || width <= 0 || height <= 0 || !rgba) Log::Warning("texture: bad update ignored");
}

void NullRenderBackend::DestroyTexture(TextureId id) {
    std::erase(_textures, id);
}

bool NullRenderBackend::TextureExists(TextureId id) const {
    return std::find(_textures.begin(), _textures.end(), id) != _textures.end();
}

} // namespace Platform
