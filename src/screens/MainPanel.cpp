/*
 * Builds the menu card and holds the time scale at zero while the menu is up. Layout creates the
 * buttons once and must run before the first opening; each opening then has ShowGiveUp choose the
 * rows and fit the card to them. The buttons get their listeners only after the fade-in and lose
 * them as soon as closing starts. Resume gives the time scale back and is shared by closing and
 * destruction.
 */
#include "screens/MainPanel.h"

#include "economy/CrystalService.h"
#include "integration/IAPManager.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BottomPanel.h"
#include "screens/IDevMenu.h"
#include "screens/InterstagePanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/VictoryPanel.h"
#include "screens/controls/SettingsSwitches.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Controls::SettingsSwitches;
using Elements::LocalizedText;
using Elements::UiTheme;

namespace {
constexpr float CARD_WIDTH = 760.0f;
constexpr float BUTTON_WIDTH = 620.0f;
constexpr float BUTTON_HEIGHT = 150.0f;
// Distance from the top of one button to the top of the next: 150 of button and 36 of gap, 186 in
// all.
constexpr float ROW = BUTTON_HEIGHT + 36;
constexpr float SWITCHES_TOP = 190.0f;
constexpr float BUTTONS_TOP = SWITCHES_TOP + SettingsSwitches::HEIGHT + 40;
constexpr float BOTTOM_PAD = 56.0f;

// Makes one row of the menu. The button starts with an empty text, and the key is attached to its
// label through LocalizedText.
Platform::Button& MenuButton(Platform::Engine& engine, const char* name, Platform::SceneObject& card,
                             Platform::ILocalisation* localisation, const char* key, Platform::Color color,
                             float top) {
    Platform::Button& button =
        UiTheme::PillButton(engine, name, card, "", color, {BUTTON_WIDTH, BUTTON_HEIGHT}, 60);
    if (auto* label = button.Object().GetComponentInChildren<Platform::Text>(true))
        label->Object().AddComponent<LocalizedText>(localisation, key);
    // Anchored to the card's top edge with y growing upwards, so the distance down is negated.
    UiTheme::Rect(button.Object()).Place({0.5f, 1.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -top});
    return button;
}
} // namespace

void MainPanel::Layout(Platform::Engine& engine) {
    // The menu is modal: its scrim, over the whole screen, takes every tap that misses the card.
    Platform::Image& scrim = UiTheme::Card(engine, "Scrim", Object(), UiTheme::Scrim(), 0);
    UiTheme::Stretch(UiTheme::Rect(scrim.Object()));

    // Title, the switches, then one row per shown button (the developer menu's only where the build has
    // the menu). The card's height follows the buttons shown (ShowGiveUp).
    _card = &UiTheme::Card(engine, "Card", Object(), Platform::Color(1, 1, 1, 1));
    // The last row has no gap below it, hence the 36 taken off: two rows need 2 * 186 - 36 = 336,
    // that is 150 + 36 + 150.
    UiTheme::Rect(_card->Object()).Place({0.5f, 0.5f}, {CARD_WIDTH, BUTTONS_TOP + 2 * ROW + BOTTOM_PAD - 36});
    Platform::SceneObject& card = _card->Object();
    Platform::Text& title =
        UiTheme::KeyLabel(engine, "Title", card, _services.localisation, "menu", 84, UiTheme::Ink());
    UiTheme::Rect(title.Object()).Place({0.5f, 1.0f}, {CARD_WIDTH - 80, 140}, {0, -36});
    _switches = &SettingsSwitches::Create(engine, card, _services, SWITCHES_TOP, 70);

    _closeButton = &MenuButton(engine, "CloseButton", card, _services.localisation, "resume",
                               UiTheme::Positive(), BUTTONS_TOP);
    _resetButton = &MenuButton(engine, "ResetButton", card, _services.localisation, "give_up",
                               UiTheme::Negative(), BUTTONS_TOP + ROW);
    _devMenuButton = &MenuButton(engine, "DevMenuButton", card, _services.localisation, "developer_menu",
                                 UiTheme::Ink(), BUTTONS_TOP + 2 * ROW);
    // This button and the restore button are created on the same row; both stay hidden until
    // ShowGiveUp gives them their places.
    _devMenuButton->Object().SetActive(false);
    _restoreButton = &MenuButton(engine, "RestoreButton", card, _services.localisation, "restore_purchases",
                                 UiTheme::Accent(), BUTTONS_TOP + 2 * ROW);
    _restoreButton->Object().SetActive(false);
}

void MainPanel::OnOpening() {
    // The game stands still under the menu until it closes.
    Platform::Engine& engine = GetEngine();
    // The scale is recorded once per pause; a second pass would store the zero set below and the
    // game would never move again.
    if (!_pausing) {
        _resumeScale = engine.TimeScale();
        _pausing = true;
    }
    // The panel's own fade still runs, because the constructor sets _ignoreTimeScale.
    engine.SetTimeScale(0.0f);
    Group().SetBlocksRaycasts(true);
    ShowGiveUp(InPlay());
    _switches->Connect();
}

