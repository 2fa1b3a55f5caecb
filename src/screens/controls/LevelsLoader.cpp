#include "screens/controls/LevelsLoader.h"

#include "platform/core/SceneObject.h"
#include "screens/IDevMenu.h"
#include "screens/controls/LevelsLoaderElement.h"

#include <string>

namespace Screens::Controls {

void LevelsLoader::OnEnable() {
    const int count = _devMenu->LevelsCount();
    while (static_cast<int>(_levelsLoaderElements.size()) < count)
        _levelsLoaderElements.push_back(&_levelsLoaderElement(*_root));
    for (int i = 0; i < static_cast<int>(_levelsLoaderElements.size()); ++i) {
        LevelsLoaderElement& element = *_levelsLoaderElements[static_cast<size_t>(i)];
        // A catalogue that lost levels since (another catalogue in the same run) shows only its own.
        element.Object().SetActive(i < count);
        IDevMenu* dev = _devMenu;
        element.Setup("level " + std::to_string(i + 1), "", [dev, i] {
            dev->GoToLevel(i);
            dev->Close();
        });
    }
}

} // namespace Screens::Controls
