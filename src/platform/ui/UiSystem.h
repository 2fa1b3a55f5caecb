#pragma once

#include "platform/core/Vector2.h"
#include "platform/render/UiDrawList.h"

#include <vector>

namespace Platform {

class Engine;
class Canvas;
class SceneObject;

// Runs the interface each frame: finds the root canvases of the loaded scenes, sizes them to the
// screen, applies the layout groups, lays out texts and fills every canvas's draw list, then joins
// them, lowest sort order first, into the list the renderer draws. Buffers are kept between frames,
// so a steady interface allocates nothing. Without a renderer everything but the uploads still runs.
//
// The renderer must outlive the interface's texts, or be detached with SetRenderer(nullptr) first.
class UiSystem {
public:
    explicit UiSystem(Engine& engine, IUiRenderer* renderer = nullptr);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    IUiRenderer* Renderer() const { return _renderer; }
    // Textures made for the previous renderer are given back to it first.
    void SetRenderer(IUiRenderer* renderer);

    // One frame for a screen of the given size in pixels.
    void Update(int screenWidth, int screenHeight);
    // The same with the renderer's screen size (nothing without a renderer).
    void Update();
    const UiDrawList& DrawList() const { return _drawList; }

    // Root canvases that are active and enabled, in ascending sort order (creation order among equals).
    const std::vector<Canvas*>& Canvases();
    // The topmost interface element under a screen point that catches the pointer, or null.
    SceneObject* Raycast(Vector2 screenPoint);

private:
    void CollectCanvases();
    void ArrangeLayouts(SceneObject& object);
    void EnsureRoundedTexture();
    void ReleaseRendererResources();
    void FillCanvas(Canvas& canvas);
    void Append(const UiDrawList& list);

    Engine& _engine;
    IUiRenderer* _renderer;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _scratch;
    UiDrawList _drawList;
    TextureId _roundedTexture = 0;
    bool _roundedTried = false;
};

} // namespace Platform
