/*
 * Builds a hidden card once in Layout, then lets Update drive it from the store's failing flag. A
 * change to failing restarts the timer and shows the card; recovery or the end of the timer starts
 * the fade. Since the card is a child, switching it off leaves this component updating, ready for
 * the next failure.
 */
#include "screens/elements/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/elements/UiTheme.h"

#include <algorithm>

namespace Screens::Elements {

void SaveNotice::Layout(Platform::Engine& engine, Platform::ILocalisation* localisation) {
    Platform::Image& card = UiTheme::Card(engine, "SaveNoticeCard", Object(), UiTheme::Ink(), 56);
    card.SetRaycastTarget(false);
    // Under the top bar, where it covers neither the ball nor the table's middle.
    UiTheme::Rect(card.Object()).Place({0.5f, 0.80f}, {900, 250});
    // The insets leave a stripe 900 - 28 - 856 = 16 units wide at the card's left.
    Platform::Image& stripe = UiTheme::Card(engine, "Stripe", card.Object(), UiTheme::Negative(), 8);
    stripe.SetRaycastTarget(false);
    UiTheme::Stretch(UiTheme::Rect(stripe.Object()), 28, 44, 856, 44);
    Platform::Text& title =
        UiTheme::KeyLabel(engine, "Title", card.Object(), localisation, "save_failed", 60);
    UiTheme::Stretch(UiTheme::Rect(title.Object()), 64, 130, 40, 30);
    Platform::Text& detail =
        UiTheme::KeyLabel(engine, "Detail", card.Object(), localisation, "save_failed_detail", 40,
                          Platform::Color(1, 1, 1, 0.8f), false);
    detail.SetWrap(true);
    UiTheme::Stretch(UiTheme::Rect(detail.Object()), 64, 24, 40, 120);
    _card = &card.Object();
    _group = &_card->AddComponent<Platform::CanvasGroup>();
    _group->SetBlocksRaycasts(false);
    _group->SetInteractable(false);
    _group->SetAlpha(0.0f);
    _card->SetActive(false);
}

bool SaveNotice::Showing() const {
    return _card != nullptr && _card->ActiveSelf();
}

void SaveNotice::Update() {
    if (_card == nullptr) return;
    const bool failing = _store != nullptr && _store->SaveFailing();
    // Only the change counts: a failure that goes on after the card has faded does not bring it
    // back.
    if (failing && !_wasFailing) {
        _shownFor = 0.0f;
        _fading = false;
        _card->SetActive(true);
    }
    if (!failing && _wasFailing) _fading = true;
    // Stored before the early return, so changes are also tracked while the card is hidden.
    _wasFailing = failing;
    if (!Showing()) return;

    const float dt = GetEngine().GetTime().deltaTime;
    _shownFor += dt;
    if (_shownFor >= SHOWN_SECONDS) _fading = true;
    const float step = dt / FADE_SECONDS;
    // A frame of 0.1 s moves the alpha by 0.25; a failure during a fade-out climbs again from the
    // current alpha.
    _alpha = _fading ? _alpha - step : std::min(1.0f, _alpha + step);
    if (_alpha <= 0.0f) {
        _alpha = 0.0f;
        _card->SetActive(false);
    }
    _group->SetAlpha(_alpha);
}

} // namespace Screens::Elements
