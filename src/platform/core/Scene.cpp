/*
 * Refills the raw-pointer view of the roots from the list that owns them.
 */
#include "platform/core/Scene.h"

#include "platform/core/SceneObject.h"

namespace Platform {

Scene::~Scene() = default;

void Scene::RebuildRootView() {
    _rootView.clear();
    for (auto& r : _roots)
        _rootView.push_back(r.get());
}

} // namespace Platform
