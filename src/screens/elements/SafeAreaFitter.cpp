#include "screens/elements/SafeAreaFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Screens::Elements {

void SafeAreaFitter::Fit() {
    if (!_device) return;
    const int w = _device->ScreenWidth();
    const int h = _device->ScreenHeight();
    Platform::IDeviceInfo::Rect safe = _device->SafeArea();
    if (w <= 0 || h <= 0) return;
    if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, w, h};
    if (safe == _applied && w == _screenW && h == _screenH) return;
    _applied = safe;
    _screenW = w;
    _screenH = h;
    // Anchors as fractions of the screen, so the insets follow the canvas scale by themselves.
    // The safe area is given from the top-left; anchors count from the bottom-left.
    auto* rect = Object().GetComponent<Platform::RectTransform>();
    const float left = float(safe.x) / float(w);
    const float right = float(safe.x + safe.width) / float(w);
    const float top = 1.0f - float(safe.y) / float(h);
    const float bottom = 1.0f - float(safe.y + safe.height) / float(h);
    rect->SetAnchors({left, bottom}, {right, top});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

} // namespace Screens::Elements
