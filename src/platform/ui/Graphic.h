#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/UiDrawContext.h"

namespace Platform {

class RectTransform;

// Something drawn in a node's rectangle. A graphic that is a raycast target catches the pointer for
// its node (and for the handlers on the node and its parents).
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // Alpha of the colour only.
    void SetAlpha(float a) { _color.a = a; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    // Multiplies the colour; set by buttons and other controls for their pressed and disabled looks,
    // so the authored colour stays untouched.
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    RectTransform* Rect() const;
    // The colour the vertices get: colour x tint x group opacity.
    Color DrawColor(const UiDrawContext& ctx) const {
        Color c = _color * _tint;
        c.a *= ctx.alpha;
        return c;
    }
    // Whether a screen point inside the node's rectangle hits the graphic.
    virtual bool HitTest(Vector2 /*screenPoint*/, const UiRect& /*screenRect*/) const { return true; }
    virtual void Populate(UiDrawList& list, const UiDrawContext& ctx) = 0;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

} // namespace Platform
