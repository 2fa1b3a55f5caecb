#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Stacks the active children top to bottom (vertical) or left to right (horizontal) in hierarchy
// order, with padding and spacing, keeping each child's size. Children are anchored to the group's
// top-left corner. The cross axis can align the children or stretch them to the group; the group can
// also grow or shrink along the stacking axis to fit its children (a scroll view's content).
class LayoutGroup : public Component {
public:
    enum class Axis { Vertical, Horizontal };
    enum class CrossAlign { Start, Center, End, Stretch }; // start: left (vertical) or top (horizontal)
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Axis GetAxis() const { return _axis; }
    void SetAxis(Axis a) { _axis = a; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& p) { _padding = p; }
    CrossAlign GetCrossAlign() const { return _cross; }
    void SetCrossAlign(CrossAlign c) { _cross = c; }
    bool FitContent() const { return _fit; }
    void SetFitContent(bool fit) { _fit = fit; }

    // Places the children now; UiSystem calls it every frame, innermost groups first.
    void Arrange();

private:
    Axis _axis = Axis::Vertical;
    float _spacing = 0;
    Padding _padding;
    CrossAlign _cross = CrossAlign::Start;
    bool _fit = false;
};

} // namespace Platform
