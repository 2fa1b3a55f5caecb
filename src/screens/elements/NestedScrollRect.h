#pragma once

#include "platform/ui/ScrollRect.h"

namespace Screens::Elements {

// A vertical list inside a horizontal page scroller: a drag that starts more sideways than up or down
// goes to the page scroller around it, the others scroll the list.
class NestedScrollRect : public Platform::ScrollRect {
public:
    void OnInitializePotentialDrag(const Platform::PointerEventData& data) override;
    void OnBeginDrag(const Platform::PointerEventData& data) override;
    void OnDrag(const Platform::PointerEventData& data) override;
    void OnEndDrag(const Platform::PointerEventData& data) override;

private:
    Platform::ScrollRect* Outer() const;
    bool _outer = false; // the drag in progress belongs to the page scroller
};

} // namespace Screens::Elements
