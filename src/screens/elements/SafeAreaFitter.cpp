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
    const float reserve = _reserve ? _reserve() : 0.0f;
    if (safe == _applied && w == _screenW && h == _screenH && reserve == _appliedReserve) return;
    _applied = safe;
    _appliedReserve = reserve;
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
    // The reserve raises the bottom edge and keeps the top where it is.
    rect->SetSizeDelta({0, -reserve});
    rect->SetAnchoredPosition({0, reserve * (1.0f - rect->Pivot().y)});
}

} // namespace Screens::Elements
