#pragma once

#include <vector>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Screens {

class Panel;
struct ScreenServices;

// Handed to each group of screens while the "UI" scene is built: where to put them and what they
// will talk to. Every panel made goes into `panels`, in the order it should be drawn (later on top).
struct ScreenBuild {
    Platform::Engine& engine;
    ScreenServices& services;
    Platform::SceneObject& screen;   // the whole screen (backgrounds that run under the notch)
    Platform::SceneObject& safeArea; // inside the device's safe area (texts and buttons)
    std::vector<Panel*>& panels;
};

// The groups of screens, each in its own source file.
void BuildPlayScreens(ScreenBuild& build); // start, top and bottom bars, level banner
void BuildEndScreens(ScreenBuild& build);  // between stages, victory, loss, bonus path
void BuildRewardScreens(ScreenBuild& build); // the reward chest and the keys indicator
void BuildPresentScreens(ScreenBuild& build); // the present, the special present, the gift ball
void BuildShop(ScreenBuild& build);        // the shop, over the start screen
void BuildMenu(ScreenBuild& build);        // the menu, last: it lies over all of them

} // namespace Screens
