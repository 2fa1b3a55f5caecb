#include "platform/input/Pointer.h"

namespace Platform {

void Pointer::BeginFrame() {
    _frameStart = _position;
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    _releasedBeforePress = false;
}

void Pointer::OnDown(float x, float y) {
    // A second down without an up (a lost event) is taken as a fresh press.
    _position = {x, y};
    _pressPosition = _position;
    _held = true;
    _pressedThisFrame = true;
    _releasedBeforePress = _releasedThisFrame;
}

void Pointer::OnMove(float x, float y) {
    _position = {x, y};
}

void Pointer::OnUp(float x, float y) {
    _position = {x, y};
    if (!_held) return; // an up without a down: nothing was pressed
    _releasePosition = _position;
    _held = false;
    _releasedThisFrame = true;
    _releasedBeforePress = false;
}

} // namespace Platform
