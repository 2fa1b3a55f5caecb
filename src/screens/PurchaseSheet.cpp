/*
 * Builds one modal sheet and reuses it, either for an offer that passes a yes or no to a stored
 * callback or for a notice with a single close button. Layout has to run first: until it has made
 * the nodes, ShowOffer, ShowNotice and Hide return at once. The callback in _answer is the shared
 * state. Showing an offer fills it, and the buttons, Hide and a newer offer or notice all settle
 * it through Answer, which empties it before calling it.
 */
#include "screens/PurchaseSheet.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/UiTheme.h"

#include <algorithm>

namespace Screens {

using Elements::UiTheme;

namespace {
constexpr float CARD_WIDTH = 900.0f;
constexpr float CARD_HEIGHT = 820.0f;
constexpr Platform::Vector2 BUTTON_SIZE{370.0f, UiTheme::MIN_TOUCH};

void Localize(Platform::Button& button, Platform::ILocalisation* localisation, const char* key) {
    // Without a localisation service the label keeps the text the button was created with.
    if (!localisation) return;
    if (auto* label = button.Object().GetComponentInChildren<Platform::Text>(true))
        label->Object().AddComponent<Elements::LocalizedText>(localisation, key);
}
} // namespace

void PurchaseSheet::Layout(Platform::Engine& engine, Platform::ILocalisation* localisation) {
    UiTheme::Stretch(UiTheme::Rect(Object()));
    // The visible part is a child node, so showing and hiding switch that child and leave the
    // component's own object alone.
    _sheet = &Platform::UiFactory::CreateNode(engine, "PurchaseSheet", Object()).Object();
    UiTheme::Stretch(UiTheme::Rect(*_sheet));
    Platform::Image& scrim = UiTheme::Card(engine, "Scrim", *_sheet, UiTheme::Scrim(), 0);
    UiTheme::Stretch(UiTheme::Rect(scrim.Object())); // takes every press while the sheet is up

    Platform::Image& card = UiTheme::Card(engine, "Card", *_sheet, UiTheme::Paper());
    // A press on the card's blank area is left to the scrim behind it.
    card.SetRaycastTarget(false);
    UiTheme::Rect(card.Object()).Place({0.5f, 0.5f}, {CARD_WIDTH, CARD_HEIGHT});
    Platform::SceneObject& body = card.Object();

    // Whose store this is, in a band across the card's top.
    Platform::Image& band =
        UiTheme::Card(engine, "StoreBand", body, Platform::Color::FromHex(0x37474F), UiTheme::CORNER);
    band.SetRaycastTarget(false);
    UiTheme::Rect(band.Object()).Place({0.5f, 1.0f}, {CARD_WIDTH, 150}, {0, 0});
    _store = &UiTheme::Label(engine, "StoreName", band.Object(), "", 52, UiTheme::Gold());
    _store->SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(_store->Object()));

    _title = &UiTheme::Label(engine, "Title", body, "", 84, UiTheme::Ink());
    _title->SetRaycastTarget(false);
    UiTheme::Rect(_title->Object()).Place({0.5f, 1.0f}, {CARD_WIDTH - 80, 130}, {0, -190});
    _price = &UiTheme::Label(engine, "Price", body, "", 110, UiTheme::Accent());
    _price->SetRaycastTarget(false);
    UiTheme::Rect(_price->Object()).Place({0.5f, 1.0f}, {CARD_WIDTH - 80, 150}, {0, -330});
    _note = &UiTheme::Label(engine, "Note", body, "", 44, UiTheme::Ink(), false);
    _note->SetRaycastTarget(false);
    UiTheme::Rect(_note->Object()).Place({0.5f, 1.0f}, {CARD_WIDTH - 80, 80}, {0, -480});

    _cancel = &UiTheme::PillButton(engine, "CancelButton", body, "Cancel", UiTheme::SwitchOff(), BUTTON_SIZE);
    Localize(*_cancel, localisation, "cancel");
    UiTheme::Rect(_cancel->Object()).Place({0.5f, 0.0f}, BUTTON_SIZE, {-200, 70});
    _cancel->AddListener([this] { Answer(false); });
    _buy = &UiTheme::PillButton(engine, "BuyButton", body, "Buy", UiTheme::Positive(), BUTTON_SIZE);
    Localize(*_buy, localisation, "buy");
    UiTheme::Rect(_buy->Object()).Place({0.5f, 0.0f}, BUTTON_SIZE, {200, 70});
    _buy->AddListener([this] { Answer(true); });
    // Close shares the row of Cancel and Buy. Those two stand 400 units apart and are 370 wide, a
    // gap of 30, so Close in the middle would overlap both if it were shown with them.
    _close = &UiTheme::PillButton(engine, "CloseButton", body, "Close", UiTheme::SwitchOff(), BUTTON_SIZE);
    Localize(*_close, localisation, "close");
    UiTheme::Rect(_close->Object()).Place({0.5f, 0.0f}, BUTTON_SIZE, {0, 70});
    _close->AddListener([this] { Hide(); });
    _sheet->SetActive(false);
}

void PurchaseSheet::ShowOffer(const Offer& offer, std::function<void(bool buy)> answer) {
    // An empty callback is refused before anything changes, so an earlier offer stays pending.
    if (!_sheet || !answer) return;
    if (_answer) Answer(false); // one offer at a time: the one before is cancelled
    // Stored only once the earlier offer is settled; the other way round, Answer(false) would
    // cancel this new one.
    _answer = std::move(answer);
    _store->SetText(offer.storeName);
    _title->SetText(offer.title);
    _price->SetText(offer.price);
    _note->SetText("Paid through the live-ops server");
    // All three buttons are set each time, because a notice or an accepted offer leaves Buy and
    // Cancel hidden.
    _buy->Object().SetActive(true);
    _cancel->Object().SetActive(true);
    _close->Object().SetActive(false);
    _sheet->SetActive(true);
}

void PurchaseSheet::ShowNotice(const std::string& title, const std::string& text) {
    if (!_sheet) return;
    // Cancelling a pending offer also deactivates the sheet, so this has to come before the
    // activation at the end.
    if (_answer) Answer(false);
    _store->SetText("Desktop store");
    _title->SetText(title);
    _price->SetText("");
    _note->SetText(text);
    _buy->Object().SetActive(false);
    _cancel->Object().SetActive(false);
    _close->Object().SetActive(true);
    _sheet->SetActive(true);
}

void PurchaseSheet::Hide() {
    if (!_sheet) return;
    // Taken down before the callback runs, so a callback that shows a new offer or notice is not
    // hidden again afterwards.
    _sheet->SetActive(false);
    if (_answer) Answer(false);
}

// Stays true after Buy while the store is awaited, when IsOffer is already false.
bool PurchaseSheet::IsShown() const {
    return _sheet && _sheet->ActiveSelf();
}

void PurchaseSheet::Answer(bool buy) {
    // The callback is moved out and the member cleared before the call, since the callback may
    // itself show the next offer. Clearing afterwards would wipe that offer's callback.
    auto answer = std::move(_answer);
    _answer = nullptr;
    // A Buy leaves the sheet up until the store has its answer (it hides it or shows a notice).
    if (!buy && _sheet) _sheet->SetActive(false);
    // No button is left showing from here on; a call to Hide, ShowNotice or ShowOffer moves the
    // sheet on.
    if (buy) {
        _buy->Object().SetActive(false);
        _cancel->Object().SetActive(false);
        _note->SetText("Waiting for the store...");
    }
    if (answer) answer(buy);
}

} // namespace Screens
