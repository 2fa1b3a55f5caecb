#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenServices.h"
#include "screens/ShopPanel.h"
#include "screens/elements/SafeAreaFitter.h"

namespace Screens {

// The shop lies over the whole screen (its backdrop runs under the notch), its controls in a "Content"
// node kept inside the safe area; drawn over the start screen it replaces.
void BuildShop(ScreenBuild& build) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(build.engine, "ShopPanel", build.screen);
    node.Stretch();
    ShopPanel& panel = node.Object().AddComponent<ShopPanel>(build.services);
    Platform::RectTransform& inner = Platform::UiFactory::CreateNode(build.engine, "Content", node.Object());
    inner.Stretch();
    inner.Object().AddComponent<Elements::SafeAreaFitter>(build.services.device);
    panel.Layout(build.engine);
    node.Object().SetActive(false);
    build.panels.push_back(&panel);
}

} // namespace Screens
