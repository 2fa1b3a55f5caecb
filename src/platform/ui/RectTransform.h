#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiRect.h"

namespace Platform {

class Canvas;

// Placement of an interface node inside its parent's rectangle, in canvas units with y up.
//   anchors  — fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right); when the two
//              anchors differ on an axis the node stretches with the parent on that axis
//   pivot    — fraction of the node's own rectangle that anchoredPosition places and scale keeps fixed
//   anchoredPosition — offset of the pivot from the anchors' reference point
//   sizeDelta — the size beyond the anchors' span (the plain size for point anchors)
// The local scale is the scene object's transform scale (x, y), so transform tweens drive it;
// rotation is not drawn. The root canvas's node always covers the whole screen.
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vector2 v) { _pivot = v; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    // Fill the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Point anchors at `anchor`, pivot there too, with the given size and offset.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {});

    Vector2 LocalScale() const;
    void SetLocalScale(Vector2 s);

    // The node's rectangle relative to its pivot, unscaled (width and height are the laid-out size).
    UiRect Rect() const;
    float Width() const { return Rect().width; }
    float Height() const { return Rect().height; }
    // Laid-out rectangle in canvas units after every scale up the hierarchy.
    UiRect CanvasRect() const;
    // The same in screen pixels, origin top-left.
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPixel) const { return ScreenRect().Contains(screenPixel); }
    // A screen point in the node's local frame (the frame Rect() is in, origin at the pivot).
    Vector2 ScreenToLocal(Vector2 screenPixel) const;
    // The canvas this node is drawn by (the topmost canvas above it), or null.
    Canvas* RootCanvas() const;

    // Where the node lies inside a parent rectangle given in the parent's own frame.
    struct Placement {
        UiRect rect;   // the node's rectangle in the parent's frame
        Vector2 pivot; // its pivot point in the same frame
    };
    Placement PlaceIn(const UiRect& parentRect) const;
    // The node's rectangle in its own frame plus the mapping from that frame to canvas units.
    void Resolve(UiRect& rect, UiAffine& toCanvas) const;

    // --- safe area (notches, rounded corners, home bars)
    // `rect` moved, then shrunk if still needed, so that it lies inside `area`.
    static UiRect FitInside(const UiRect& rect, const UiRect& area);
    // Anchors become the safe area's share of the screen (both in pixels, origin top-left) with zero
    // offsets, so the node and its children stay clear of cut-outs on any screen.
    void FitToSafeArea(const UiRect& safeAreaPixels, Vector2 screenPixels);

private:
    RectTransform* ParentRect() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

} // namespace Platform