void MainPanel::OnOpen() {
    // Old listeners go first, or their ids would be overwritten and they could no longer be
    // removed.
    Disconnect();
    _reset = _resetButton->AddListener([this] { GiveUp(); });
    _close = _closeButton->AddListener([this] {
        if (_services.panels) _services.panels->Close<MainPanel>();
    });
    // Asked at each opening. When the developer menu is unavailable _dev stays 0 and Disconnect
    // passes it by.
    if (DevMenuShown())
        _dev = _devMenuButton->AddListener([this] {
            if (_services.panels) _services.panels->Close<MainPanel>();
            _services.devMenu->OpenFromMenu();
        });
}

bool MainPanel::DevMenuShown() const {
    return _services.devMenu && _services.devMenu->Available();
}

void MainPanel::OnClosing() {
    // A closing menu no longer reacts, and play goes on under its fade-out.
    Disconnect();
    _switches->Disconnect();
    Group().SetBlocksRaycasts(false);
    Resume();
}

// OnClosing has already cleared the ids by the end of a normal close, so this finds nothing left
// to remove.
void MainPanel::OnClose() {
    Disconnect();
}

// A menu destroyed while open would otherwise leave the time scale at zero.
void MainPanel::OnDestroy() {
    Resume();
}

// May be called more than once: only the first call after a pause has an effect. It restores the
// recorded scale rather than 1, so a game that ran at 0.5 goes on at 0.5.
void MainPanel::Resume() {
    if (!_pausing) return;
    _pausing = false;
    GetEngine().SetTimeScale(_resumeScale);
}

// Zero stands for no listener, which makes repeated calls harmless.
void MainPanel::Disconnect() {
    if (_reset) _resetButton->RemoveListener(_reset);
    if (_close) _closeButton->RemoveListener(_close);
    if (_dev) _devMenuButton->RemoveListener(_dev);
    _reset = _close = _dev = 0;
}

// TopPanel alone does not prove that a stage is being played, so the screens that can stand over
// it are ruled out one by one. Without a controller the answer is no.
bool MainPanel::InPlay() const {
    const PanelsController* panels = _services.panels;
    return panels && panels->IsOpen<TopPanel>() && !panels->IsOpen<StartPanel>() &&
           !panels->IsOpen<LoosePanel>() && !panels->IsOpen<InterstagePanel>() &&
           !panels->IsOpen<VictoryPanel>();
}

// Sets which buttons are shown, then stacks them without holes. The resume button always holds row
// 0, and the give-up button row 1 when shown.
void MainPanel::ShowGiveUp(bool shown) {
    _resetButton->Object().SetActive(shown);
    const bool dev = DevMenuShown();
    const bool restore = _services.iap && _services.iap->IsInitialized();
    _devMenuButton->Object().SetActive(dev);
    _restoreButton->Object().SetActive(restore);
    // The restore and developer buttons take the rows under the shown ones.
    int rows = shown ? 2 : 1;
    if (restore)
        UiTheme::Rect(_restoreButton->Object())
            .Place({0.5f, 1.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -(BUTTONS_TOP + rows++ * ROW)});
    // rows has already moved past the restore button if that one is shown: with give up and
    // restore, restore takes row 2 and this one row 3.
    UiTheme::Rect(_devMenuButton->Object())
        .Place({0.5f, 1.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -(BUTTONS_TOP + rows * ROW)});
    // The developer button's own row is added only here. All four buttons give 4 * 186 - 36 = 708
    // under BUTTONS_TOP, the resume button alone 150.
    const float height = BUTTONS_TOP + (rows + (dev ? 1 : 0)) * ROW + BOTTOM_PAD - 36;
    UiTheme::Rect(_card->Object()).SetSizeDelta({CARD_WIDTH, height});
}

// Swaps the menu and the bottom bar for the loss screen, then reports the press.
void MainPanel::GiveUp() {
    if (!_services.panels) return;
    // The menu goes too, or it would still stand over the table after the loss screen's restart.
    _services.panels->Close<MainPanel>();
    _services.panels->Close<BottomPanel>();
    _services.panels->Open<LoosePanel>();
    if (_services.integration) {
        // Counted from one: 4 passed levels report level 5. A missing service gives level 1 or a
        // zero, and the press is still reported.
        const int level = _services.flow ? _services.flow->LevelsPassed() + 1 : 1;
        const int stage = _services.levels ? _services.levels->CurrentStage() : 0;
        const int coins = _services.crystals ? _services.crystals->CollectedCount() : 0;
        _services.integration->RestartPressed(level, stage, coins,
                                              _services.flow ? _services.flow->StepsPassed() : 0);
    }
}

} // namespace Screens
