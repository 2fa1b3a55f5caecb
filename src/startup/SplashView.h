#pragma once

namespace Platform {
class Engine;
class SceneObject;
class CanvasGroup;
class Slider;
class ILocalisation;
} // namespace Platform

namespace Startup {

// The splash screen: the title on a soft gradient, a rounded progress bar, all under one canvas group.
struct SplashView {
    Platform::SceneObject* canvas = nullptr;
    Platform::CanvasGroup* group = nullptr;
    Platform::Slider* slider = nullptr;

    static SplashView Build(Platform::Engine& engine, Platform::ILocalisation* localisation);
};

} // namespace Startup
