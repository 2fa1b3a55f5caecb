/*
 * Keeps the screen size and scale factor that map canvas units to pixels, refusing unusable
 * values, and walks parent links to tell root canvases from nested ones.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"

namespace Platform {

void Canvas::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Canvas: screen size must be positive; keeping the previous one");
        return;
    }
    _screen = {static_cast<float>(width), static_cast<float>(height)};
    if (auto* scaler = Object().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(_screen));
}

void Canvas::SetScaleFactor(float scale) {
    if (!(scale > 1e-4f)) { // also rejects NaN
        Log::Warning("Canvas: scale factor must be positive; keeping the previous one");
        return;
    }
    _scale = scale;
}

UiRect Canvas::CanvasToScreen(const UiRect& r) const {
    // The y axis flips, so the rectangle's top edge gives the screen y: on a 1920 high screen at
    // scale 2, y 100 with height 50 lands at 1920 - 300 = 1620.
    return {r.x * _scale, _screen.y - r.YMax() * _scale, r.width * _scale, r.height * _scale};
}

bool Canvas::IsRoot() const {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // No early exit: each canvas higher up overwrites the last, leaving the topmost, or null
    // without any.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

} // namespace Platform
