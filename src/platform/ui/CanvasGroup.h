#pragma once

#include "platform/core/Component.h"

namespace Platform {

class SceneObject;

// Opacity and input switches for a whole subtree. Alphas multiply down the hierarchy; a group that
// does not block raycasts makes its subtree transparent to the pointer; a non-interactable group
// makes the buttons, toggles and sliders below it ignore the pointer (they still catch it).
// A group with ignoreParentGroups stops the inheritance from groups above it.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to [0, 1]
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    // The combined effect of every enabled group on the object and above it.
    static float EffectiveAlpha(const SceneObject& object);
    static bool EffectiveInteractable(const SceneObject& object);
    static bool EffectiveBlocksRaycasts(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Platform
