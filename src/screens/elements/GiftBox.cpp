/*
 * Draws a gift from flat cards whose sizes and offsets are all fractions of one side length, so it
 * scales as a whole. The body and the lid are separate nodes under the root, each holding its own
 * parts, so either can be moved without disturbing the other. Parts are created from back to
 * front.
 */
#include "screens/elements/GiftBox.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiTheme.h"

namespace Screens::Elements {

namespace {
// An invisible grouping node; `at` is the offset of its centre from the parent's centre.
Platform::RectTransform& Centred(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                                 Platform::Vector2 size, Platform::Vector2 at) {
    Platform::RectTransform& rect = Platform::UiFactory::CreateNode(engine, name, parent);
    rect.Place({0.5f, 0.5f}, size, at);
    return rect;
}

// One visible piece, placed like Centred. It ignores the pointer, so the drawing never takes a tap
// meant for what holds it.
void Part(Platform::Engine& engine, const char* name, Platform::SceneObject& parent, Platform::Color color,
          Platform::Vector2 size, Platform::Vector2 at, float corner) {
    Platform::Image& image = UiTheme::Card(engine, name, parent, color, corner);
    image.SetRaycastTarget(false);
    UiTheme::Rect(image.Object()).Place({0.5f, 0.5f}, size, at);
}
} // namespace

GiftBox GiftBox::Create(Platform::Engine& engine, Platform::SceneObject& parent, const char* name, float s) {
    GiftBox box;
    box.root = &Centred(engine, name, parent, {s, s}, {});
    box.body = &Centred(engine, "Body", box.root->Object(), {s, s}, {});
    // For s = 100 the box is 78 by 60 and centred 12 below the middle, so it spans -42 to 18
    // vertically.
    Part(engine, "Box", box.body->Object(), UiTheme::Gold(), {s * 0.78f, s * 0.6f}, {0, -s * 0.12f}, s * 0.08f);
    // The shade covers 10 to 18, flush with the box's top edge, as a shadow under the lid.
    Part(engine, "Shade", box.body->Object(), Platform::Color(0, 0, 0, 0.12f), {s * 0.78f, s * 0.08f},
         {0, s * 0.14f}, 0.0f);
    Part(engine, "Ribbon", box.body->Object(), UiTheme::Negative(), {s * 0.16f, s * 0.6f}, {0, -s * 0.12f}, 0.0f);
    // At rest the lid's centre is at 22 and its top is 20 high, spanning 12 to 32, so it overlaps
    // the box by 6 and leaves no gap.
    box.lid = &Centred(engine, "Lid", box.root->Object(), {s, s * 0.5f}, LidRest(s));
    Part(engine, "Top", box.lid->Object(), Platform::Color::FromHex(0xFFB300), {s * 0.92f, s * 0.2f}, {},
         s * 0.06f);
    Part(engine, "Band", box.lid->Object(), UiTheme::Negative(), {s * 0.17f, s * 0.2f}, {}, 0.0f);
    // The loops span -26 to 0 and 0 to 26, meeting in the middle; the knot, 10 wide, comes last to
    // cover the seam.
    Part(engine, "BowLeft", box.lid->Object(), UiTheme::Negative(), {s * 0.26f, s * 0.17f},
         {-s * 0.13f, s * 0.17f}, s * 0.085f);
    Part(engine, "BowRight", box.lid->Object(), UiTheme::Negative(), {s * 0.26f, s * 0.17f},
         {s * 0.13f, s * 0.17f}, s * 0.085f);
    Part(engine, "Knot", box.lid->Object(), Platform::Color::FromHex(0xC62828), {s * 0.1f, s * 0.12f},
         {0, s * 0.14f}, s * 0.04f);
    return box;
}

} // namespace Screens::Elements
