/*
 * Sizes and positions child rectangles along one axis with a running offset. The group's own
 * rectangle is settled first, then each child gets a size and position computed from it. Results
 * are stored in the children's RectTransforms, so the next call starts from the sizes this one
 * left.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void LayoutGroup::Arrange() {
    auto* self = Object().GetComponent<RectTransform>();
    if (!self) return;
    const bool vertical = _axis == Axis::Vertical;

    // Grow or shrink first, so the children are placed in the final rectangle.
    if (_fit) {
        float total = vertical ? _padding.top + _padding.bottom : _padding.left + _padding.right;
        int count = 0;
        for (SceneObject* child : Object().Children()) {
            auto* rt = child->GetComponent<RectTransform>();
            // The placing loop below skips the same children; the two tests must agree or the
            // fitted length will not match.
            if (!child->ActiveSelf() || !rt) continue;
            UiRect r = rt->Rect();
            total += vertical ? r.height : r.width;
            ++count;
        }
        if (count > 1) total += _spacing * static_cast<float>(count - 1);
        UiRect own = self->Rect();
        // Adding the difference, not the total itself, also works with stretched anchors. Two
        // 50-unit children, spacing 5 and padding 10 + 10 total 125; an own height of 100 adds 25.
        Vector2 delta = self->SizeDelta();
        if (vertical)
            delta.y += total - own.height;
        else
            delta.x += total - own.width;
        self->SetSizeDelta(delta);
    }

    const UiRect own = self->Rect();
    const float crossSize =
        vertical ? own.width - _padding.left - _padding.right : own.height - _padding.top - _padding.bottom;
    float along = vertical ? _padding.top : _padding.left;
    for (SceneObject* child : Object().Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        if (!child->ActiveSelf() || !rt) continue;
        // Read before the anchors change, because the size depends on them.
        UiRect r = rt->Rect();
        Vector2 pivot = rt->Pivot();
        Vector2 size = r.Size();
        if (_cross == CrossAlign::Stretch) (vertical ? size.x : size.y) = crossSize;
        float childCross = vertical ? size.x : size.y;
        float cross = vertical ? _padding.left : _padding.top;
        if (_cross == CrossAlign::Center) cross += (crossSize - childCross) * 0.5f;
        if (_cross == CrossAlign::End) cross += crossSize - childCross;
        // Offsets from the group's top-left: x to the right, y downwards.
        float left = vertical ? cross : along;
        float top = vertical ? along : cross;
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(size);
        // Canvas y points up, hence the minus signs. With top 10, height 40 and pivot 0.5, y is
        // -10 - 20 = -30.
        rt->SetAnchoredPosition({left + pivot.x * size.x, -top - (1.0f - pivot.y) * size.y});
        along += (vertical ? size.y : size.x) + _spacing;
    }
}

} // namespace Platform
