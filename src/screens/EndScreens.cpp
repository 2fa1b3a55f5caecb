#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/BonusPanel.h"
#include "screens/InterstagePanel.h"
#include "screens/LoosePanel.h"
#include "screens/ScreenBuild.h"
#include "screens/VictoryPanel.h"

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

void BuildEndScreens(ScreenBuild& build) {
    AddPanel<InterstagePanel>(build, "InterstagePanel");
    AddPanel<VictoryPanel>(build, "VictoryPanel");
    AddPanel<LoosePanel>(build, "LoosePanel");
    AddPanel<BonusPanel>(build, "BonusPanel");
}

} // namespace Screens
