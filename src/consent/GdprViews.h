#pragma once

namespace Platform {
class Button;
class SceneObject;
class Text;
class Toggle;
} // namespace Platform

namespace Consent {

// The parts of the consent dialog its controller wires; the screens build it (GdprRoot's template).
struct GdprInterfaceView {
    Platform::SceneObject* root = nullptr;
    Platform::SceneObject* mainBlock = nullptr; // hidden while a partner list is open
    Platform::Text* welcomeText = nullptr;
    Platform::Text* explanationText = nullptr;
    Platform::Text* advertisementText = nullptr;
    Platform::Text* analyticsText = nullptr;
    Platform::Text* privacyPolicyText = nullptr;
    Platform::Toggle* advertisementToggle = nullptr;
    Platform::Toggle* analyticsToggle = nullptr;
    Platform::Toggle* acceptPrivacyPolicyToggle = nullptr;
    Platform::Button* confirmButton = nullptr;
    Platform::Button* privacyPolicyButton = nullptr;
    Platform::Button* learnMoreButton = nullptr;
    Platform::Button* advertisementPartnersButton = nullptr;
    Platform::Button* analyticsPartnersButton = nullptr;
    Platform::SceneObject* advertisementPartnersList = nullptr;
    Platform::Text* advertisementPartnersText = nullptr;
    Platform::SceneObject* analyticsPartnersList = nullptr;
    Platform::Text* analyticsPartnersText = nullptr;
    Platform::Button* closePartnersButton = nullptr;
};

// The privacy-settings window and its confirmation screen.
struct PrivacySettingsWindowView {
    Platform::SceneObject* root = nullptr;
    Platform::Toggle* advertisementToggle = nullptr;
    Platform::Toggle* analyticsToggle = nullptr;
    Platform::Text* partnersText = nullptr; // the partners' pages, as links
    Platform::Button* saveMyChoicesButton = nullptr;
    Platform::Button* backToSettingsButton = nullptr;
    Platform::Button* privacyPolicyButton = nullptr;
    Platform::SceneObject* confirmationScreen = nullptr;
    Platform::Button* confirmChangesButton = nullptr;
    Platform::Button* backToChoicesButton = nullptr;
};

} // namespace Consent
