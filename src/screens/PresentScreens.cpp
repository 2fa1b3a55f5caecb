/*
 * Builds the node trees of three gift screens and hands each panel the pointers it works with.
 * BuildPresentScreens first gives the present records a template for their picture, then runs one
 * builder per screen. Each builder lays a backdrop and a tap surface on the screen itself, lifts
 * the content node above them, fills it through the small helpers, and passes the finished Parts
 * to the panel last. Sibling order decides what is drawn on top and what takes the pointer, so the
 * order of the creation calls matters throughout.
 */
#include "economy/ShoppingService.h"
#include "economy/presents/BallPresent.h"
#include "economy/presents/CrystalsPresent.h"
#include "economy/presents/PresentService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnimator.h"
#include "platform/ui/UiFactory.h"
#include "screens/PresentPanel.h"
#include "screens/RewardedBallPanel.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenServices.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/controls/GenericRewardButton.h"
#include "screens/elements/CrystalBalance.h"
#include "screens/elements/GiftBox.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/SafeAreaFitter.h"
#include "screens/elements/UiBurst.h"
#include "screens/elements/UiTheme.h"

// The screens that hand out gifts: the timed present, the special present and the gift ball. Each lies
// over the whole screen on a dark backdrop and keeps its texts and buttons inside the safe area; sizes
// are canvas units of the 1080-wide reference, blocks anchored to shares of the height.

