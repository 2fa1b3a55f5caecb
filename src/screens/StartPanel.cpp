/*
 * Builds the start screen and runs it as the hub between play, shop, presents, settings and
 * privacy dialog. Layout creates the controls and must come before the first opening, since the
 * later methods use most of its pointers unchecked. OnOpening fills in the current state and
 * subscribes to the services, OnOpen connects the shop and gift buttons, and OnClosing and OnClose
 * undo this in two steps. Update starts play on a press outside the rectangles registered with
 * AddIgnoreRect. _isClosing holds such presses back during both fades.
 */
#include "screens/StartPanel.h"

#include "consent/GdprRoot.h"
#include "ball/DirectionIndicator.h"
#include "crosspromo/CrossPromoView.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "integration/IntegrationService.h"
#include "economy/ShoppingService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "levels/SchemeService.h"
#include "levels/TutorialService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAnimator.h"
#include "platform/ui/UiFactory.h"
#include "screens/BottomPanel.h"
#include "screens/KeysPanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/ShopPanel.h"
#include "screens/controls/NoAdsButton.h"
#include "screens/TopPanel.h"
#include "screens/TutorialPanel.h"
#include "screens/PresentPanel.h"
#include "screens/RatePanel.h"
#include "screens/controls/PresentController.h"
#include "screens/controls/SettingsSwitches.h"
#include "screens/elements/GiftBox.h"
#include "screens/elements/CountingText.h"
#include "screens/elements/CrossPromoBannerLayout.h"
#include "screens/elements/CrystalBalance.h"
#include "screens/elements/NotifyFlash.h"
#include "screens/elements/TapCatcher.h"
#include "screens/elements/UiTheme.h"
#include "sound/SoundManager.h"

#include <string>

