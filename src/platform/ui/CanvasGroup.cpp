/*
 * Computes what an object inherits from the canvas groups on it and above it; the three Effective
 * queries share one upward walk and start from the neutral value, so an object without groups is
 * opaque and interactive.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN is handled first because clamp would let it through.
    _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Calls f on every enabled group from the object upwards, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, including its wish to ignore parents.
        if (!g || !g->Enabled()) continue;
        f(*g);
        if (g->IgnoreParentGroups()) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool v = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { v = v && g.BlocksRaycasts(); });
    return v;
}

} // namespace Platform
