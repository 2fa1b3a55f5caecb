/*
 * Builds the developer card and ties its controls to the developer menu. Layout makes the nodes
 * once; each opening then sizes the card to the level list, copies the menu's state into the
 * controls and connects the handlers, and closing disconnects them. The menu holds the real state,
 * and the panel reads it anew at every opening. The reset button needs two taps, with _resetAsked
 * remembering the first one while a routine waits to forget it.
 */
#include "screens/DevPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/IDevMenu.h"
#include "screens/ScreenServices.h"
#include "screens/controls/ButtonToggleImageSwap.h"
#include "screens/controls/LevelsLoader.h"
#include "screens/controls/LevelsLoaderElement.h"
#include "screens/controls/SliderController.h"
#include "screens/elements/UiTheme.h"

#include <string>

namespace Screens {

using Elements::UiTheme;

namespace {
constexpr float CARD_WIDTH = 1020.0f;
constexpr float TOP = 150.0f; // under the top bar's buttons
constexpr float PAD = 30.0f;
constexpr float TITLE_HEIGHT = 110.0f;
// An entry and its gap take 160 units, so six of them fill the 960 between the card's pads.
constexpr float ENTRY_WIDTH = 150.0f;
constexpr float ENTRY_HEIGHT = 84.0f;
constexpr float ENTRY_GAP = 10.0f;
constexpr float ROW = 120.0f; // the rows under the level list
// A third of the width between the pads: (1020 - 60) / 3 = 320.
constexpr float CELL_WIDTH = (CARD_WIDTH - 2 * PAD) / 3.0f;
constexpr float MAX_GRAVITY = 40.0f;
// Shared by Layout, OnOpening, AskReset and ForgetReset, so the button goes back to the very text
// it began with.
const char* const RESET_LABEL = "FULL RESET";

Platform::Color CardColor() {
    return Platform::Color(0.07f, 0.09f, 0.16f, 0.78f);
}
} // namespace

// Builds the card from the top down: title bar, level list, then the tools node with three rows.
// The list's length is not known yet, so the card's height and the position of the tools are
// provisional until OnOpening sets them.
void DevPanel::Layout(Platform::Engine& engine) {
    FindCanvasGroup();
    // Only the card catches the pointer: the table under the rest of the screen can be played.
    Platform::Image& card = UiTheme::Card(engine, "Card", Object(), CardColor(), 36);
    _card = &UiTheme::Rect(card.Object());
    _card->Place({0.5f, 1.0f}, {CARD_WIDTH, 600.0f}, {0, -TOP});
    Platform::SceneObject& root = card.Object();

    Platform::Text& title = UiTheme::Label(engine, "Title", root, "DEVELOPER", 54);
    title.SetRaycastTarget(false);
    UiTheme::Rect(title.Object()).Place({0.0f, 1.0f}, {360, TITLE_HEIGHT}, {PAD, 0});
    _status = &UiTheme::Label(engine, "Status", root, "", 36, UiTheme::Rim(), false);
    _status->SetRaycastTarget(false);
    UiTheme::Rect(_status->Object()).Place({0.5f, 1.0f}, {300, TITLE_HEIGHT}, {60, 0});
    _close = &UiTheme::PillButton(engine, "CloseButton", root, "CLOSE", UiTheme::Ink(), {200, 90}, 40);
    UiTheme::Rect(_close->Object()).Place({1.0f, 1.0f}, {200, 90}, {-PAD, -10});

    // The level list, one button per catalogue level, made as they are needed.
    Platform::RectTransform& list = Platform::UiFactory::CreateNode(engine, "Levels", root);
    // The height of 10 is nominal. Entries are placed from the list's upper left corner and do not
    // depend on it.
    list.Place({0.5f, 1.0f}, {CARD_WIDTH - 2 * PAD, 10}, {0, -TITLE_HEIGHT});
    list.SetPivot({0.5f, 1.0f});
    // Makes one level button. It captures the engine by reference and may be called after Layout
    // has returned, so the engine must outlive the list.
    auto element = [&engine](Platform::SceneObject& parent) -> Controls::LevelsLoaderElement& {
        // The place comes from the number of children already there, so the list node must hold
        // nothing but entries, added in level order.
        const int index = static_cast<int>(parent.ChildCount());
        Platform::Button& button =
            UiTheme::PillButton(engine, "Level" + std::to_string(index + 1), parent, "",
                                Platform::Color(1, 1, 1, 0.16f), {ENTRY_WIDTH, ENTRY_HEIGHT}, 30);
        // Fills row by row: the entry with index COLUMNS starts the second row at x 0 and 84 + 10
        // = 94 units down.
        const float x = (ENTRY_WIDTH + ENTRY_GAP) * static_cast<float>(index % COLUMNS);
        const float y = (ENTRY_HEIGHT + ENTRY_GAP) * static_cast<float>(index / COLUMNS);
        UiTheme::Rect(button.Object()).Place({0.0f, 1.0f}, {ENTRY_WIDTH, ENTRY_HEIGHT}, {x, -y});
        Platform::SceneObject* label = button.Object().FindChild("Label");
        UiTheme::Stretch(UiTheme::Rect(*label), 4, 4, 4, 4);
        return button.Object().AddComponent<Controls::LevelsLoaderElement>(
            button, *label->GetComponent<Platform::Text>(), nullptr);
    };
    // Without a developer menu there is nothing to list, and _levels is left unset.
    if (_services.devMenu)
        _levels =
            &list.Object().AddComponent<Controls::LevelsLoader>(*_services.devMenu, list.Object(), element);

    // The switches, the slider and the actions, placed under the list when it is known how long it is.
    _lower = &Platform::UiFactory::CreateNode(engine, "Tools", root);
    // Three rows of 120: switches at 0, gravity at -120 and actions at -240. They hang from this
    // node, so moving it moves them all.
    _lower->Place({0.5f, 1.0f}, {CARD_WIDTH - 2 * PAD, 3 * ROW}, {0, -TITLE_HEIGHT});
    _lower->SetPivot({0.5f, 1.0f});
    Platform::SceneObject& tools = _lower->Object();
    Platform::RectTransform& switches = Platform::UiFactory::CreateNode(engine, "Switches", tools);
    switches.Place({0.5f, 1.0f}, {CARD_WIDTH - 2 * PAD, ROW}, {0, 0});
    _godMode = &Toggle(engine, "GodMode", "GOD MODE", switches.Object(), 0);
    _constraints = &Toggle(engine, "Constraints", "CONSTRAINTS", switches.Object(), 1);
    _hideScreens = &Toggle(engine, "HideScreens", "HIDE SCREENS", switches.Object(), 2);

    Platform::RectTransform& gravityRow = Platform::UiFactory::CreateNode(engine, "Gravity", tools);
    gravityRow.Place({0.5f, 1.0f}, {CARD_WIDTH - 2 * PAD, ROW}, {0, -ROW});
    Platform::Text& gravityLabel = UiTheme::Label(engine, "Label", gravityRow.Object(), "GRAVITY", 38);
    gravityLabel.SetRaycastTarget(false);
    UiTheme::Rect(gravityLabel.Object()).Place({0.0f, 0.5f}, {220, ROW}, {0, 0});
    Platform::Text& gravityValue = UiTheme::Label(engine, "Value", gravityRow.Object(), "", 38);
    gravityValue.SetRaycastTarget(false);
    UiTheme::Rect(gravityValue.Object()).Place({1.0f, 0.5f}, {150, ROW}, {0, 0});
    Platform::RectTransform& sliderNode =
        Platform::UiFactory::CreateNode(engine, "Slider", gravityRow.Object());
    // The slider is 960 - 420 = 540 wide. The shift of 35 is half the difference between the
    // label's 220 and the value's 150, which leaves 25 units free at both ends.
    sliderNode.Place({0.5f, 0.5f}, {CARD_WIDTH - 2 * PAD - 420, 60}, {35, 0});
    Platform::Image& track =
        UiTheme::Card(engine, "Track", sliderNode.Object(), Platform::Color(1, 1, 1, 0.2f), 35);
    UiTheme::Stretch(UiTheme::Rect(track.Object()));
    Platform::Image& fill = UiTheme::Card(engine, "Fill", sliderNode.Object(), UiTheme::Crystal(), 35);
    // Fill and handle let the pointer through, so a drag that starts on either reaches the track
    // beneath.
    fill.SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(fill.Object()));
    Platform::Image& handle =
        UiTheme::Card(engine, "Handle", sliderNode.Object(), Platform::Color::White(), 40);
    handle.SetRaycastTarget(false);
    UiTheme::Rect(handle.Object()).Place({0.5f, 0.5f}, {80, 80});
    _gravity = &sliderNode.Object().AddComponent<Platform::Slider>();
    _gravity->SetRange(0.0f, MAX_GRAVITY);
    _gravity->SetFillRect(&UiTheme::Rect(fill.Object()));
    _gravity->SetHandleRect(&UiTheme::Rect(handle.Object()));
    _gravityController = &sliderNode.Object().AddComponent<Controls::SliderController>();
    _gravityController->Bind(*_gravity, &gravityValue);