namespace Screens {

using Elements::GiftBox;
using Elements::UiBurst;
using Elements::UiTheme;
using Platform::Color;
using Platform::Vector2;

namespace {

constexpr float GIFT = 340.0f;
// Wider than the gift box on purpose: where both share a centre, as on the special present, the
// light reaches (760 - 340) / 2 = 210 units past the box on either side.
constexpr float GLOW = 760.0f;

Platform::RectTransform& Node(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                              Vector2 anchor, Vector2 size) {
    Platform::RectTransform& rect = Platform::UiFactory::CreateNode(engine, name, parent);
    rect.Place(anchor, size);
    return rect;
}

void Backdrop(Platform::Engine& engine, Platform::SceneObject& screen) {
    Platform::Image& image =
        Platform::UiFactory::CreateImage(engine, "Background", screen, Color(0.04f, 0.05f, 0.12f, 0.86f));
    // The backdrop is a picture and takes no pointer; taps on the empty parts of a screen are the
    // business of the tap surface laid over it.
    image.SetRaycastTarget(false);
    UiTheme::Rect(image.Object()).Stretch();
}

Platform::Button& TapSurface(Platform::Engine& engine, const char* name, Platform::SceneObject& parent) {
    // Fully transparent, so the button covers the whole screen for taps without changing how it
    // looks. It must stay below the content node, or it would take the taps meant for the buttons
    // there.
    Platform::Button& button = Platform::UiFactory::CreateButton(engine, name, parent, Color(0, 0, 0, 0));
    UiTheme::Rect(button.Object()).Stretch();
    return button;
}

Platform::Text& Title(ScreenBuild& build, Platform::SceneObject& parent, const char* key) {
    Platform::Text& title = UiTheme::KeyLabel(build.engine, "Title", parent, build.services.localisation, key,
                                              110, UiTheme::Gold());
    UiTheme::Rect(title.Object()).Place({0.5f, 0.86f}, {1000, 170});
    return title;
}

// The warm light behind a gift, and the place the reward screens' rays go under it.
Platform::Image& Glow(Platform::Engine& engine, Platform::SceneObject& parent, Vector2 anchor,
                      Platform::SceneObject*& rays) {
    // Created before the glow so that it lies beneath it. The node stays empty here and goes back
    // to the caller through the reference parameter, with the same anchor and size as the glow, so
    // whatever is put in it shares the glow's centre.
    Platform::RectTransform& raysNode = Node(engine, "Rays", parent, anchor, {GLOW, GLOW});
    rays = &raysNode.Object();
    Platform::Image& glow = UiTheme::Card(engine, "Glow", parent, Color(1.0f, 0.84f, 0.35f, 0.3f), GLOW * 0.5f);
    glow.SetRaycastTarget(false);
    UiTheme::Rect(glow.Object()).Place(anchor, {GLOW, GLOW});
    return glow;
}

// A pill button with a localised label; the label key replaces the theme's plain label.
Platform::Button& KeyButton(ScreenBuild& build, const char* name, Platform::SceneObject& parent, const char* key,
                            Color color, Vector2 anchor, Vector2 size, bool play) {
    Platform::Button& button = UiTheme::PillButton(build.engine, name, parent, "", color, size);
    UiTheme::Rect(button.Object()).Place(anchor, size);
    // The theme's own label is switched off because the localised text below takes its place; with
    // both active, two labels would share the button.
    if (Platform::SceneObject* label = button.Object().FindChild("Label")) label->SetActive(false);
    Platform::Text& text = UiTheme::KeyLabel(build.engine, "Key", button.Object(), build.services.localisation,
                                             key, 68);
    // With a play glyph the left inset grows from 30 to 130 to make room for it, so on a button
    // 760 wide the text has 760 - 130 - 30 = 600 units.
    UiTheme::Stretch(UiTheme::Rect(text.Object()), play ? 130 : 30, 8, 30, 8);
    if (play) {
        Platform::Text& glyph = UiTheme::Label(build.engine, "Play", button.Object(), "\xE2\x96\xB6", 66);
        UiTheme::Rect(glyph.Object()).Place({0.0f, 0.5f}, {110, 110}, {95, 0});
    }
    return button;
}

// Gives back the text component itself, so a caller can keep either the text or, through Object(),
// the node to switch on and off.
Platform::Text& PlainKey(ScreenBuild& build, const char* name, Platform::SceneObject& parent, const char* key,
                         float size, Vector2 anchor, Vector2 box, Color color = Color::White()) {
    Platform::Text& text =
        UiTheme::KeyLabel(build.engine, name, parent, build.services.localisation, key, size, color);
    UiTheme::Rect(text.Object()).Place(anchor, box);
    return text;
}

// How a gift looks on the present screens: a crystal gem over its amount, or the ball's picture over
// its name. The record writes its label into the text.
Platform::ObjectTemplate GiftTemplate(const Economy::Presents::PresentBase& present,
                                      Economy::ShoppingService* shopping) {
    if (const auto* ball = dynamic_cast<const Economy::Presents::BallPresent*>(&present)) {
        // The ball is looked up once, when the template is made, and not when a gift is shown.
        // Without a shopping service or a matching record item stays null, and the gift appears
        // with its label but no picture.
        const Economy::BallItem* item = shopping ? shopping->GetBall(ball->BallName()) : nullptr;
        // The function runs later, when the present is instantiated, and holds the item by
        // pointer, so the shopping service's record has to live as long as the template. It also
        // dereferences parent, so a gift is to be instantiated under a node; PresentPanel passes
        // its PresentCenter.
        return {"Gift" + present.Name(), [item](Platform::Engine& engine, Platform::SceneObject* parent) -> Platform::SceneObject& {
                    Platform::RectTransform& root = Platform::UiFactory::CreateNode(engine, "Gift", *parent);
                    root.Stretch();
                    Platform::RectTransform& picture = Platform::UiFactory::CreateNode(engine, "Ball", root.Object());
                    // The root fills its parent, so anchors are shares of that node: in a
                    // PresentCenter 420 units high, 0.6 puts the picture's anchor 252 units above
                    // the bottom edge, with the label's anchor on the edge itself.
                    picture.Place({0.5f, 0.6f}, {260, 260});
                    auto& image = picture.Object().AddComponent<Platform::RawImage>();
                    image.SetRaycastTarget(false);
                    if (item) image.SetTexture(item->Image());
                    Platform::Text& label = UiTheme::Label(engine, "Label", root.Object(), "", 80);
                    label.Object().GetComponent<Platform::RectTransform>()->Place({0.5f, 0.0f}, {700, 120});
                    return root.Object();
                }};
    }
    // Whatever is not a BallPresent ends up here, so a new kind of present is drawn as a crystal
    // until it gets a branch of its own above.
    return {"Gift" + present.Name(), [](Platform::Engine& engine, Platform::SceneObject* parent) -> Platform::SceneObject& {
                Platform::RectTransform& root = Platform::UiFactory::CreateNode(engine, "Gift", *parent);
                root.Stretch();
                Platform::Image& gem = UiTheme::Card(engine, "Gem", root.Object(), UiTheme::Crystal(), 120);
                gem.SetRaycastTarget(false);
                UiTheme::Rect(gem.Object()).Place({0.5f, 0.62f}, {240, 240});
                // Facet and rim are children of the gem, so their anchors are shares of its 240
                // units and they follow it when it moves. The facet's (0.36, 0.68) is about 86
                // units from the left and 163 from the bottom.
                Platform::Image& facet = UiTheme::Card(engine, "Facet", gem.Object(), Color(1, 1, 1, 0.45f), 60);
                facet.SetRaycastTarget(false);
                UiTheme::Rect(facet.Object()).Place({0.36f, 0.68f}, {88, 88});
                Platform::Image& rim = UiTheme::Card(engine, "Rim", gem.Object(), Color::FromHex(0x0288D1), 120);
                rim.SetRaycastTarget(false);
                UiTheme::Rect(rim.Object()).Place({0.5f, 0.14f}, {176, 30});
                Platform::Text& label = UiTheme::Label(engine, "Label", root.Object(), "", 100, Color::White());
                label.Object().GetComponent<Platform::RectTransform>()->Place({0.5f, 0.08f}, {700, 130});
                return root.Object();
            }};
}

void BuildPresent(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    PresentPanel& panel = AddPanel<PresentPanel>(build, "PresentPanel", content);
    Platform::SceneObject& screen = panel.Object();
    Backdrop(engine, screen);
    PresentPanel::Parts parts;
    parts.presentButton = &TapSurface(engine, "PresentButton", screen);
    // The content node existed before the backdrop and the tap surface were added, so it has to be
    // moved to the end to be drawn over them.
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;
    Title(build, c, "present_title");
    parts.glow = &Glow(engine, c, {0.5f, 0.5f}, parts.rays);
    // The box and its lid sit inside FadeGroup, so dimming the group dims both. PresentCenter is
    // added to the content node instead, which keeps the gift's picture at its own opacity while
    // the box fades to half.
    Platform::RectTransform& fade = Node(engine, "FadeGroup", c, {0.5f, 0.36f}, {GIFT, GIFT});
    parts.fadeGroup = &fade.Object().AddComponent<Platform::CanvasGroup>();
    GiftBox box = GiftBox::Create(engine, fade.Object(), "Gift", GIFT);
    parts.presentTop = box.lid;
    // The animator goes on the root of the box, while PresentPanel moves the lid, a separate node,
    // by itself.
    parts.presentAnimator = &box.root->Object().AddComponent<Platform::UiAnimator>();
    // Placed higher than the box so that the picture appears above it: in a content node 2000
    // units high the box is anchored at 720 and the picture at 1200. Coming after the box among
    // the siblings, the picture is also drawn over it.
    parts.presentCenter = &Node(engine, "PresentCenter", c, {0.5f, 0.6f}, {640, 420});
    Platform::RectTransform& burst = Node(engine, "Particles", c, {0.5f, 0.5f}, {10, 10});
    parts.particles = &burst.Object().AddComponent<UiBurst>(UiTheme::Gold(), Color::White(), 420.0f);
    Platform::Image& pill = UiTheme::Card(engine, "TapPill", c, UiTheme::Scrim(), 65);
    // The pill is a hint and not a button; with its image out of the pointer's way, a tap on it
    // can reach the surface behind.
    pill.SetRaycastTarget(false);
    UiTheme::Rect(pill.Object()).Place({0.5f, 0.12f}, {700, 130});
    Platform::Text& tap = UiTheme::KeyLabel(engine, "TapText", pill.Object(), build.services.localisation,
                                            "tap_to_continue", 56);
    UiTheme::Stretch(UiTheme::Rect(tap.Object()), 30, 10, 30, 10);
    // Parts is passed by value, so this has to come after the last field is filled; a pointer set
    // later would not reach the panel.
    panel.SetParts(parts);
}

void BuildSpecialPresent(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    SpecialPresentPanel& panel = AddPanel<SpecialPresentPanel>(build, "SpecialPresentPanel", content);
    Platform::SceneObject& screen = panel.Object();
    Backdrop(engine, screen);
    SpecialPresentPanel::Parts parts;
    parts.tapToClose = &TapSurface(engine, "TapToClose", screen);
    // Starts switched off, so a tap beside the buttons does nothing until the surface is
    // activated.
    parts.tapToClose->Object().SetActive(false);
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;
    Title(build, c, "special_title");
    Elements::CrystalBalance balance = Elements::CrystalBalance::Create(engine, c, UiTheme::MARGIN);
    parts.scoreText = balance.count;

    // Unlike on the timed present, the glow, both boxes, the picture's place and the burst all
    // hang under this one canvas group, so its opacity carries the whole gift at once.
    Platform::RectTransform& gift = Node(engine, "PresentGroup", c, {0.5f, 0.55f}, {GIFT, GIFT});
    parts.presentGroup = &gift.Object().AddComponent<Platform::CanvasGroup>();
    parts.glow = &Glow(engine, gift.Object(), {0.5f, 0.5f}, parts.rays);
    parts.closed = &GiftBox::Create(engine, gift.Object(), "Closed", GIFT).root->Object();
    // A second box of the same size in the same parent, so that it can stand in for the closed
    // one. Its lid and body are handed over separately and can be moved apart, while the closed
    // box is passed on as a whole.
    GiftBox halves = GiftBox::Create(engine, gift.Object(), "Halves", GIFT);
    parts.halves = &halves.root->Object();
    parts.top = halves.lid;
    parts.bottom = halves.body;
    parts.presentCenter = &Node(engine, "PresentCenter", gift.Object(), {0.5f, 0.5f}, {640, 420});
    Platform::RectTransform& burst = Node(engine, "Particles", gift.Object(), {0.5f, 0.5f}, {10, 10});
    parts.particles = &burst.Object().AddComponent<UiBurst>(UiTheme::Gold(), UiTheme::Crystal(), 440.0f);
    // The node is kept rather than the text, which is enough to show or hide the line. It stands
    // between the anchors of the two buttons below, at 0.2 against 0.27 and 0.15 of the height.
    parts.takeLabel = &PlainKey(build, "TakeLabel", c, "gift_yours", 84, {0.5f, 0.2f}, {1000, 130}, UiTheme::Gold())
                           .Object();

    parts.videoButton =
        &KeyButton(build, "VideoButton", c, "open_gift", UiTheme::Positive(), {0.5f, 0.27f}, {760, 180}, true);
    // The button itself is transparent, so its label is all the player sees; the label is a child
    // and moves, shows and hides with the button.
    parts.closeButton = &Platform::UiFactory::CreateButton(engine, "CloseButton", c, Color(0, 0, 0, 0));
    UiTheme::Rect(parts.closeButton->Object()).Place({0.5f, 0.15f}, {700, 130});
    parts.tapTex = &PlainKey(build, "TapTex", parts.closeButton->Object(), "no_thanks", 56, {0.5f, 0.5f},
                             {700, 110}, Color(1, 1, 1, 0.85f));
    panel.SetParts(parts);
}

void BuildRewardedBall(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    RewardedBallPanel& panel = AddPanel<RewardedBallPanel>(build, "RewardedBallPanel", content);
    Platform::SceneObject& screen = panel.Object();
    Backdrop(engine, screen);
    RewardedBallPanel::Parts parts;
    parts.tapToClose = &TapSurface(engine, "TapToClose", screen);
    parts.tapToClose->Object().SetActive(false);
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;
    Title(build, c, "gift_ball_title");
    // Glow, icon and burst share the anchor (0.5, 0.56), which keeps them centred on one another
    // at any screen height; change the three together.
    parts.backgroundEffect = &Glow(engine, c, {0.5f, 0.56f}, parts.rays);
    Platform::RectTransform& icon = Node(engine, "IconImage", c, {0.5f, 0.56f}, {440, 440});
    // No texture is set here: which ball is shown is not known while the screens are being built.
    parts.iconImage = &icon.Object().AddComponent<Platform::RawImage>();
    parts.iconImage->SetRaycastTarget(false);
    parts.animator = &icon.Object().AddComponent<Platform::UiAnimator>();
    Platform::RectTransform& burst = Node(engine, "Particles", c, {0.5f, 0.56f}, {10, 10});
    parts.particleSystem = &burst.Object().AddComponent<UiBurst>(UiTheme::Gold(), Color::White(), 400.0f);
    // Has the same anchor as the watch button below, so the two cover each other when both are
    // active; they are to be shown in turn.
    parts.takeText = &PlainKey(build, "TakeText", c, "gift_yours", 84, {0.5f, 0.3f}, {1000, 130}, UiTheme::Gold())
                          .Object();

    Platform::Button& watch =
        KeyButton(build, "WatchRewarded", c, "get", UiTheme::Positive(), {0.5f, 0.3f}, {760, 180}, true);
    parts.watchRewarded = &watch.Object();
    // Added to the button's own object, so switching watchRewarded on or off takes the button and
    // its reward logic together.
    parts.genericRewardButton = &watch.Object().AddComponent<Controls::GenericRewardButton>(
        Controls::GenericRewardButton::Parts{&watch, build.services.integration,
                                             Integration::AdReason::BallForRewarded});
    parts.closeButton = &Platform::UiFactory::CreateButton(engine, "CloseButton", c, Color(0, 0, 0, 0));
    UiTheme::Rect(parts.closeButton->Object()).Place({0.5f, 0.17f}, {700, 130});
    PlainKey(build, "Text", parts.closeButton->Object(), "no_thanks", 56, {0.5f, 0.5f}, {700, 110},
             Color(1, 1, 1, 0.85f));
    panel.SetParts(parts);
}

} // namespace

void BuildPresentScreens(ScreenBuild& build) {
    // The if covers the loop alone: without a present service the records are skipped, but the
    // three screens are still built. The templates are stored in the records and not in a screen,
    // so one record looks the same wherever it is instantiated. The list must hold no null
    // pointers, as its entries are dereferenced.
    if (Economy::Presents::PresentService* presents = build.services.presents)
        for (Economy::Presents::PresentBase* present : presents->Presents())
            present->SetPresentImage(GiftTemplate(*present, build.services.shopping));
    BuildPresent(build);
    BuildSpecialPresent(build);
    BuildRewardedBall(build);
}

} // namespace Screens
