#pragma once

#include "platform/core/Vector2.h"
#include "screens/Panel.h"
#include "screens/elements/LocalisationParameters.h"
#include "screens/elements/Subscriptions.h"
#include "screens/elements/TapPulse.h"

#include <memory>
#include <vector>

namespace Platform {
class Button;
class CanvasGroup;
class Engine;
class RectTransform;
class SceneObject;
class Text;
class RawImage;
class Toggle;
class UiAnimator;
} // namespace Platform

namespace CrossPromo {
class CrossPromoView;
}

namespace Screens {

struct ScreenServices;
namespace Elements {
class NotifyFlash;
class TapCatcher;
} // namespace Elements
namespace Controls {
class NoAdsButton;
class PresentController;
class SettingsSwitches;
} // namespace Controls

// The screen before each level: a tap anywhere but on its controls starts play (the bars come up in
// its place). It shows the level's number, the crystal balance, a settings drop-down with the sound,
// music and vibration switches, and the shop button with the selected ball's picture (marked while a
// ball can be bought); its background is green on bright levels, red otherwise.
class StartPanel : public Panel {
public:
    static constexpr float MENU_SECONDS = 0.1f;

    explicit StartPanel(ScreenServices& services) : _services(services) {}
    ~StartPanel() override;

    // Builds the screen's contents under the panel's object.
    void Layout(Platform::Engine& engine);
    void Update() override;

    // A tap inside one of these (while it is active) does not start play.
    void AddIgnoreRect(Platform::RectTransform& rect) { _ignoreClick.push_back(&rect); }
    // Groups outside the screen that fade with it.
    void AddIgnoreGroup(Platform::CanvasGroup& group) { _ignoreGroups.push_back(&group); }

    bool IsClosing() const { return _isClosing; }
    // The back key: folds the settings drop-down if it is out (true), as a tap on the gear does.
    bool FoldSettings();
    Platform::Toggle& SoundSwitch() const;
    Platform::Toggle& MusicSwitch() const;
    Platform::Toggle& VibrationSwitch() const;
    Platform::Toggle& SettingsSwitch() const { return *_settings; }
    Platform::Toggle& GdprSwitch() const { return *_gdpr; }
    Platform::CanvasGroup& SettingsMenu() const { return *_settingsMenu; }
    Platform::Text& ScoreText() const { return *_scoreText; }
    Platform::Text& LevelNumber() const { return *_levelNumber; }
    Platform::Text& TapText() const { return *_tapText; }
    Platform::SceneObject& RedGradient() const { return *_redGradient; }
    Platform::SceneObject& GreenGradient() const { return *_greenGradient; }
    Platform::Button& ShopButton() const { return *_shopButton; }
    Platform::Button& PresentButton() const { return *_presentButton; }
    // The purchase of advertisement removal.
    Controls::NoAdsButton& NoAds() const { return *_noAds; }
    // The gift with the timed present's countdown.
    Controls::PresentController& Present() const { return *_present; }
    // The selected ball's picture on the shop button, and the marker that says a ball can be bought.
    Platform::RawImage& BallImage() const { return *_ballImage; }
    Elements::NotifyFlash& ShopNotify() const { return *_notify; }
    const std::vector<Platform::RectTransform*>& IgnoreClick() const { return _ignoreClick; }
    // The banner of another game; null without cross-promotion.
    CrossPromo::CrossPromoView* CrossPromoBanner() const { return _crossPromo; }
    static constexpr const char* CROSS_PROMO_PLACEMENT = "mainscreen";

protected:
    void OnOpening() override;
    void OnOpen() override;
    void OnClosing() override;
    void OnClose() override;

private:
    void LayoutNoAds(Platform::Engine& engine, Platform::SceneObject& root);
    void LayoutPresent(Platform::Engine& engine);
    void StartPlaying();
    bool InsideIgnoreRect(Platform::Vector2 screenPoint) const;
    bool IsBrightLevel() const;
    void CrystalCollected(int balance);
    void SettingsChanged(bool isOn);
    // The keys indicator, while keys are held and the settings are folded.
    void ShowKeys(bool shown);
    void PlayButtonSound();
    void DisconnectSwitches();
    // The privacy switch: shown once the player has answered the consent dialog; it opens the privacy
    // settings in the screen's place.
    void RefreshGdprSwitch();
    void GdprPressed(bool isOn);
    void PrivacyClosed();
    void OpenShop();
    void ShowSelectedBall();

    ScreenServices& _services;
    std::vector<Platform::RectTransform*> _ignoreClick;
    std::vector<Platform::CanvasGroup*> _ignoreGroups;
    Elements::TapCatcher* _catcher = nullptr;
    Platform::UiAnimator* _crystalAnimator = nullptr;
    Platform::Text* _scoreText = nullptr;
    Platform::Text* _levelNumber = nullptr;
    Platform::SceneObject* _levelCard = nullptr; // gives way to the settings drop-down
    Platform::Button* _shopButton = nullptr;
    Platform::Button* _presentButton = nullptr;
    Controls::NoAdsButton* _noAds = nullptr;
    Controls::PresentController* _present = nullptr;
    Platform::RawImage* _ballImage = nullptr;
    Elements::NotifyFlash* _notify = nullptr;
    bool _isShopNotify = false;
    Controls::SettingsSwitches* _switches = nullptr; // sound, music and vibration
    Platform::Toggle* _gdpr = nullptr;
    Platform::Toggle* _settings = nullptr;
    Platform::SceneObject* _redGradient = nullptr;
    Platform::SceneObject* _greenGradient = nullptr;
    Platform::Text* _tapText = nullptr;
    Platform::CanvasGroup* _settingsMenu = nullptr;
    CrossPromo::CrossPromoView* _crossPromo = nullptr;
    int _oldCrystals = 0;
    bool _isClosing = false;
    Elements::TapPulse _tapPulse;
    Platform::RoutineHandle _count = 0;
    Platform::Tween _menuTween;
    Elements::Subscriptions _subscriptions;       // kept until the fade-out ends
    Elements::Subscriptions _switchSubscriptions; // dropped as soon as the screen starts closing
    Elements::LocalisationParameters _parameters;
    Platform::Subscription _privacyAccepted = 0;
    Platform::Subscription _privacyClosed = 0;
    std::weak_ptr<const void> _gdprLifetime;
};

} // namespace Screens
