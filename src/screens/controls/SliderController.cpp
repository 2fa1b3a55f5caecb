/*
 * Forwards a slider's value to the gravity of the physics world and prints it with two decimals.
 * One subscription is held at a time, and 0 in `_changed` means none.
 */
#include "screens/controls/SliderController.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace Screens::Controls {

void SliderController::Bind(Platform::Slider& slider, Platform::Text* text) {
    // Releases the former slider while `_slider` still points to it.
    OnDestroy();
    _slider = &slider;
    valueText = text;
    _changed = slider.OnValueChanged().Subscribe([this](float v) { ValueChanged(v); });
}

void SliderController::OnDestroy() {
    if (_slider && _changed) _slider->OnValueChanged().Unsubscribe(_changed);
    _slider = nullptr;
    _changed = 0;
}

void SliderController::ValueChanged(float v) {
    if (!std::isfinite(v)) return;
    GetEngine().Physics().World().SetGravity({0.0f, -v, 0.0f});
    if (valueText) {
        char text[32];
        // Text beyond 31 characters is cut to fit the buffer.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
        valueText->SetText(text);
    }
}

} // namespace Screens::Controls
