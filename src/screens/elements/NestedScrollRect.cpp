/*
 * Routes each drag either to this list or to the scroller around it. The choice is made once, in
 * OnBeginDrag, and kept until the drag ends, so a finger that changes direction does not switch
 * scrollers.
 */
#include "screens/elements/NestedScrollRect.h"

#include "platform/core/SceneObject.h"

#include <cmath>

namespace Screens::Elements {

Platform::ScrollRect* NestedScrollRect::Outer() const {
    // The search starts at the parent, as starting here could find this list itself.
    Platform::SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponentInParent<Platform::ScrollRect>() : nullptr;
}

void NestedScrollRect::OnInitializePotentialDrag(const Platform::PointerEventData& data) {
    ScrollRect::OnInitializePotentialDrag(data);
    // The direction is not known yet, so both scrollers prepare.
    if (Platform::ScrollRect* outer = Outer()) outer->OnInitializePotentialDrag(data);
}

void NestedScrollRect::OnBeginDrag(const Platform::PointerEventData& data) {
    const Platform::Vector2 moved = data.position - data.pressPosition;
    Platform::ScrollRect* outer = Outer();
    // A move of (12, -5) goes outside; a tie such as (8, 8), or no outer scroller, stays with the
    // list.
    _outer = outer && std::fabs(moved.x) > std::fabs(moved.y);
    if (_outer)
        outer->OnBeginDrag(data);
    else
        ScrollRect::OnBeginDrag(data);
}

void NestedScrollRect::OnDrag(const Platform::PointerEventData& data) {
    // The outer scroller is looked up anew, and if it is gone the list takes the event.
    if (Platform::ScrollRect* outer = _outer ? Outer() : nullptr)
        outer->OnDrag(data);
    else
        ScrollRect::OnDrag(data);
}

void NestedScrollRect::OnEndDrag(const Platform::PointerEventData& data) {
    if (Platform::ScrollRect* outer = _outer ? Outer() : nullptr)
        outer->OnEndDrag(data);
    else
        ScrollRect::OnEndDrag(data);
    // Reset only after the branch above has used it to deliver the end.
    _outer = false;
}

} // namespace Screens::Elements