    Platform::RectTransform& actions = Platform::UiFactory::CreateNode(engine, "Actions", tools);
    actions.Place({0.5f, 1.0f}, {CARD_WIDTH - 2 * PAD, ROW}, {0, -2 * ROW});
    _testLevel = &Action(engine, "TestLevel", "TEST LEVEL", actions.Object(), 0);
    _chromaKey = &Action(engine, "ChromaKey", "GREEN SCREEN", actions.Object(), 1);
    _reset = &Action(engine, "Reset", RESET_LABEL, actions.Object(), 2);
    if (auto* image = _reset->Object().GetComponent<Platform::Image>()) image->SetColor(UiTheme::Negative());
    // Kept because the text changes while the reset waits for its second tap.
    _resetLabel = _reset->Object().FindChild("Label")->GetComponent<Platform::Text>();
}

// Builds a button with two pills of the same size, one per state, and hands both to the swap
// component along with the text and its two colours. Column 0 starts at 8, column 1 at 328 and
// column 2 at 648, each 304 wide.
Controls::ButtonToggleImageSwap& DevPanel::Toggle(Platform::Engine& engine, const char* name,
                                                  const char* label, Platform::SceneObject& parent,
                                                  int column) {
    // The button's own image has zero alpha; what the player sees are the pills laid over it.
    Platform::Button& button =
        Platform::UiFactory::CreateButton(engine, name, parent, Platform::Color(1, 1, 1, 0));
    UiTheme::Rect(button.Object())
        .Place({0.0f, 0.5f}, {CELL_WIDTH - 16, 96}, {CELL_WIDTH * static_cast<float>(column) + 8, 0});
    Platform::Image& on = UiTheme::Card(engine, "On", button.Object(), UiTheme::Positive(), 48);
    Platform::Image& off = UiTheme::Card(engine, "Off", button.Object(), UiTheme::SwitchOff(), 48);
    for (Platform::Image* image : {&on, &off}) {
        UiTheme::Stretch(UiTheme::Rect(image->Object()));
        // The pills cover the whole button, so they must not take the taps meant for it.
        image->SetRaycastTarget(false);
    }
    Platform::Text& text = UiTheme::Label(engine, "Label", button.Object(), label, 34);
    text.SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(text.Object()), 8, 4, 8, 4);
    return button.Object().AddComponent<Controls::ButtonToggleImageSwap>(
        Controls::ButtonToggleImageSwap::Look{&on, &off, &text, Platform::Color::White(),
                                              Platform::Color(1, 1, 1, 0.75f)});
}

