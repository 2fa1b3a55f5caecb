/*
 * Builds the shared widgets by composition: cards and labels are the base pieces, and switches,
 * buttons and rimmed cards are put together from them, with colours and sizes taken from the
 * theme's constants. Each builder creates its nodes under the given parent and returns a reference
 * to the part the caller goes on to place or wire. Decorative children have pointer catching
 * turned off, so a press reaches the control beneath them. No state is kept between calls; what
 * moves or changes later is left to components added to the objects.
 */
#include "screens/elements/UiTheme.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAnimator.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/LocalizedText.h"

#include <algorithm>

namespace Screens::Elements {

using Platform::UiFactory;

void UiTheme::Stretch(Platform::RectTransform& rect, float left, float bottom, float right, float top) {
    rect.Stretch(left, bottom, right, top);
}

// Dereferences without a check, so the object must already have a RectTransform, as the nodes made
// here do.
Platform::RectTransform& UiTheme::Rect(Platform::SceneObject& object) {
    return *object.GetComponent<Platform::RectTransform>();
}

Platform::Image& UiTheme::Card(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                               Platform::Color color, float corner) {
    Platform::Image& image = UiFactory::CreateImage(engine, std::move(name), parent, color);
    image.SetRoundedRect(corner);
    // Sliced drawing keeps the corners at their radius when the card is resized, so callers may
    // set its size afterwards.
    image.SetType(Platform::Image::Type::Sliced);
    return image;
}

Platform::Text& UiTheme::Label(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                               std::string text, float size, Platform::Color color, bool bold) {
    Platform::Text& label = UiFactory::CreateText(engine, std::move(name), parent, std::move(text));
    label.SetFont(bold ? FONT_BOLD : FONT);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(Platform::Text::HAlign::Center, Platform::Text::VAlign::Middle);
    // Long text, such as a wordy translation, shrinks to fit instead of spilling over: down to
    // half the size, but with a floor of 10. A size of 64 may go down to 32, a size of 16 only to
    // 10.
    label.SetBestFit(true, std::max(10.0f, size * 0.5f), size);
    label.SetRaycastTarget(false);
    return label;
}

Platform::Text& UiTheme::KeyLabel(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                                  Platform::ILocalisation* localisation, std::string key, float size,
                                  Platform::Color color, bool bold) {
    // The key is passed as a copy because it is still needed below. It serves as the label's first
    // text until LocalizedText fetches the real string.
    Platform::Text& label = Label(engine, std::move(name), parent, key, size, color, bold);
    label.Object().AddComponent<LocalizedText>(localisation, std::move(key));
    return label;
}

Platform::Toggle& UiTheme::Switch(Platform::Engine& engine, std::string name, Platform::SceneObject& parent) {
    constexpr float KNOB = 84.0f;
    // The gap that centres the knob vertically is reused at both ends of the track: (110 - 84) / 2
    // = 13 units.
    const float inset = (SWITCH_SIZE.y - KNOB) * 0.5f;
    Platform::Image& track = Card(engine, std::move(name), parent, SwitchOff(), SWITCH_SIZE.y * 0.5f);
    Rect(track.Object()).SetSizeDelta(SWITCH_SIZE);
    Platform::Image& offKnob = Card(engine, "Knob", track.Object(), Platform::Color::White(), KNOB * 0.5f);
    offKnob.SetRaycastTarget(false);
    Rect(offKnob.Object()).Place({0.0f, 0.5f}, {KNOB, KNOB}, {inset, 0});
    // The green track with its knob is the toggle's checkmark, the off knob its off graphic: one knob
    // at a time, at the end that says which.
    Platform::Image& on = Card(engine, "On", track.Object(), Positive(), SWITCH_SIZE.y * 0.5f);
    // The green track covers the grey one completely, so it must let presses through to the track
    // that carries the toggle.
    on.SetRaycastTarget(false);
    Stretch(Rect(on.Object()));
    Platform::Image& onKnob = Card(engine, "Knob", on.Object(), Platform::Color::White(), KNOB * 0.5f);
    onKnob.SetRaycastTarget(false);
    Rect(onKnob.Object()).Place({1.0f, 0.5f}, {KNOB, KNOB}, {-inset, 0});
    auto& toggle = track.Object().AddComponent<Platform::Toggle>();
    toggle.SetTargetGraphic(&track);
    toggle.SetCheckmark(&on);
    toggle.SetOffGraphic(&offKnob);
    return toggle;
}

Platform::Button& UiTheme::PillButton(Platform::Engine& engine, std::string name,
                                      Platform::SceneObject& parent, std::string label, Platform::Color color,
                                      Platform::Vector2 size, float labelSize) {
    Platform::Button& button = UiFactory::CreateButton(engine, std::move(name), parent, color);
    auto& rect = Rect(button.Object());
    // Either side is raised to the touch minimum on its own: a request for 300 x 100 gives 300 x
    // 144.
    rect.SetSizeDelta({std::max(size.x, MIN_TOUCH), std::max(size.y, MIN_TOUCH)});
    if (auto* image = button.Object().GetComponent<Platform::Image>()) {
        // Uses the height after the minimum was applied, so the ends are true half circles: 72 for
        // a height of 144. From a height of 240 the radius stays at 120.
        image->SetRoundedRect(std::min(rect.SizeDelta().y * 0.5f, 120.0f));
        image->SetType(Platform::Image::Type::Sliced);
    }
    Platform::Text& text = Label(engine, "Label", button.Object(), std::move(label), labelSize);
    Stretch(Rect(text.Object()), 24, 8, 24, 8);
    return button;
}

Platform::Button& UiTheme::IconButton(Platform::Engine& engine, std::string name,
                                      Platform::SceneObject& parent, std::string glyph, float glyphSize) {
    // A light rim around a dark face, so the button reads over bright skies and night skies alike.
    Platform::Button& button = UiFactory::CreateButton(engine, std::move(name), parent, Rim());
    Rect(button.Object()).SetSizeDelta({MIN_TOUCH, MIN_TOUCH});
    if (auto* image = button.Object().GetComponent<Platform::Image>()) {
        image->SetRoundedRect(MIN_TOUCH * 0.5f);
        image->SetType(Platform::Image::Type::Sliced);
    }
    // The face is inset by RIM on each side, so its radius is smaller by the same amount (72 - 5 =
    // 67) and the rim keeps an even width around the curve.
    Platform::Image& face = Card(engine, "Face", button.Object(), Scrim(), MIN_TOUCH * 0.5f - RIM);
    face.SetRaycastTarget(false);
    Stretch(Rect(face.Object()), RIM, RIM, RIM, RIM);
    Platform::Text& label = Label(engine, "Label", button.Object(), std::move(glyph), glyphSize);
    Stretch(Rect(label.Object()), 8, 8, 8, 8);
    return button;
}

Platform::Image& UiTheme::RimmedCard(Platform::Engine& engine, std::string name,
                                     Platform::SceneObject& parent, float corner) {
    Platform::Image& rim = Card(engine, std::move(name), parent, Rim(), corner);
    rim.SetRaycastTarget(false);
    // The same concentric rounding as in IconButton; the corner must be larger than RIM for the
    // face to stay rounded.
    Platform::Image& face = Card(engine, "Face", rim.Object(), Scrim(), corner - RIM);
    face.SetRaycastTarget(false);
    Stretch(Rect(face.Object()), RIM, RIM, RIM, RIM);
    return rim;
}

Platform::SceneObject& UiTheme::Gradient(Platform::Engine& engine, std::string name,
                                         Platform::SceneObject& parent, Platform::Color color, int bands) {
    Platform::RectTransform& root = UiFactory::CreateNode(engine, std::move(name), parent);
    root.Stretch();
    // At least one band, since the count divides below.
    bands = std::max(bands, 1);
    for (int i = 0; i < bands; ++i) {
        // Band 0 is the bottom one; the alpha eases in so the top of the screen stays clear.
        const float t = 1.0f - static_cast<float>(i) / static_cast<float>(bands);
        Platform::Color c = color;
        // Squaring t makes the fade steep near the bottom. With 64 bands, band 0 has the full
        // alpha, band 32 a quarter of it, and band 63 almost none.
        c.a = color.a * t * t;
        Platform::Image& band = UiFactory::CreateImage(engine, "Band", root.Object(), c);
        band.SetRaycastTarget(false);
        auto& rect = Rect(band.Object());
        rect.SetAnchors({0.0f, static_cast<float>(i) / bands}, {1.0f, static_cast<float>(i + 1) / bands});
        // With no size of its own, the band fills exactly the slice between its anchors.
        // Neighbours share an edge at any screen height.
        rect.SetSizeDelta({});
        rect.SetAnchoredPosition({});
    }
    return root.Object();
}

Platform::UiAnimator& UiTheme::CollectedBounce(Platform::Engine& engine, Platform::SceneObject& object) {
    auto& animator = object.AddComponent<Platform::UiAnimator>();
    Platform::Transform* t = &object.GetTransform();
    Platform::SceneObject* target = &object;
    animator.OnTrigger("Collected", [&engine, t, target] {
        // Triggers can come faster than a bounce ends. The running one is stopped and the scale
        // put back to 1, or the new punch would start from a half-swollen scale and settle there.
        // This also ends other tweens targeting the object, and assumes that its resting scale is
        // 1.
        engine.Tweens().KillTweensOf(target);
        t->SetLocalScale({1.0f, 1.0f, 1.0f});
        engine.Tweens()
            .Punch([t] { return t->LocalScale(); }, [t](Platform::Vector3 v) { t->SetLocalScale(v); },
                   {0.25f, 0.25f, 0.0f}, 0.3f, 6)
            .SetTarget(Platform::TweenTarget{target, target->Lifetime()});
    });
    return animator;
}

} // namespace Screens::Elements
