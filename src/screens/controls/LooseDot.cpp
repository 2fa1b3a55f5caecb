#include "screens/controls/LooseDot.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Screens::Controls {

void LooseDot::OnEnable() {
    const bool placed = MoveToTarget();
    // Without dots to mark it stays drawn nowhere rather than at some stale place.
    if (auto* group = Object().GetComponent<Platform::CanvasGroup>()) group->SetAlpha(placed ? 1.0f : 0.0f);
}

bool LooseDot::MoveToTarget() {
    const std::optional<Platform::Vector2> where = _target ? _target() : std::nullopt;
    auto* rect = Object().GetComponent<Platform::RectTransform>();
    Platform::SceneObject* parent = Object().Parent();
    auto* parentRect = parent ? parent->GetComponent<Platform::RectTransform>() : nullptr;
    Platform::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!where || !rect || !parentRect || !canvas) return false;
    // Canvas units to the parent's frame, whose origin is its pivot; the marker is anchored there too.
    const Platform::Vector2 local = parentRect->ScreenToLocal(canvas->CanvasToScreen(*where));
    const Platform::Vector2 pivotOffset{(rect->AnchorMin().x - parentRect->Pivot().x) * parentRect->Width(),
                                        (rect->AnchorMin().y - parentRect->Pivot().y) * parentRect->Height()};
    rect->SetAnchoredPosition(local - pivotOffset);
    return true;
}

} // namespace Screens::Controls