// Uses the same cell arithmetic as Toggle, so the actions line up under the switches.
Platform::Button& DevPanel::Action(Platform::Engine& engine, const char* name, const char* label,
                                   Platform::SceneObject& parent, int column) {
    Platform::Button& button = UiTheme::PillButton(
        engine, name, parent, label, Platform::Color(1, 1, 1, 0.22f), {CELL_WIDTH - 16, 96}, 27);
    UiTheme::Rect(button.Object())
        .Place({0.0f, 0.5f}, {CELL_WIDTH - 16, 96}, {CELL_WIDTH * static_cast<float>(column) + 8, 0});
    return button;
}

void DevPanel::OnOpening() {
    IDevMenu* dev = _services.devMenu;
    // The list was made up to date as the panel's object came on; the rest goes under it.
    const int levels = dev ? dev->LevelsCount() : 0;
    // Rounds up, so a last row that is only partly filled still gets its height; no levels give 0
    // rows.
    const int rows = (levels + COLUMNS - 1) / COLUMNS;
    const float listHeight = static_cast<float>(rows) * (ENTRY_HEIGHT + ENTRY_GAP);
    // Two rows give a list of 188, so the tools start 110 + 188 + 10 = 308 down and the card below
    // becomes 308 + 360 + 30 = 698 high.
    _lower->SetAnchoredPosition({0, -(TITLE_HEIGHT + listHeight + 10)});
    _card->SetSizeDelta({CARD_WIDTH, TITLE_HEIGHT + listHeight + 10 + 3 * ROW + PAD});
    if (dev) {
        const int current = dev->CurrentLevelIndex();
        // The index counts from 0 and the text from 1, so index 4 reads "level 5"; a negative
        // index stands for the test level.
        _status->SetText(current >= 0 ? "level " + std::to_string(current + 1) : std::string("test level"));
        // The state is copied in before Connect subscribes, so setting the switches does not call
        // back into the menu.
        _godMode->SetState(dev->GodMode());
        _constraints->SetState(dev->Constraints());
        _hideScreens->SetState(dev->ScreensHidden());
        _gravity->SetValueWithoutNotify(dev->Gravity());
        // The slider was set without notice, so its controller is told the value directly.
        _gravityController->ValueChanged(dev->Gravity());
        _chromaKey->SetInteractable(!dev->ChromaKeyOn());
    }
    // If the panel was closed while the reset was waiting, its routine was stopped before it could
    // put the label back, so that is done here.
    _resetLabel->SetText(RESET_LABEL);
    Connect();
}

