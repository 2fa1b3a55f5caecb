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

// Drawn in this order: the bars under the start screen, the banner over them, the menu on top.
void BuildPlayScreens(ScreenBuild& build) {
    AddPanel<TopPanel>(build, "TopPanel").Layout(build.engine);
    AddPanel<BottomPanel>(build, "BottomPanel").Layout(build.engine);
    AddPanel<StartPanel>(build, "StartPanel").Layout(build.engine);
    AddPanel<LevelPanel>(build, "LevelPanel").Layout(build.engine);
    AddPanel<MainPanel>(build, "MainPanel").Layout(build.engine);
}

} // namespace Screens
