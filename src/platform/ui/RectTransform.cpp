/*
 * Turns anchors, pivot, offset and size into rectangles by walking up to the root canvas. Resolve
 * is the core: it recurses through the parents, placing each node with PlaceIn and gathering
 * scales in an affine mapping. The rectangle and coordinate queries are built on it and nothing is
 * cached, so a changed setting shows in the next query.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Platform {

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _pivot = {0.5f, 0.5f};
    // With insets left 10 and right 30 in a parent 200 wide, the width is 200 - 40 = 160 and the
    // centre moves by -10 to 90, giving edges at 10 and 170.
    _sizeDelta = {-(left + right), -(bottom + top)};
    _anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    _anchorMin = anchor;
    _anchorMax = anchor;
    _pivot = anchor;
    _sizeDelta = size;
    _anchoredPosition = position;
}

Vector2 RectTransform::LocalScale() const {
    Vector3 s = Object().GetTransform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vector2 s) {
    Vector3 old = Object().GetTransform().LocalScale();
    Object().GetTransform().SetLocalScale({s.x, s.y, old.z});
}

RectTransform* RectTransform::ParentRect() const {
    // Ancestors without a RectTransform are passed over, so their scale has no effect on the
    // layout.
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    return Canvas::RootOf(Object());
}

RectTransform::Placement RectTransform::PlaceIn(const UiRect& parentRect) const {
    Vector2 span{(_anchorMax.x - _anchorMin.x) * parentRect.width,
                 (_anchorMax.y - _anchorMin.y) * parentRect.height};
    Vector2 size = span + _sizeDelta;
    // Between the anchors, at the pivot's fraction, is where anchoredPosition is measured from.
    Vector2 ref{parentRect.x + (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x) * parentRect.width,
                parentRect.y + (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y) * parentRect.height};
    Vector2 pivotPoint = ref + _anchoredPosition;
    // With anchor and pivot x at 1, size 50, offset -10 and a parent from 0 to 200, the pivot
    // lands at 190 and the left edge at 140.
    UiRect rect{pivotPoint.x - _pivot.x * size.x, pivotPoint.y - _pivot.y * size.y, size.x, size.y};
    return {rect, pivotPoint};
}

void RectTransform::Resolve(UiRect& rect, UiAffine& toCanvas) const {
    // The root canvas ends the recursion; its own anchors, offsets and scale are ignored.
    if (Canvas* c = Object().GetComponent<Canvas>(); c && c->IsRoot()) {
        Vector2 s = c->CanvasSize();
        rect = {0, 0, s.x, s.y};
        toCanvas = {};
        return;
    }
    UiRect parentRect;
    UiAffine parentAffine;
    if (RectTransform* parent = ParentRect()) parent->Resolve(parentRect, parentAffine);
    Placement p = PlaceIn(parentRect);
    rect = p.rect;
    // The rectangle stays unscaled while the mapping carries the scales, so a node's scale reaches
    // its descendants without altering their laid-out sizes.
    toCanvas = parentAffine.ScaledAbout(p.pivot, LocalScale());
}

UiRect RectTransform::Rect() const {
    UiRect r;
    UiAffine a;
    Resolve(r, a);
    return {-_pivot.x * r.width, -_pivot.y * r.height, r.width, r.height};
}

UiRect RectTransform::CanvasRect() const {
    UiRect r;
    UiAffine a;
    Resolve(r, a);
    return a.Apply(r);
}

UiRect RectTransform::ScreenRect() const {
    UiRect r = CanvasRect();
    if (Canvas* c = RootCanvas()) return c->CanvasToScreen(r);
    return r;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPixel) const {
    UiRect r;
    UiAffine a;
    Resolve(r, a);
    Canvas* c = RootCanvas();
    // Without a canvas, pixels are taken as canvas units, matching ScreenRect.
    Vector2 canvasPoint = c ? c->ScreenToCanvas(screenPixel) : screenPixel;
    Vector2 local = a.Inverse(canvasPoint);
    return {local.x - (r.x + _pivot.x * r.width), local.y - (r.y + _pivot.y * r.height)};
}

UiRect RectTransform::FitInside(const UiRect& rect, const UiRect& area) {
    UiRect out = rect;
    // Shrinking comes first: a rectangle larger than the area would give std::clamp an upper bound
    // below its lower one, which it does not allow.
    out.width = std::min(out.width, area.width);
    out.height = std::min(out.height, area.height);
    out.x = std::clamp(out.x, area.x, area.XMax() - out.width);
    out.y = std::clamp(out.y, area.y, area.YMax() - out.height);
    return out;
}

void RectTransform::FitToSafeArea(const UiRect& safeAreaPixels, Vector2 screenPixels) {
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return;
    UiRect area = FitInside(safeAreaPixels, {0, 0, screenPixels.x, screenPixels.y});
    // Pixels are top-left based, anchors bottom-left based.
    _anchorMin = {area.x / screenPixels.x, 1.0f - area.YMax() / screenPixels.y};
    // On a 2000-pixel-high screen, a safe area from y 100 to 1950 gives vertical anchors 0.025 and
    // 0.95. With zero offsets the pivot does not affect the result.
    _anchorMax = {area.XMax() / screenPixels.x, 1.0f - area.y / screenPixels.y};
    _sizeDelta = {};
    _anchoredPosition = {};
}

} // namespace Platform
