#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

#include <string>

namespace Platform {
class Engine;
class SceneObject;
class Image;
class Text;
class Button;
class RectTransform;
class UiAnimator;
class ILocalisation;
class Toggle;
} // namespace Platform

namespace Screens::Elements {

// The look shared by every screen: one palette, two weights of one font, rounded shapes, and touch
// targets no smaller than 48 device-independent pixels. Canvas units follow the 1080 x 1920 reference,
// where a 360 dp wide phone puts 3 units in a dp.
struct UiTheme {
    static constexpr float UNITS_PER_DP = 3.0f;
    static constexpr float MIN_TOUCH = 48.0f * UNITS_PER_DP;
    static constexpr float CORNER = 48.0f;
    static constexpr float MARGIN = 36.0f;
    static constexpr float RIM = 5.0f; // the light edge of the dark controls over play

    static constexpr const char* FONT = "DejaVuSans";
    static constexpr const char* FONT_BOLD = "DejaVuSans-Bold";

    static Platform::Color Ink() { return Platform::Color::FromHex(0x263238); }            // dark text
    static Platform::Color Paper() { return Platform::Color(1, 1, 1, 0.94f); }             // cards
    static Platform::Color Scrim() { return Platform::Color(0.07f, 0.09f, 0.16f, 0.55f); } // dims play
    static Platform::Color Accent() { return Platform::Color::FromHex(0xFF8A65); }         // main action
    static Platform::Color Positive() { return Platform::Color::FromHex(0x66BB6A); }       // win, go on
    static Platform::Color Negative() { return Platform::Color::FromHex(0xEF5350); }       // loss
    static Platform::Color Crystal() { return Platform::Color::FromHex(0x4FC3F7); }        // crystal icon
    static Platform::Color Gold() { return Platform::Color::FromHex(0xFFCA28); }           // bonus, keys
    static Platform::Color Muted() { return Platform::Color(1, 1, 1, 0.35f); }             // inactive dots
    static Platform::Color Rim() { return Platform::Color(1, 1, 1, 0.45f); }          // dark controls' edge
    static Platform::Color SwitchOff() { return Platform::Color::FromHex(0x8A93A3); } // an off switch's track

    static constexpr Platform::Vector2 SWITCH_SIZE{200.0f, 110.0f};

    // Stretches a node over its parent with insets (left, bottom, right, top).
    static void Stretch(Platform::RectTransform& rect, float left = 0, float bottom = 0, float right = 0,
                        float top = 0);
    static Platform::RectTransform& Rect(Platform::SceneObject& object);

    // A rounded card of the given colour.
    static Platform::Image& Card(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                                 Platform::Color color, float corner = CORNER);
    // A centred label in the shared font.
    static Platform::Text& Label(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                                 std::string text, float size,
                                 Platform::Color color = Platform::Color::White(), bool bold = true);
    // A label that shows the localised text of `key` (and follows language and parameter changes).
    static Platform::Text& KeyLabel(Platform::Engine& engine, std::string name, Platform::SceneObject& parent,
                                    Platform::ILocalisation* localisation, std::string key, float size,
                                    Platform::Color color = Platform::Color::White(), bool bold = true);
    // An on/off switch of SWITCH_SIZE: off, a grey track with one knob at its left end; on, a green
    // track with the knob at its right end (the toggle's checkmark, knob included). The caller places it.
    static Platform::Toggle& Switch(Platform::Engine& engine, std::string name,
                                    Platform::SceneObject& parent);
    // A rounded button with a centred label child named "Label"; at least MIN_TOUCH in both directions.
    static Platform::Button& PillButton(Platform::Engine& engine, std::string name,
                                        Platform::SceneObject& parent, std::string label,
                                        Platform::Color color, Platform::Vector2 size,
                                        float labelSize = 64.0f);
    // A round button showing a glyph (menu, restart, settings), dark and see-through.
    static Platform::Button& IconButton(Platform::Engine& engine, std::string name,
                                        Platform::SceneObject& parent, std::string glyph,
                                        float glyphSize = 72.0f);
    // A dark see-through card with a light rim (the bars' pills); draws only. Children go over it.
    static Platform::Image& RimmedCard(Platform::Engine& engine, std::string name,
                                       Platform::SceneObject& parent, float corner);
    // A backdrop fading from clear at the top to `color` at the bottom, in horizontal bands; drawn
    // only, never catching the pointer.
    static Platform::SceneObject& Gradient(Platform::Engine& engine, std::string name,
                                           Platform::SceneObject& parent, Platform::Color color,
                                           int bands = 64);
    // An animator on `object` whose "Collected" trigger makes it bounce (crystal icons and counters).
    static Platform::UiAnimator& CollectedBounce(Platform::Engine& engine, Platform::SceneObject& object);
};

} // namespace Screens::Elements
