#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace Platform {
class SceneObject;
} // namespace Platform

namespace Screens {
class IDevMenu;
}

namespace Screens::Controls {

class LevelsLoaderElement;

// The developer level list: each time it is enabled there is one entry per catalogue level (the
// missing ones made from the template under the root, none ever destroyed), entry i titled "level i+1";
// pressing one takes the game to that level, the stored progress untouched, and closes the panel.
class LevelsLoader : public Platform::Component {
public:
    // Makes one entry under `root`.
    using ElementTemplate = std::function<LevelsLoaderElement&(Platform::SceneObject& root)>;

    LevelsLoader(IDevMenu& devMenu, Platform::SceneObject& root, ElementTemplate element)
        : _devMenu(&devMenu), _root(&root), _levelsLoaderElement(std::move(element)) {}

    void OnEnable() override;
    const std::vector<LevelsLoaderElement*>& Elements() const { return _levelsLoaderElements; }

private:
    IDevMenu* _devMenu;
    Platform::SceneObject* _root;
    ElementTemplate _levelsLoaderElement;
    std::vector<LevelsLoaderElement*> _levelsLoaderElements;
};

} // namespace Screens::Controls
