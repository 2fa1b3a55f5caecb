#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/BottomPanel.h"
#include "screens/DevPanel.h"
#include "screens/LevelPanel.h"
#include "screens/MainPanel.h"
#include "screens/ScreenBuild.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/TutorialPanel.h"

namespace Screens {

namespace {
template <class T>
T& AddPanel(ScreenBuild& build, const char* name, Platform::SceneObject& parent) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(build.engine, name, parent);
    node.Stretch();
    T& panel = node.Object().AddComponent<T>(build.services);
    node.Object().SetActive(false);
    build.panels.push_back(&panel);
    return panel;
}
} // namespace

// Drawn in this order: the bars under the start screen, the banner and the tutorial hint over them.
void BuildPlayScreens(ScreenBuild& build) {
    AddPanel<TopPanel>(build, "TopPanel", build.safeArea).Layout(build.engine);
    AddPanel<BottomPanel>(build, "BottomPanel", build.safeArea).Layout(build.engine);
    AddPanel<StartPanel>(build, "StartPanel", build.safeArea).Layout(build.engine);
    AddPanel<LevelPanel>(build, "LevelPanel", build.safeArea).Layout(build.engine);
    // The whole screen: the hand stands on the ball wherever it is, notch or not.
    AddPanel<TutorialPanel>(build, "TutorialPanel", build.screen).Layout(build.engine);
}

// Over the whole screen and over every other screen, the end screens included: nothing under the
// menu takes the pointer while it is open.
void BuildMenu(ScreenBuild& build) {
    AddPanel<MainPanel>(build, "MainPanel", build.screen).Layout(build.engine);
    // Over the menu it was opened from.
    AddPanel<DevPanel>(build, "DevPanel", build.screen).Layout(build.engine);
}

} // namespace Screens
