#include "screens/elements/TapCatcher.h"

#include "platform/core/Engine.h"
#include "platform/ui/PointerEventData.h"

namespace Screens::Elements {

void TapCatcher::OnPointerDown(const Platform::PointerEventData& data) {
    _position = data.pressPosition;
    // Pointer events are handled between frames, so the press belongs to the frame about to run.
    _frame = GetEngine().GetTime().frameCount + 1;
}

bool TapCatcher::PressedThisFrame() const {
    return _frame >= 0 && _frame == GetEngine().GetTime().frameCount;
}

} // namespace Screens::Elements
