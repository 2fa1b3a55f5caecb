/*
 * Builds and removes the copy of a gift's template that a present screen shows, with the gift's
 * label in its texts.
 */
#include "economy/presents/PresentBase.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace Economy::Presents {

Platform::SceneObject* PresentBase::InstantiatePrefab(Platform::Engine& engine,
                                                      Platform::SceneObject& root) const {
    if (!_image.Valid()) return nullptr;
    Platform::SceneObject& copy = _image.Instantiate(engine, &root);
    for (Platform::Text* text : copy.GetComponentsInChildren<Platform::Text>(true))
        text->SetText(_text);
    return &copy;
}

// Clears the caller's pointer as well, so a second call with the same variable does nothing.
void PresentBase::DestroyPrefab(Platform::Engine& engine, Platform::SceneObject*& copy) {
    if (copy) engine.Destroy(*copy);
    copy = nullptr;
}

} // namespace Economy::Presents
