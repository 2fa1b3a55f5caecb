/*
 * Shows one of two objects for the key's state; Setup makes a used icon usable again.
 */
#include "screens/reward/KeyIcon.h"

#include "platform/core/SceneObject.h"

namespace Screens::Reward {

void KeyIcon::Setup() {
    _active.SetActive(true);
    _inactive.SetActive(false);
    _isUsed = false;
}

void KeyIcon::Use() {
    if (_isUsed) return;
    _isUsed = true;
    _active.SetActive(false);
    _inactive.SetActive(true);
}

} // namespace Screens::Reward
