#pragma once

#include "platform/render/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace Platform {

// A region of a texture. uv is in texture fractions with the origin at the top-left (rows as
// uploaded). size is the region in texture pixels (used to keep its aspect); border, in the same
// pixels, marks the edges a sliced image keeps unstretched (left, bottom, right, top).
struct Sprite {
    TextureId texture = 0;
    UiRect uv{0, 0, 1, 1};
    float width = 0;
    float height = 0;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

} // namespace Platform
