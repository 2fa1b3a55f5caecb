/*
 * Builds a card once, hidden, then fills and reveals it on request and fades it by hand each
 * frame. Layout has to run before Show can do anything and before Title or Body is read. The
 * card's active flag is the state: Show sets it, Update clears it when the fade-out ends, and
 * Update does nothing while it is clear. This component's own object stays active throughout, so
 * Update can keep running.
 */
#include "screens/elements/NotificationNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/elements/UiTheme.h"

#include <algorithm>

namespace Screens::Elements {

void NotificationNotice::Layout(Platform::Engine& engine, Platform::ILocalisation* localisation) {
    Platform::Image& card = UiTheme::Card(engine, "NotificationCard", Object(), UiTheme::Paper(), 44);
    card.SetRaycastTarget(false);
    // At the top, over the bars, where a phone's banner comes down.
    UiTheme::Rect(card.Object()).Place({0.5f, 0.905f}, {1000, 300});
    Platform::Image& icon = UiTheme::Card(engine, "Icon", card.Object(), UiTheme::Accent(), 28);
    icon.SetRaycastTarget(false);
    UiTheme::Rect(icon.Object()).Place({0.09f, 0.62f}, {110, 110});
    Platform::Text& glyph = UiTheme::Label(engine, "Glyph", icon.Object(), "K", 72);
    UiTheme::Rect(glyph.Object()).Stretch();
    Platform::Text& header = UiTheme::KeyLabel(engine, "Header", card.Object(), localisation,
                                               "notification_missed", 34, UiTheme::SwitchOff());
    header.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // The insets run left, bottom, right, top. In a card 300 high the header covers 24 to 80 from
    // the top, the title 84 to 160 and the body 164 to 280, so the three lines leave 4 units
    // between them.
    UiTheme::Stretch(UiTheme::Rect(header.Object()), 190, 220, 40, 24);
    _title = &UiTheme::Label(engine, "Title", card.Object(), "", 54, UiTheme::Ink());
    _title->SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    UiTheme::Stretch(UiTheme::Rect(_title->Object()), 190, 140, 40, 84);
    _body = &UiTheme::Label(engine, "Body", card.Object(), "", 42, UiTheme::Ink(), false);
    _body->SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Top);
    _body->SetWrap(true);
    UiTheme::Stretch(UiTheme::Rect(_body->Object()), 190, 20, 40, 164);
    _card = &card.Object();
    _group = &_card->AddComponent<Platform::CanvasGroup>();
    // The group setting covers the card's children as well, so the labels do not block the screen
    // underneath either.
    _group->SetBlocksRaycasts(false);
    _group->SetInteractable(false);
    _group->SetAlpha(0.0f);
    // Inactive from the start, so Showing is false until the first Show.
    _card->SetActive(false);
}

void NotificationNotice::Show(const std::vector<Platform::LocalNotification>& missed) {
    if (_card == nullptr || missed.empty()) return;
    // The list is ordered earliest first, so the last entry is the latest; the others are not
    // shown.
    _title->SetText(missed.back().title);
    _body->SetText(missed.back().body);
    // Only the clock restarts, not the opacity: a Show during the fade-out brings the card back up
    // from where it stands.
    _shownFor = 0.0f;
    _card->SetActive(true);
}

bool NotificationNotice::Showing() const {
    return _card != nullptr && _card->ActiveSelf();
}

void NotificationNotice::Update() {
    if (!Showing()) return;
    const float dt = GetEngine().GetTime().deltaTime;
    _shownFor += dt;
    // The part of a full fade that this frame covers: 0.1 s of 0.4 s is a step of 0.25, so four
    // such frames make a whole fade.
    const float step = dt / FADE_SECONDS;
    // The fade-in counts towards SHOWN_SECONDS and the fade-out comes after it, so the card is
    // gone about 8.4 seconds after Show.
    _alpha = _shownFor >= SHOWN_SECONDS ? _alpha - step : std::min(1.0f, _alpha + step);
    if (_alpha <= 0.0f) {
        // The last step can overshoot below zero; resetting it lets the next fade-in start from
        // exactly zero.
        _alpha = 0.0f;
        _card->SetActive(false);
    }
    _group->SetAlpha(_alpha);
}

} // namespace Screens::Elements
