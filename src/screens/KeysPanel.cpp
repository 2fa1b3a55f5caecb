/*
 * Builds three key slots and keeps them in step with the number of keys held. Layout creates the
 * slots, OnInit sets their starting state, and each opening or count change goes through OnOpening
 * to Refresh, which animates just the slots that differ from lastOpenKeys. Update measures the
 * time since then and closes the panel once it has run out and no start, victory or loss screen is
 * up.
 */
#include "screens/KeysPanel.h"

#include "economy/KeysService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"
#include "screens/VictoryPanel.h"
#include "screens/elements/KeyElement.h"
#include "screens/elements/UiBurst.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Elements::KeyElement;
using Elements::UiTheme;

namespace {
constexpr const char* KEY_GLYPH = "\xE2\x9A\xB7"; // a key

// The canvas group sits on the disc, the parent of the glyph, so KeyElement can treat both as one
// picture.
Platform::CanvasGroup& KeyPicture(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                                  Platform::Color disc, Platform::Color glyph) {
    Platform::Image& back = UiTheme::Card(engine, name, parent, disc, 46);
    back.SetRaycastTarget(false);
    UiTheme::Rect(back.Object()).Stretch();
    Platform::Text& key = UiTheme::Label(engine, "Key", back.Object(), KEY_GLYPH, 62, glyph);
    UiTheme::Rect(key.Object()).Stretch();
    return back.Object().AddComponent<Platform::CanvasGroup>();
}
} // namespace

void KeysPanel::Layout(Platform::Engine& engine, Platform::SceneObject& content) {
    // Under the start screen's title and the victory screen's level, above the loss screen's card.
    Platform::Image& back = UiTheme::Card(engine, "KeysPanel", content, UiTheme::Scrim(), 55);
    back.SetRaycastTarget(false);
    UiTheme::Rect(back.Object()).Place({0.5f, 0.752f}, {340, 100});
    keysPanel = &back.Object();
    for (int i = 0; i < SLOTS; ++i) {
        Platform::RectTransform& slot =
            Platform::UiFactory::CreateNode(engine, "Key" + std::to_string(i + 1), back.Object());
        // Centres the slots in equal thirds of the card: 0.5/3, 1.5/3 and 2.5/3, about 0.17, 0.5
        // and 0.83 of its width.
        slot.Place({(static_cast<float>(i) + 0.5f) / SLOTS, 0.5f}, {84, 84});
        KeyElement::Parts parts;
        parts.inactiveImage = &KeyPicture(engine, "Inactive", slot.Object(), Platform::Color(1, 1, 1, 0.14f),
                                          Platform::Color(1, 1, 1, 0.45f));
        parts.activeImage = &KeyPicture(engine, "Active", slot.Object(), UiTheme::Gold(), UiTheme::Ink());
        parts.particles =
            &slot.Object().AddComponent<Elements::UiBurst>(UiTheme::Gold(), Platform::Color::White(), 110.0f);
        parts.smokeParticles = &slot.Object().AddComponent<Elements::UiBurst>(
            Platform::Color(1, 1, 1, 0.5f), Platform::Color(0.6f, 0.6f, 0.7f, 0.5f), 80.0f);
        keys[static_cast<std::size_t>(i)] = &slot.Object().AddComponent<KeyElement>(parts);
    }
}

void KeysPanel::Awake() {
    Panel::Awake();
    // Every change of the count shows itself, also while the screen is already up.
    if (_services.keys && !_keyCollected)
        _keyCollected = _services.keys->OnKeyCollected.Subscribe([this](std::int32_t) {
            // GameFlowController skips opening a panel that is already up, so this is what
            // refreshes it then. While closed nothing is lost: the next opening compares against
            // lastOpenKeys.
            if (_isOpen) OnOpening();
        });
}

void KeysPanel::OnDestroy() {
    if (_services.keys && _keyCollected) _services.keys->OnKeyCollected.Unsubscribe(_keyCollected);
    _keyCollected = 0;
}

int KeysPanel::Count() const {
    return _services.keys ? _services.keys->KeysCollected() : 0;
}

// Sets the state directly and records it, so keys held from before do not play their appearance on
// the first opening.
void KeysPanel::OnInit() {
    for (int i = 0; i < SLOTS; ++i) {
        const bool shown = i < Count();
        if (KeyElement* key = keys[static_cast<std::size_t>(i)]) key->SetVis(shown);
        lastOpenKeys[static_cast<std::size_t>(i)] = shown;
    }
}

void KeysPanel::OnOpening() {
    _opentimer = 0.0f;
    Refresh();
}

void KeysPanel::Refresh() {
    for (int i = 0; i < SLOTS; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const bool shown = i < Count();
        // With one key recorded and two now held, slot 1 alone calls Show; when the count drops to
        // 0, slots 0 and 1 call Hide. A count above three simply fills all slots.
        if (KeyElement* key = keys[slot]; key && shown != lastOpenKeys[slot]) {
            if (shown)
                key->Show();
            else
                key->Hide();
        }
        lastOpenKeys[slot] = shown;
    }
}

void KeysPanel::Update() {
    if (!_isOpen) return;
    PanelsController* panels = _services.panels;
    // The timer keeps running under those screens, so if the last of them closes after 10 seconds,
    // the panel goes on its next update.
    if (_opentimer > SHOW_SECONDS && panels && !panels->IsOpen<StartPanel>() &&
        !panels->IsOpen<VictoryPanel>() && !panels->IsOpen<LoosePanel>()) {
        // Every asker's request goes with it.
        while (panels->IsOpen<KeysPanel>())
            panels->Close<KeysPanel>();
        return;
    }
    _opentimer += GetEngine().GetTime().deltaTime;
}

} // namespace Screens
