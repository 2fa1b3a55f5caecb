#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/BottomPanel.h"
#include "screens/LevelPanel.h"
#include "screens/MainPanel.h"
#include "screens/ScreenBuild.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"

namespace Screens {

namespace {
template <class T>
T& AddPanel(ScreenBuild& build, const char* name) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(build.engine, name, build.safeArea);
    node.Stretch();
    T& panel = node.Object().AddComponent<T>(build.services);
    node.Object().SetActive(false);
    build.panels.push_back(&panel);
    return panel;
}
} // namespace

void BuildPlayScreens(ScreenBuild& build) {
    AddPanel<TopPanel>(build, "TopPanel");
    AddPanel<BottomPanel>(build, "BottomPanel");
    AddPanel<StartPanel>(build, "StartPanel");
    AddPanel<LevelPanel>(build, "LevelPanel");
    AddPanel<MainPanel>(build, "MainPanel");
}

} // namespace Screens
