/*
 * Both Script overloads end in one chain of pointer steps: the world form converts its two ends
 * through ScreenOf and calls the screen form.
 */
#include "app/BallDrag.h"

#include "platform/input/ScriptedPointer.h"
#include "platform/render/Camera.h"

namespace App {

Platform::Vector2 BallDrag::ScreenOf(Platform::Vector3 world) const {
    const Platform::Vector3 s = _camera.WorldToScreenPoint(world);
    // The camera counts y from the bottom, so it is flipped: height 1920 and y 1500 give 420.
    return {s.x, static_cast<float>(_camera.PixelHeight()) - s.y};
}

void BallDrag::Script(Platform::ScriptedPointer& pointer, Platform::Vector3 from, Platform::Vector3 to,
                      int frames) const {
    Script(pointer, ScreenOf(from), ScreenOf(to), frames);
}

void BallDrag::Script(Platform::ScriptedPointer& pointer, Platform::Vector2 from, Platform::Vector2 to,
                      int frames) {
    pointer.Press(from).Hold(HOLD_FRAMES).MoveTo(to, frames < 1 ? 1 : frames).Hold(HOLD_FRAMES).Release();
}

} // namespace App