// Handlers go first, then the waiting reset, so no tap or timer acts on a closed panel. The menu
// is asked to close only while it still reports itself open.
void DevPanel::OnClosing() {
    Disconnect();
    if (_resetAsked) StopRoutine(_resetAsked);
    _resetAsked = 0;
    // Closed by its own button or by name: the developer menu closes with it.
    if (_services.devMenu && _services.devMenu->IsOpen()) _services.devMenu->Close();
}

void DevPanel::Connect() {
    // Makes a repeated call harmless: old handlers go before new ones are added.
    Disconnect();
    IDevMenu* dev = _services.devMenu;
    if (!dev) return;
    // The ids are stored by position. The order here, close, reset, test level, chroma key, must
    // match the array in Disconnect.
    _buttons.push_back(_close->AddListener([dev] { dev->Close(); }));
    _buttons.push_back(_reset->AddListener([this] { AskReset(); }));
    _buttons.push_back(_testLevel->AddListener([dev] {
        // The menu stays open when the level could not be loaded.
        if (dev->LoadSpecialLevel()) dev->Close();
    }));
    _buttons.push_back(_chromaKey->AddListener([this, dev] {
        dev->ChromaKey();
        // Asks the menu again instead of assuming the call worked, so the button goes dead only
        // when the green screen is really on.
        _chromaKey->SetInteractable(!dev->ChromaKeyOn());
    }));
    _god = _godMode->OnToggled.Subscribe([dev](bool on) { dev->SetGodMode(on); });
    _cons = _constraints->OnToggled.Subscribe([dev](bool on) { dev->SetConstraints(on); });
    _hide = _hideScreens->OnToggled.Subscribe([dev](bool on) { dev->SetScreensHidden(on); });
}

// Undoes Connect and may be called when nothing is connected: the id list is then empty and the
// three subscription ids are 0, so each step is skipped.
void DevPanel::Disconnect() {
    Platform::Button* buttons[] = {_close, _reset, _testLevel, _chromaKey};
    for (size_t i = 0; i < _buttons.size() && i < 4; ++i)
        buttons[i]->RemoveListener(_buttons[i]);
    _buttons.clear();
    if (_god) _godMode->OnToggled.Unsubscribe(_god);
    if (_cons) _constraints->OnToggled.Unsubscribe(_cons);
    if (_hide) _hideScreens->OnToggled.Unsubscribe(_hide);
    _god = _cons = _hide = 0;
}

// The first tap changes the label and starts the wait; a second tap during the wait resets.
// _resetAsked is both the routine's id and the mark that the question is open, with 0 for neither.
void DevPanel::AskReset() {
    if (!_services.devMenu) return;
    if (_resetAsked) {
        // Stops the wait and restores the label before the reset runs, so the routine cannot wake
        // later and the next tap asks afresh.
        StopRoutine(_resetAsked);
        _resetAsked = 0;
        _resetLabel->SetText(RESET_LABEL);
        _services.devMenu->FullReset();
        return;
    }
    _resetLabel->SetText("TAP TO CONFIRM");
    _resetAsked = StartRoutine(ForgetReset());
}

// Gets past the wait only if neither a second tap nor closing the panel stopped it. Clearing the
// id makes the next tap count as a first one.
Platform::Routine DevPanel::ForgetReset() {
    co_await Platform::WaitForSeconds{RESET_CONFIRM_SECONDS};
    _resetAsked = 0;
    _resetLabel->SetText(RESET_LABEL);
}

} // namespace Screens
