#pragma once

#include "consent/GdprViews.h"

namespace Platform {
class Engine;
class IBrowser;
class SceneObject;
} // namespace Platform

namespace Screens {

// The consent dialog and the privacy-settings window in the screens' look, built under the consent
// module's canvas (its templates). Both fill the screen over play, with a scrim over the table and
// one card in the middle that keeps to the phone's width; taps on links in their texts open the
// partners' pages through `browser`.
struct ConsentScreens {
    static constexpr float CARD_WIDTH = 1000.0f;
    static constexpr float CARD_HEIGHT = 1800.0f;

    static Consent::GdprInterfaceView BuildDialog(Platform::Engine& engine, Platform::SceneObject& canvas,
                                                  Platform::IBrowser* browser);
    static Consent::PrivacySettingsWindowView
    BuildSettingsWindow(Platform::Engine& engine, Platform::SceneObject& canvas, Platform::IBrowser* browser);
};

} // namespace Screens
