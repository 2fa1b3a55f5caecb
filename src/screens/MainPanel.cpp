#include "screens/MainPanel.h"

#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/BottomPanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Elements::LocalizedText;
using Elements::UiTheme;

namespace {
constexpr float CARD_WIDTH = 760.0f;
constexpr float BUTTON_WIDTH = 620.0f;
constexpr float BUTTON_HEIGHT = 150.0f;

Platform::Button& MenuButton(Platform::Engine& engine, const char* name, Platform::SceneObject& card,
                             Platform::ILocalisation* localisation, const char* key, Platform::Color color,
                             float top) {
    Platform::Button& button =
        UiTheme::PillButton(engine, name, card, "", color, {BUTTON_WIDTH, BUTTON_HEIGHT}, 60);
    if (auto* label = button.Object().GetComponentInChildren<Platform::Text>(true))
        label->Object().AddComponent<LocalizedText>(localisation, key);
    auto& rect = UiTheme::Rect(button.Object());
    rect.Place({0.5f, 1.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -top});
    rect.SetPivot({0.5f, 1.0f});
    return button;
}
} // namespace

void MainPanel::Layout(Platform::Engine& engine) {
    // The menu is modal: its scrim takes every tap that misses the card.
    Platform::Image& scrim = UiTheme::Card(engine, "Scrim", Object(), UiTheme::Scrim(), 0);
    UiTheme::Stretch(UiTheme::Rect(scrim.Object()));

    // Title, then one row per shown button (the developer menu's is hidden: no developer panel yet).
    constexpr float ROW = BUTTON_HEIGHT + 36;
    const float height = 200 + 2 * ROW + 24;
    Platform::Image& card = UiTheme::Card(engine, "Card", Object(), Platform::Color(1, 1, 1, 1));
    UiTheme::Rect(card.Object()).Place({0.5f, 0.5f}, {CARD_WIDTH, height});
    Platform::Text& title =
        UiTheme::KeyLabel(engine, "Title", card.Object(), _services.localisation, "menu", 84, UiTheme::Ink());
    UiTheme::Rect(title.Object()).Place({0.5f, 1.0f}, {CARD_WIDTH - 80, 140}, {0, -40});
    UiTheme::Rect(title.Object()).SetPivot({0.5f, 1.0f});

    _closeButton = &MenuButton(engine, "CloseButton", card.Object(), _services.localisation, "resume",
                               UiTheme::Positive(), 200);
    _resetButton = &MenuButton(engine, "ResetButton", card.Object(), _services.localisation, "give_up",
                               UiTheme::Negative(), 200 + ROW);
    _devMenuButton = &MenuButton(engine, "DevMenuButton", card.Object(), _services.localisation,
                                 "developer_menu", UiTheme::Ink(), 200 + 2 * ROW);
    _devMenuButton->Object().SetActive(false);
}

void MainPanel::OnOpen() {
    Disconnect();
    _reset = _resetButton->AddListener([this] { GiveUp(); });
    _close = _closeButton->AddListener([this] {
        if (_services.panels) _services.panels->Close<MainPanel>();
    });
}

void MainPanel::OnClosing() {
    // A closing menu no longer reacts.
    Disconnect();
}

void MainPanel::OnClose() {
    Disconnect();
}

void MainPanel::Disconnect() {
    if (_reset) _resetButton->RemoveListener(_reset);
    if (_close) _closeButton->RemoveListener(_close);
    _reset = _close = 0;
}

void MainPanel::GiveUp() {
    if (!_services.panels) return;
    // The menu goes too, or it would still stand over the table after the loss screen's restart.
    _services.panels->Close<MainPanel>();
    _services.panels->Close<BottomPanel>();
    _services.panels->Open<LoosePanel>();
    if (_services.integration) {
        const int level = _services.flow ? _services.flow->LevelsPassed() + 1 : 1;
        const int stage = _services.levels ? _services.levels->CurrentStage() : 0;
        const int coins = _services.crystals ? _services.crystals->CollectedCount() : 0;
        _services.integration->RestartPressed(level, stage, coins,
                                              _services.flow ? _services.flow->StepsPassed() : 0);
    }
}

} // namespace Screens
