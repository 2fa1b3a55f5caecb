#pragma once

#include "platform/core/Vector2.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace Platform {

// What a graphic needs to put itself into the draw list.
struct UiDrawContext {
    UiRect screenRect;               // the node's rectangle in pixels, origin top-left
    Vector2 pixelScale{1, 1};        // pixels per canvas unit of the node (canvas scale x local scales)
    float canvasScale = 1.0f;        // pixels per canvas unit without the local scales
    float alpha = 1.0f;              // combined canvas-group opacity
    IUiRenderer* renderer = nullptr; // null when running headless: lay out, upload nothing
    TextureId roundedTexture = 0;    // white disc for rounded rectangles, 9-sliced
    float roundedTextureRadius = 0;  // its corner radius in texture pixels
    float roundedTextureSize = 0;    // its width and height in texture pixels
};

} // namespace Platform
