#pragma once

#include "platform/core/Vector2.h"

namespace Platform {
class Engine;
class RectTransform;
class SceneObject;
} // namespace Platform

namespace Screens::Elements {

// A wrapped gift drawn from rounded cards: a golden box with a red ribbon (the body) and its lid with
// a bow, which lifts off on its own. `size` is the side of the square it fills, in canvas units.
struct GiftBox {
    Platform::RectTransform* root = nullptr;
    Platform::RectTransform* body = nullptr;
    Platform::RectTransform* lid = nullptr;

    static GiftBox Create(Platform::Engine& engine, Platform::SceneObject& parent, const char* name, float size);
    // Where the lid sits on the body, for a box of that size.
    static Platform::Vector2 LidRest(float size) { return {0.0f, size * 0.22f}; }
};

} // namespace Screens::Elements
