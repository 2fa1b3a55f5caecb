#pragma once

#include "platform/render/UiDrawList.h"

#include <string>

namespace Platform {

class RenderFrame;

// What the frame renderer submits to. A frame is BeginFrame, one RenderScene per camera (in depth order),
// RenderUi, EndFrame. Textures made through the interface calls share the backend's lifetime.
class IRenderBackend : public IUiRenderer {
public:
    // Picks up the current surface size (ScreenWidth, ScreenHeight; the Renderer tells its engine's Screen).
    virtual void BeginFrame() = 0;
    virtual void RenderScene(const RenderFrame& frame) = 0;
    virtual void RenderUi(const UiDrawList& list) = 0;
    // Presents the frame; the image stays readable for SaveScreenshotPng until the next BeginFrame.
    virtual void EndFrame() = 0;
    // The last finished frame as a PNG; false (with a warning) when it cannot be written.
    virtual bool SaveScreenshotPng(const std::string& path) = 0;
    // Draw calls issued in the last finished frame (shadow pass, sky, scene and interface).
    virtual int DrawCalls() const = 0;
    virtual bool IsHeadless() const = 0;
};

} // namespace Platform
