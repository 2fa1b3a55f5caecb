#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace Platform {

// Root of an interface tree: the node on its object covers the screen, and its descendants are drawn
// in hierarchy order (later siblings on top). Canvases are drawn in ascending sort order; a canvas
// inside another canvas is a plain node of the outer one. The canvas keeps its own draw list, filled
// by UiSystem each frame and reused.
class Canvas : public Component {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Sets the screen the canvas covers and refreshes the scale factor from a CanvasScaler on the
    // same object (without a scaler the factor set by SetScaleFactor stays, 1 by default).
    void SetScreenSize(int width, int height);
    Vector2 ScreenSize() const { return _screen; }
    float ScaleFactor() const { return _scale; }
    void SetScaleFactor(float scale);
    // The screen in canvas units.
    Vector2 CanvasSize() const { return {_screen.x / _scale, _screen.y / _scale}; }

    // Canvas units (y up) <-> screen pixels (origin top-left).
    UiRect CanvasToScreen(const UiRect& r) const;
    Vector2 CanvasToScreen(Vector2 p) const { return {p.x * _scale, _screen.y - p.y * _scale}; }
    Vector2 ScreenToCanvas(Vector2 p) const { return {p.x / _scale, (_screen.y - p.y) / _scale}; }

    // Whether no canvas sits above this one.
    bool IsRoot() const;
    // The topmost canvas on the object or above it.
    static Canvas* RootOf(const SceneObject& object);

    UiDrawList& DrawList() { return _drawList; }
    const UiDrawList& DrawList() const { return _drawList; }

private:
    int _sortOrder = 0;
    Vector2 _screen{1080.0f, 1920.0f};
    float _scale = 1.0f;
    UiDrawList _drawList;
};

} // namespace Platform
