#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAffine.h"

namespace Platform {

// One node of a canvas as the walk sees it, with everything inherited from above already combined.
struct UiNode {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr; // the first enabled graphic on the object
    UiRect localRect;           // the node's rectangle in its own frame
    UiAffine toCanvas;          // own frame -> canvas units
    UiRect screenRect;          // pixels, origin top-left
    Vector2 pixelScale{1, 1};   // pixels per own unit
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    UiRect clip; // pixels; valid when clipped
};

// The walk over a canvas in draw order (parents before children, children in order), shared by the
// draw pass and the pointer raycast so both always agree. Inactive objects are skipped with their
// subtrees; nodes without a RectTransform take their parent's rectangle.
class UiTree {
public:
    template <typename Visit>
    static void Walk(Canvas& canvas, Visit&& visit) {
        UiNode root;
        root.object = &canvas.Object();
        Vector2 size = canvas.CanvasSize();
        root.localRect = {0, 0, size.x, size.y};
        root.pixelScale = {canvas.ScaleFactor(), canvas.ScaleFactor()};
        VisitNode(canvas, *root.object, root, true, visit);
    }

    // The topmost raycast-target element under a screen point, or null.
    static SceneObject* Raycast(Canvas& canvas, Vector2 screenPoint) {
        SceneObject* hit = nullptr;
        Walk(canvas, [&](const UiNode& n) {
            if (!n.graphic || !n.graphic->RaycastTarget() || !n.blocksRaycasts) return;
            if (!n.screenRect.Contains(screenPoint) || (n.clipped && !n.clip.Contains(screenPoint))) return;
            if (n.graphic->HitTest(screenPoint, n.screenRect)) hit = n.object; // later nodes are on top
        });
        return hit;
    }

private:
    template <typename Visit>
    static void VisitNode(Canvas& canvas, SceneObject& object, const UiNode& parent, bool isRoot,
                          Visit& visit) {
        if (!object.ActiveInHierarchy()) return;
        UiNode n = parent;
        n.object = &object;
        if (!isRoot)
            if (auto* rt = object.GetComponent<RectTransform>()) {
                RectTransform::Placement p = rt->PlaceIn(parent.localRect);
                n.localRect = p.rect;
                n.toCanvas = parent.toCanvas.ScaledAbout(p.pivot, rt->LocalScale());
            }
        n.screenRect = canvas.CanvasToScreen(n.toCanvas.Apply(n.localRect));
        n.pixelScale = {n.toCanvas.scale.x * canvas.ScaleFactor(), n.toCanvas.scale.y * canvas.ScaleFactor()};
        if (auto* g = object.GetComponent<CanvasGroup>(); g && g->Enabled()) {
            if (g->IgnoreParentGroups()) {
                n.alpha = g->Alpha();
                n.blocksRaycasts = g->BlocksRaycasts();
                n.interactable = g->Interactable();
            } else {
                n.alpha *= g->Alpha();
                n.blocksRaycasts = n.blocksRaycasts && g->BlocksRaycasts();
                n.interactable = n.interactable && g->Interactable();
            }
        }
        n.graphic = nullptr;
        for (auto& c : object.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) {
                n.graphic = g;
                break;
            }
        visit(static_cast<const UiNode&>(n));
        // The mask clips what is below it; its own graphic lies inside its rectangle anyway.
        if (auto* m = object.GetComponent<RectMask>(); m && m->Enabled()) {
            n.clip = n.clipped ? UiRect::Intersect(n.clip, n.screenRect) : n.screenRect;
            n.clipped = true;
        }
        const auto& children = object.Children();
        for (size_t i = 0; i < children.size(); ++i)
            VisitNode(canvas, *children[i], n, false, visit);
    }
};

} // namespace Platform