namespace Screens {

using Controls::SettingsSwitches;
using Elements::CountingText;
using Elements::CrystalBalance;
using Elements::TapCatcher;
using Elements::UiTheme;

namespace {
constexpr float MENU_WIDTH = 720.0f;
constexpr float COUNT_SECONDS = 2.0f;
} // namespace

// Each control that must not start play is registered with AddIgnoreRect as it is built, because
// Update judges a press by its position alone. A new control here needs the same.
void StartPanel::Layout(Platform::Engine& engine) {
    Platform::SceneObject& root = Object();
    const float m = UiTheme::MARGIN;

    // The whole screen takes the tap that starts play; the controls drawn over it keep theirs.
    Platform::Image& catcher =
        Platform::UiFactory::CreateImage(engine, "TapArea", root, Platform::Color(0, 0, 0, 0));
    // Created first and stretched over the whole root, so that the later controls lie above it.
    UiTheme::Stretch(UiTheme::Rect(catcher.Object()));
    _catcher = &catcher.Object().AddComponent<TapCatcher>();

    // Both gradients are built here; OnOpening shows one of them, depending on the level's scheme.
    _redGradient = &UiTheme::Gradient(engine, "RedGradient", root, Platform::Color(0.86f, 0.2f, 0.24f, 0.8f));
    _greenGradient =
        &UiTheme::Gradient(engine, "GreenGradient", root, Platform::Color(0.18f, 0.62f, 0.3f, 0.8f));
    _greenGradient->SetActive(false);

    // The level, high in the sky above the table's far end: the layout stays in view under it.
    Platform::Image& title = UiTheme::Card(engine, "LevelCard", root, UiTheme::Scrim(), 90);
    // The card does not take touches and is not an ignored rectangle, so a tap on the level number
    // starts play as well.
    title.SetRaycastTarget(false);
    UiTheme::Rect(title.Object()).Place({0.5f, 0.84f}, {760, 200});
    _levelCard = &title.Object();
    _levelNumber =
        &UiTheme::KeyLabel(engine, "LevelNumber", title.Object(), _services.localisation, "level_n", 110);
    UiTheme::Stretch(UiTheme::Rect(_levelNumber->Object()), 40, 16, 40, 16);

    _tapText = &UiTheme::KeyLabel(engine, "TapText", root, _services.localisation, "tap_to_play", 92);
    UiTheme::Rect(_tapText->Object()).Place({0.5f, 0.15f}, {900, 160});

    // Another game's banner at the side, out of the way of the table's middle; its taps are its own.
    _crossPromo = Elements::CrossPromoBannerLayout::Create(engine, root, _services, CROSS_PROMO_PLACEMENT,
                                                           {1.0f, 0.55f}, {-m, 0}, 240);
    // The banner may be missing, so _crossPromo is tested wherever it is used.
    if (_crossPromo) AddIgnoreRect(Elements::CrossPromoBannerLayout::Card(*_crossPromo));

    CrystalBalance balance = CrystalBalance::Create(engine, root, m);
    // Half the height difference is added to the top margin, to line the balance up with the
    // taller buttons in that row: with a touch size of 120 and a height of 80, say, it sits 20
    // units lower.
    balance.root->SetAnchoredPosition({-m, -m - (UiTheme::MIN_TOUCH - CrystalBalance::HEIGHT) * 0.5f});
    _scoreText = balance.count;
    _crystalAnimator = balance.animator;
    AddIgnoreRect(*balance.root);

    // Settings: the gear in the corner and the drop-down under it.
    Platform::Image& gear = UiTheme::RimmedCard(engine, "SettingsSwitch", root, UiTheme::MIN_TOUCH * 0.5f);
    gear.SetRaycastTarget(true);
    UiTheme::Rect(gear.Object()).Place({0, 1}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {m, -m});
    // With the pivot in the top-left corner, the {m, -m} offset is the gap between the gear and
    // the screen's edges.
    UiTheme::Rect(gear.Object()).SetPivot({0, 1});
    Platform::Text& gearGlyph = UiTheme::Label(engine, "Glyph", gear.Object(), "\u2699", 96);
    UiTheme::Stretch(UiTheme::Rect(gearGlyph.Object()), 8, 8, 8, 8);
    _settings = &gear.Object().AddComponent<Platform::Toggle>();
    _settings->SetTargetGraphic(&gear);
    AddIgnoreRect(UiTheme::Rect(gear.Object()));

    Platform::Image& menu = UiTheme::Card(engine, "SettingsMenu", root, UiTheme::Paper());
    auto& menuRect = UiTheme::Rect(menu.Object());
    // The top offset is the margin, the gear's height and a gap of 24, so the menu hangs just
    // below the gear.
    menuRect.Place({0, 1}, {MENU_WIDTH, 72 + SettingsSwitches::HEIGHT}, {m, -(m + UiTheme::MIN_TOUCH + 24)});
    _settingsMenu = &menu.Object().AddComponent<Platform::CanvasGroup>();
    _switches = &SettingsSwitches::Create(engine, menu.Object(), _services, 36, 48);
    // Registered for good although the menu is mostly folded: InsideIgnoreRect skips inactive
    // objects, so the folded menu does not block taps.
    AddIgnoreRect(menuRect);
    menu.Object().SetActive(false);

    // The privacy settings: hidden until the player has answered the consent dialog.
    Platform::Image& privacy =
        UiTheme::Card(engine, "GdprSwitch", root, UiTheme::Scrim(), UiTheme::MIN_TOUCH * 0.5f);
    // One gear width and a gap of 24 to the right of the gear.
    UiTheme::Rect(privacy.Object())
        .Place({0, 1}, {UiTheme::MIN_TOUCH, UiTheme::MIN_TOUCH}, {m + UiTheme::MIN_TOUCH + 24, -m});
    UiTheme::Rect(privacy.Object()).SetPivot({0, 1});
    Platform::Text& shield = UiTheme::Label(engine, "Glyph", privacy.Object(), "i", 72);
    UiTheme::Stretch(UiTheme::Rect(shield.Object()));
    _gdpr = &privacy.Object().AddComponent<Platform::Toggle>();
    _gdpr->SetTargetGraphic(&privacy);
    AddIgnoreRect(UiTheme::Rect(privacy.Object()));
    privacy.Object().SetActive(false);
    // Connected for the panel's whole life, unlike the settings toggle, which is connected at each
    // opening.
    _gdpr->OnValueChanged().Subscribe([this](bool on) { GdprPressed(on); });
    // The lifetime token tells the destructor whether the consent object still exists, which the
    // plain pointer in _services cannot.
    if (_services.gdpr) _gdprLifetime = _services.gdpr->Object().Lifetime();
    if (Consent::GdprRoot* gdpr = _services.gdpr; gdpr && gdpr->Controller())
        _privacyAccepted =
            gdpr->Controller()->PrivacyPolicyAccepted.Subscribe([this] { RefreshGdprSwitch(); });
    // Sets the first state; later changes come from the acceptance event above and from each
    // opening.
    RefreshGdprSwitch();

    // The shop: the selected ball on a round button, a marker on it while a ball can be bought.
    _shopButton = &UiTheme::IconButton(engine, "ShopButton", root, "", 96);
    UiTheme::Rect(_shopButton->Object()).Place({1, 0}, {220, 220}, {-m, m});
    UiTheme::Rect(_shopButton->Object()).SetPivot({1, 0});
    AddIgnoreRect(UiTheme::Rect(_shopButton->Object()));
    Platform::RectTransform& picture =
        Platform::UiFactory::CreateNode(engine, "BallImage", _shopButton->Object());
    picture.Place({0.5f, 0.5f}, {176, 176});
    _ballImage = &picture.Object().AddComponent<Platform::RawImage>();
    // The picture leaves touches to the button underneath it.
    _ballImage->SetRaycastTarget(false);
    Platform::Image& marker = UiTheme::Card(engine, "Notify", _shopButton->Object(), UiTheme::Negative(), 30);
    marker.SetRaycastTarget(false);
    UiTheme::Rect(marker.Object()).Place({1, 1}, {60, 60}, {-22, -22});
    Platform::Text& mark = UiTheme::Label(engine, "Glyph", marker.Object(), "!", 46);
    UiTheme::Stretch(UiTheme::Rect(mark.Object()));
    _notify = &marker.Object().AddComponent<Elements::NotifyFlash>(marker.GetTransform(), marker);
    // Off until OnOpening has checked whether a ball can be bought.
    _notify->SetStatus(false);
    LayoutPresent(engine);
    LayoutNoAds(engine, Object());
}

void StartPanel::LayoutPresent(Platform::Engine& engine) {
    Platform::SceneObject& root = Object();
    const float m = UiTheme::MARGIN;
    constexpr float SIZE = 190.0f; // small enough to stay clear of "tap to play"
    // The gift in the bottom-left corner, level with the shop: a glow behind it once it is ready, the
    // time left under it while it waits, a badge on it when it can be opened.
    _presentButton = &UiTheme::IconButton(engine, "PresentButton", root, "", 72);
    // The extra 50 units leave room for the timer below the gift.
    UiTheme::Rect(_presentButton->Object()).Place({0, 0}, {SIZE, SIZE}, {m, m + 50});
    UiTheme::Rect(_presentButton->Object()).SetPivot({0, 0});
    AddIgnoreRect(UiTheme::Rect(_presentButton->Object()));
    Controls::PresentController::Parts parts;
    parts.presentButton = _presentButton;
    Platform::Image& light =
        UiTheme::Card(engine, "Light", _presentButton->Object(), Platform::Color(1.0f, 0.84f, 0.3f, 0.45f), SIZE * 0.6f);
    light.SetRaycastTarget(false);
    UiTheme::Rect(light.Object()).Place({0.5f, 0.5f}, {SIZE * 1.2f, SIZE * 1.2f});
    light.Object().SetActive(false);
    parts.light = &light.Object();
    parts.presentImage = Elements::GiftBox::Create(engine, _presentButton->Object(), "PresentImage", SIZE * 0.72f).root;
    Platform::Image& timer = UiTheme::Card(engine, "Timer", root, UiTheme::Scrim(), 34);
    timer.SetRaycastTarget(false);
    // The timer is 230 wide against the gift's 190 and starts 20 further left, so it is centred
    // under it. Its top edge, at m - 14 + 68 = m + 54, laps 4 units over the gift's bottom edge.
    UiTheme::Rect(timer.Object()).Place({0, 0}, {SIZE + 40, 68}, {m - 20, m - 14});
    UiTheme::Rect(timer.Object()).SetPivot({0, 0});
    parts.timer = &timer.Object();
    // The timer is a child of the root, not of the button, so it needs its own ignored rectangle
    // and is shown or hidden separately below.
    AddIgnoreRect(UiTheme::Rect(timer.Object()));
    parts.timeText = &UiTheme::Label(engine, "TimeText", timer.Object(), "", 44);
    UiTheme::Stretch(UiTheme::Rect(parts.timeText->Object()), 8, 4, 8, 4);
    Platform::Image& badge = UiTheme::Card(engine, "CollectImage", _presentButton->Object(), UiTheme::Negative(), 32);
    badge.SetRaycastTarget(false);
    UiTheme::Rect(badge.Object()).Place({1, 1}, {64, 64}, {-20, -20});
    Platform::Text& mark = UiTheme::Label(engine, "Glyph", badge.Object(), "!", 48);
    UiTheme::Stretch(UiTheme::Rect(mark.Object()));
    badge.Object().SetActive(false);
    parts.collectImage = &badge.Object();
    _present = &_presentButton->Object().AddComponent<Controls::PresentController>(_services, parts);
    // Without the present service (a game with no presents) the gift is not shown.
    _presentButton->Object().SetActive(_services.presents != nullptr);
    timer.Object().SetActive(_services.presents != nullptr);
}

// At the right edge above "tap to play": a round "AD" struck through, "NO ADS" under it.
void StartPanel::LayoutNoAds(Platform::Engine& engine, Platform::SceneObject& root) {
    const float m = UiTheme::MARGIN;
    constexpr float SIZE = 190.0f;
    constexpr float BOTTOM = 390.0f; // clear of the tap text and the shop button below it
    // The component sits on the outer node, while button and label share the inner one, so the
    // offer can be switched off as a whole without deactivating the component.
    Platform::RectTransform& holder = Platform::UiFactory::CreateNode(engine, "NoAdsButton", root);
    UiTheme::Stretch(holder);
    Platform::SceneObject& child = Platform::UiFactory::CreateNode(engine, "Offer", holder.Object()).Object();
    UiTheme::Stretch(UiTheme::Rect(child));
    Platform::Button& button = UiTheme::IconButton(engine, "Button", child, "AD", 72);
    // The label fills 390 to 450 from the bottom and the button starts at 450. The extra 15 units
    // centre the 190-wide button over the 220-wide label: both centres are m + 110 from the right
    // edge.
    UiTheme::Rect(button.Object()).Place({1, 0}, {SIZE, SIZE}, {-m - 15, BOTTOM + 60});
    UiTheme::Rect(button.Object()).SetPivot({1, 0});
    Platform::Image& slash = UiTheme::Card(engine, "Slash", button.Object(), UiTheme::Negative(), 6);
    slash.SetRaycastTarget(false);
    UiTheme::Rect(slash.Object()).Place({0.5f, 0.5f}, {140, 12});
    Platform::Text& label = UiTheme::Label(engine, "Label", child, "NO ADS", 40);
    label.SetRaycastTarget(false);
    UiTheme::Rect(label.Object()).Place({1, 0}, {220, 60}, {-m, BOTTOM});
    UiTheme::Rect(label.Object()).SetPivot({1, 0});
    // The button is registered, not the holder: the holder is stretched over the whole screen and
    // would swallow the taps that start play.
    AddIgnoreRect(UiTheme::Rect(button.Object()));
    _noAds = &holder.Object().AddComponent<Controls::NoAdsButton>();
    _noAds->Setup(button, child, _services.noAdsProduct, _services.iap, _services.reachability);
    _noAds->Init(_services.integration, _services.adsLocation);
}

StartPanel::~StartPanel() {
    // The consent module may have gone first, with the scenes of a game that ends.
    if (Consent::GdprRoot* gdpr = _services.gdpr; gdpr && !_gdprLifetime.expired()) {
        // Both callbacks capture this panel, so they have to leave the consent module's events
        // before the panel is gone. A zero id was never subscribed.
        if (_privacyAccepted && gdpr->Controller())
            gdpr->Controller()->PrivacyPolicyAccepted.Unsubscribe(_privacyAccepted);
        if (_privacyClosed) gdpr->PrivacyClosed.Unsubscribe(_privacyClosed);
    }
}

// The button stays hidden without a consent module, without its controller, or while the
// controller reports no settings to show.
void StartPanel::RefreshGdprSwitch() {
    Consent::GdprRoot* gdpr = _services.gdpr;
    _gdpr->Object().SetActive(gdpr && gdpr->Controller() && gdpr->Controller()->SettingsAvailable());
}

// Uses the toggle as a push button: it is switched straight back without notification, so the next
// press reports "on" again. A non-zero _privacyClosed means the dialog is already up, and the
// press is then ignored.
void StartPanel::GdprPressed(bool isOn) {
    if (!isOn) return;
    _gdpr->SetIsOnWithoutNotify(false);
    Consent::GdprRoot* gdpr = _services.gdpr;
    if (!gdpr || _isClosing || _privacyClosed) return;
    PlayButtonSound();
    if (PanelsController* panels = _services.panels) {
        panels->Close<StartPanel>();
        panels->Close<TopPanel>();
        panels->Close<BottomPanel>();
    }
    if (_services.integration) _services.integration->HideBanner();
    // Subscribed before the dialog is shown, so a close that follows at once is not missed.
    _privacyClosed = gdpr->PrivacyClosed.Subscribe([this] { PrivacyClosed(); });
    gdpr->ShowPrivacySettings();
}

// Answers one closing of the dialog: it unsubscribes itself, and the zeroed id allows GdprPressed
// to open the dialog again.
void StartPanel::PrivacyClosed() {
    if (_services.integration) _services.integration->ShowBanner();
    if (Consent::GdprRoot* gdpr = _services.gdpr) gdpr->PrivacyClosed.Unsubscribe(_privacyClosed);
    _privacyClosed = 0;
    PanelsController* panels = _services.panels;
    if (!panels) return;
    // With at least one level passed the player returns to this screen; before that, the dialog
    // leads straight to the play panels.
    if (_services.flow && _services.flow->LevelsPassed() > 0) {
        panels->Open<StartPanel>();
        return;
    }
    panels->Open<TopPanel>();
    // A bonus level goes without the bottom panel; without a level service the level counts as a
    // normal one.
    if (!_services.levels || !_services.levels->IsBonusLevel()) panels->Open<BottomPanel>();
}

void StartPanel::OnOpening() {
    _isClosing = true; // taps wait for the fade-in
    // OnClosing lets touches through to the table, so blocking is switched on again for this
    // showing.
    Group().SetBlocksRaycasts(true);
    if (PanelsController* panels = _services.panels) {
        panels->Close<TopPanel>();
        panels->Close<BottomPanel>();
    }

    // Cleared before adding, so an opening that follows another without OnClose does not leave two
    // handlers per event.
    _subscriptions.Clear();
    if (_services.crystals)
        _subscriptions.Add(_services.crystals->OnCrystalCollected,
                           [this](std::int32_t b) { CrystalCollected(b); });

    if (_services.shopping)
        _subscriptions.Add(_services.shopping->onBallChanged,
                           [this](const Economy::BallItem&) { ShowSelectedBall(); });

    // Kept as the number from which CrystalCollected starts its count.
    _oldCrystals = _services.crystals ? _services.crystals->CollectedCount() : 0;
    _scoreText->SetText(std::to_string(_oldCrystals));
    // Supplies the LEVEL placeholder as the passed levels plus one: 4 passed shows 5. Other names
    // get no value here. It stays registered until OnClose, while the label may still be visible.
    _parameters.Register(_services.localisation, [this](std::string_view name) -> std::optional<std::string> {
        if (name == "LEVEL") return std::to_string((_services.flow ? _services.flow->LevelsPassed() : 0) + 1);
        return std::nullopt;
    });

    ShowSelectedBall();
    // The marker needs both a ball that can be bought now and a collection that is not complete.
    _isShopNotify =
        _services.shopping && _services.shopping->IsBallBuyingAvailable() && !_services.shopping->IsAllOpen();
    _notify->SetStatus(_isShopNotify);

    const bool bright = IsBrightLevel();
    _greenGradient->SetActive(bright);
    _redGradient->SetActive(!bright);

    _switches->Show();
    // Switched without notification: SettingsChanged would play the button sound and start the
    // folding animation. The title card and menu are therefore put into the folded state by hand.
    _settings->SetIsOnWithoutNotify(false);
    RefreshGdprSwitch();
    _levelCard->SetActive(true);
    // A tween left from the last showing would go on changing the menu's scale, so it is stopped
    // first.
    _menuTween.Kill();
    _settingsMenu->SetAlpha(0.0f);
    _settingsMenu->Object().SetActive(false);

    // Disconnecting first keeps the toggles at one handler each if the panel opens again without
    // closing.
    DisconnectSwitches();
    _switchSubscriptions.Add(_settings->OnValueChanged(), [this](bool on) { SettingsChanged(on); });
    _switches->Connect();
    _tapPulse.Start(GetEngine(), _tapText->Object());
    if (_crossPromo) _crossPromo->Show();
    ShowKeys(_services.keys && _services.keys->KeysCollected() > 0);
}

void StartPanel::ShowKeys(bool shown) {
    PanelsController* panels = _services.panels;
    // A game may have no keys panel registered, so this is checked before asking whether it is
    // open.
    if (!panels || !panels->Contains<KeysPanel>()) return;
    if (shown && !panels->IsOpen<KeysPanel>()) panels->Open<KeysPanel>();
    // Closes until the controller reports the panel closed, which covers one opened more than
    // once. The loop relies on IsOpen turning false as a result of Close.
    if (!shown)
        while (panels->IsOpen<KeysPanel>())
            panels->Close<KeysPanel>();
}

// The buttons get their listeners here and not in OnOpening, so they do not react during the
// fade-in.
void StartPanel::OnOpen() {
    _isClosing = false;
    _shopButton->SetListener([this] { OpenShop(); });
    _presentButton->SetListener([this] {
        if (_services.panels) _present->OpenPresent(*_services.panels);
    });
    if (_services.sound) _services.sound->MusicLevel(false);
}

void StartPanel::OnClosing() {
    if (_crossPromo) _crossPromo->Hide();
    // The inputs are cut as soon as closing begins, while the service subscriptions stay until
    // OnClose, so the balance and ball remain current during the fade.
    DisconnectSwitches();
    _shopButton->RemoveAllListeners();
    _presentButton->RemoveAllListeners();
    // The table is playable while the screen fades out.
    Group().SetBlocksRaycasts(false);
    ShowKeys(false);
    if (_services.sound) _services.sound->MusicLevel(true);
}

void StartPanel::OnClose() {
    // The level's guide path was announced while this screen covered it: its hint comes now.
    if (_services.panels && !_services.panels->IsOpen<TutorialPanel>() && _services.tutorial &&
        _services.tutorial->IsTutorAvail() && !(_services.indicator && _services.indicator->Showed()))
        _services.panels->Open<TutorialPanel>();
    // The counterpart of the subscribing and registering in OnOpening.
    _subscriptions.Clear();
    _parameters.Unregister();
}

void StartPanel::DisconnectSwitches() {
    _switchSubscriptions.Clear();
    _switches->Disconnect();
}

// Returns true if there was an open menu to fold, so the caller knows the request was used up.
// SetIsOn notifies, and so the folding itself runs through SettingsChanged.
bool StartPanel::FoldSettings() {
    if (!_isOpen || !_settings->IsOn()) return false;
    _settings->SetIsOn(false);
    return true;
}

Platform::Toggle& StartPanel::SoundSwitch() const {
    return _switches->Sound();
}

Platform::Toggle& StartPanel::MusicSwitch() const {
    return _switches->Music();
}

Platform::Toggle& StartPanel::VibrationSwitch() const {
    return _switches->Vibration();
}

void StartPanel::Update() {
    const float alpha = Group().Alpha();
    // Done before the _isClosing test, so these groups follow the panel through both fades.
    for (Platform::CanvasGroup* group : _ignoreGroups)
        group->SetAlpha(alpha);
    if (_isClosing) return;
    PanelsController* panels = _services.panels;
    const bool presentOpen = panels && panels->Contains<PresentPanel>() && panels->IsOpen<PresentPanel>();
    // Touched only with a present service: without one, LayoutPresent has hidden the gift and it
    // must stay hidden.
    if (_services.presents) _presentButton->Object().SetActive(!presentOpen);
    if (presentOpen) return;
    // A press made while another panel is open over this screen belongs to that panel and must not
    // start play.
    if (panels && panels->Contains<ShopPanel>() && panels->IsOpen<ShopPanel>()) return;
    if (panels && panels->Contains<RatePanel>() && panels->IsOpen<RatePanel>()) return;
    if (!_catcher->PressedThisFrame()) return;
    if (InsideIgnoreRect(_catcher->PressPosition())) return;
    StartPlaying();
}

// Inactive controls do not count, so the place of a hidden button or folded menu is free for the
// tap that starts play.
bool StartPanel::InsideIgnoreRect(Platform::Vector2 screenPoint) const {
    for (const Platform::RectTransform* rect : _ignoreClick)
        if (rect->Object().ActiveInHierarchy() && rect->ContainsScreenPoint(screenPoint)) return true;
    return false;
}

void StartPanel::StartPlaying() {
    // Set before closing, so the next Update cannot start play a second time during the fade.
    _isClosing = true;
    PanelsController* panels = _services.panels;
    if (!panels) {
        Close();
        return;
    }
    panels->Close<StartPanel>();
    panels->Open<TopPanel>();
    panels->Open<BottomPanel>();
}

// Without a shopping service the picture is cleared. Runs at each opening and again when the
// selected ball changes.
void StartPanel::ShowSelectedBall() {
    _ballImage->SetTexture(_services.shopping ? _services.shopping->SelectedBallItem().Image() : nullptr);
}

void StartPanel::OpenShop() {
    PlayButtonSound();
    PanelsController* panels = _services.panels;
    if (!panels || !panels->Contains<ShopPanel>()) return;
    // From here on Update ignores taps, so the one that opened the shop cannot also start play.
    _isClosing = true;
    panels->Open<ShopPanel>();
    panels->Close<StartPanel>();
}

// Without a scheme service the level counts as not bright, which gives the red gradient.
bool StartPanel::IsBrightLevel() const {
    return _services.schemes && _services.schemes->CurrentScheme().ObstaclesPostfix() == "Bright";
}

// Counts the shown balance up to the new one over 2 s: opened at 120 and raised to 150, the text
// runs from 120 to 150, triggering the animator at each update. Without the async component the
// new number is set at once.
void StartPanel::CrystalCollected(int balance) {
    _crystalAnimator->SetTrigger("Collected");
    Platform::Component* async = _services.async;
    if (!async) {
        _scoreText->SetText(std::to_string(balance));
        return;
    }
    // A newer count replaces one still running, so two never write over each other.
    if (_count) async->StopRoutine(_count);
    Platform::Text* text = _scoreText;
    Platform::UiAnimator* animator = _crystalAnimator;
    // The routine belongs to the shared async component, not to this panel. Its last callback
    // zeroes the handle, so a later collection does not try to stop a finished count.
    _count = async->StartRoutine(CountingText(
        GetEngine(),
        [text, animator](int value) {
            text->SetText(std::to_string(value));
            animator->SetTrigger("Collected");
        },
        _oldCrystals, balance, COUNT_SECONDS, [this] { _count = 0; }));
}

void StartPanel::PlayButtonSound() {
    if (_services.sound) _services.sound->PlaySound("button");
}

void StartPanel::SettingsChanged(bool isOn) {
    PlayButtonSound();
    Platform::CanvasGroup* menu = _settingsMenu;
    Platform::Transform* t = &menu->Object().GetTransform();
    // Stopped before the new tween is made, so quick presses do not leave two tweens pulling the
    // scale in opposite directions.
    _menuTween.Kill();
    auto scaleTo = [this, t](float x) {
        return GetEngine().Tweens().To<Platform::Vector3>([t] { return t->LocalScale(); },
                                                          [t](Platform::Vector3 v) { t->SetLocalScale(v); },
                                                          Platform::Vector3(x, 1, 1), MENU_SECONDS);
    };
    // The drop-down runs over the level's title on narrow screens: the title makes way while it is out.
    _levelCard->SetActive(!isOn);
    // The drop-down and the keys share the top of the screen.
    ShowKeys(!isOn && _services.keys && _services.keys->KeysCollected() > 0);
    // Opening starts at zero width and activates the menu before it grows. Folding starts from the
    // current width and deactivates the menu only on completion, so it stays visible while it
    // shrinks.
    if (isOn) {
        t->SetLocalScale({0, 1, 1});
        menu->SetAlpha(1.0f);
        menu->Object().SetActive(true);
        // The tween's callbacks hold plain pointers into the menu, so it is given the menu's
        // lifetime token along with its target.
        _menuTween = scaleTo(1.0f).SetTarget(Platform::TweenTarget{menu, menu->Object().Lifetime()});
    } else {
        _menuTween = scaleTo(0.0f)
                         .SetTarget(Platform::TweenTarget{menu, menu->Object().Lifetime()})
                         .OnComplete([menu] { menu->Object().SetActive(false); });
    }
}

} // namespace Screens
