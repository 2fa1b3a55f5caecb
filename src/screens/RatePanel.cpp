/*
 * Lays out the rating prompt and turns its two buttons into an event, a sound and a close, with a
 * call to the store's rating service for one of them. The button listeners last only while the
 * panel is open: OnOpen adds them and keeps their ids, OnClosing removes them and zeroes the ids.
 * Both choices end in CloseSelf.
 */
#include "screens/RatePanel.h"

#include "integration/IStoreRateService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"
#include "sound/SoundManager.h"

namespace Screens {

using Elements::UiTheme;

void RatePanel::Layout(Platform::Engine& engine, Platform::SceneObject& content) {
    // A dimmed screen that takes every tap: the prompt is answered before play goes on.
    Platform::Image& scrim = UiTheme::Card(engine, "Scrim", Object(), UiTheme::Scrim(), 0);
    UiTheme::Rect(scrim.Object()).Stretch();
    // The scrim was created after `content`, so `content` is moved last to be drawn over it, card
    // included.
    content.SetAsLastSibling();

    Platform::Image& card = UiTheme::Card(engine, "Card", content, UiTheme::Paper(), 60);
    UiTheme::Rect(card.Object()).Place({0.5f, 0.52f}, {880, 960});
    Platform::Text& title = UiTheme::KeyLabel(engine, "Title", card.Object(), _services.localisation,
                                              "rate_title", 76, UiTheme::Ink());
    UiTheme::Rect(title.Object()).Place({0.5f, 0.88f}, {800, 120});
    Platform::Text& text = UiTheme::KeyLabel(engine, "Text", card.Object(), _services.localisation,
                                             "rate_text", 50, UiTheme::Ink(), false);
    UiTheme::Rect(text.Object()).Place({0.5f, 0.75f}, {800, 110});

    Platform::RectTransform& stars = Platform::UiFactory::CreateNode(engine, "StarsImage", card.Object());
    stars.Place({0.5f, 0.58f}, {700, 130});
    for (int i = 0; i < STARS; ++i) {
        Platform::Text& star = UiTheme::Label(engine, "Star" + std::to_string(i + 1), stars.Object(),
                                              "\xE2\x98\x85", 120, UiTheme::Gold());
        // Each star is anchored at the middle of its fifth of the row: 0.1 for the first, 0.9 for
        // the last. A fifth of 700 is 140, the star's own width.
        UiTheme::Rect(star.Object()).Place({(i + 0.5f) / STARS, 0.5f}, {140, 140});
    }
    starsImage = &stars.Object();

    rateButton =
        &UiTheme::PillButton(engine, "RateButton", card.Object(), "", UiTheme::Positive(), {620, 150});
    UiTheme::Rect(rateButton->Object()).Place({0.5f, 0.36f}, {620, 150});
    laterButton =
        &UiTheme::PillButton(engine, "LaterButton", card.Object(), "", UiTheme::SwitchOff(), {420, 120});
    UiTheme::Rect(laterButton->Object()).Place({0.5f, 0.14f}, {420, 120});
    // The buttons' labels follow the language like every other text.
    for (auto [button, key] : {std::pair{rateButton, "rate_now"}, std::pair{laterButton, "rate_later"}})
        if (Platform::SceneObject* label = button->Object().FindChild("Label")) {
            // The button's built-in label is switched off and a label bound to a key takes its
            // place.
            label->SetActive(false);
            Platform::Text& localized =
                UiTheme::KeyLabel(engine, "Key", button->Object(), _services.localisation, key, 60);
            UiTheme::Rect(localized.Object()).Stretch();
        }
}

void RatePanel::OnOpen() {
    // An id of 0 means no listener is attached, so a repeated OnOpen cannot add a second one.
    if (rateButton && !_rate) _rate = rateButton->AddListener([this] { Rate(); });
    if (laterButton && !_later) _later = laterButton->AddListener([this] { Later(); });
}

void RatePanel::Rate() {
    if (_services.sound) _services.sound->PlaySound("button");
    // The value is the fixed RATE_VALUE, as the stars are plain labels with no listeners. The
    // event is raised even when there is no rating service.
    OnRate.Raise(RATE_VALUE);
    if (_services.rate) _services.rate->RateApp();
    CloseSelf();
}

void RatePanel::Later() {
    if (_services.sound) _services.sound->PlaySound("button");
    OnLater.Raise();
    CloseSelf();
}

void RatePanel::CloseSelf() {
    // The controller closes the panel by its type; without a controller the panel closes itself.
    if (_services.panels)
        _services.panels->Close<RatePanel>();
    else
        Close();
}

void RatePanel::OnClosing() {
    if (rateButton && _rate) rateButton->RemoveListener(_rate);
    if (laterButton && _later) laterButton->RemoveListener(_later);
    // Back to 0 so that the next OnOpen attaches again; with old ids kept, its checks would skip
    // both buttons.
    _rate = _later = 0;
}

} // namespace Screens
