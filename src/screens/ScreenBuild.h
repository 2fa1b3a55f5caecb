#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/ScreenServices.h"
#include "screens/elements/SafeAreaFitter.h"

#include <vector>

namespace Platform {
class Engine;
} // namespace Platform

namespace Screens {

class Panel;

// Handed to each group of screens while the "UI" scene is built: where to put them and what they
// will talk to. Every panel made goes into `panels`, in the order it should be drawn (later on top).
struct ScreenBuild {
    Platform::Engine& engine;
    ScreenServices& services;
    Platform::SceneObject& screen;   // the whole screen (backgrounds that run under the notch)
    Platform::SceneObject& safeArea; // inside the device's safe area (texts and buttons)
    std::vector<Panel*>& panels;
};

// A screen of its own over the whole screen, built inactive: the panel on a node that stretches over
// it, and `content`, a child kept inside the safe area (and above a banner), for its texts and buttons.
template <class T>
T& AddPanel(ScreenBuild& build, const char* name, Platform::SceneObject*& content) {
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(build.engine, name, build.screen);
    node.Stretch();
    T& panel = node.Object().template AddComponent<T>(build.services);
    Platform::RectTransform& inner = Platform::UiFactory::CreateNode(build.engine, "Content", node.Object());
    inner.Stretch();
    inner.Object().AddComponent<Elements::SafeAreaFitter>(build.services.device);
    content = &inner.Object();
    node.Object().SetActive(false);
    build.panels.push_back(&panel);
    return panel;
}

// The groups of screens, each in its own source file.
void BuildPlayScreens(ScreenBuild& build); // start, top and bottom bars, level banner
void BuildEndScreens(ScreenBuild& build);  // between stages, victory, loss, bonus path
void BuildRewardScreens(ScreenBuild& build); // the reward chest and the keys indicator
void BuildPresentScreens(ScreenBuild& build); // the present, the special present, the gift ball
void BuildShop(ScreenBuild& build);        // the shop, over the start screen
void BuildMenu(ScreenBuild& build);        // the menu, last: it lies over all of them

} // namespace Screens
