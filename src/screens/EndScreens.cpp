/*
 * Builds the object trees of the panels that close a stage or a level and hands the panels the
 * pieces they drive. A builder asks AddPanel for the panel and its content node, hangs images,
 * texts and buttons under them, gathers pointers to the pieces in a Parts struct and passes that
 * on with SetParts as its last step. Sibling order carries meaning throughout: a later sibling is
 * drawn over an earlier one and gets the tap first, so full-screen tap surfaces go below the
 * content. Decorations give up their raycast target so that taps fall through to those surfaces.
 * Pieces that other screens own are looked up through callbacks when needed, not while building.
 */
#include "crosspromo/CrossPromoView.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/BonusPanel.h"
#include "screens/InterstagePanel.h"
#include "screens/LoosePanel.h"
#include "screens/RatePanel.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenServices.h"
#include "screens/VictoryPanel.h"
#include "screens/controls/BonusLevelController.h"
#include "screens/controls/BonusLevelElement.h"
#include "screens/controls/ButtonFade.h"
#include "screens/controls/CircleTimer.h"
#include "screens/controls/LooseDot.h"
#include "screens/controls/ProgressController.h"
#include "screens/controls/RestartButton.h"
#include "screens/elements/CrossPromoBannerLayout.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/SafeAreaFitter.h"
#include "screens/elements/UiTheme.h"

#include <cmath>

// The screens that end a stage or a level. They lie over the whole screen (their backdrops run under
// the notch) and keep their texts and buttons inside the safe area; they are drawn above the bars.
// Sizes are canvas units of the 1080-wide reference; every block is anchored to a share of the
// height, so the same layout fits a tall phone, a 4:3 phone (1080 x 1440) and a tablet matched to
// height (about 1440 x 1920).

namespace Screens {

using Controls::BonusLevelController;
using Controls::BonusLevelElement;
using Controls::CircleTimer;
using Controls::LooseDot;
using Controls::ProgressController;
using Controls::RestartButton;

using Elements::LocalizedText;
using Elements::SafeAreaFitter;
using Elements::UiTheme;

namespace {

using Platform::Color;
using Platform::Vector2;

struct Built {
    Platform::SceneObject& screen;  // the whole screen
    Platform::SceneObject& content; // inside the safe area
};

Platform::RectTransform& Rect(Platform::SceneObject& object) {
    return UiTheme::Rect(object);
}

// A node at `anchor` (fractions of its parent), centred there.
Platform::RectTransform& Node(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                              Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    // Both anchors are the same point, so the size delta is the node's real size and does not grow
    // with the parent.
    Platform::RectTransform& rect = Platform::UiFactory::CreateNode(engine, name, parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

// Places an object that already exists the way Node places a new one. It overwrites anchors,
// pivot, size and offset together, so a special pivot has to be set after this call, not before
// it.
void Centre(Platform::RectTransform& rect, Vector2 anchor, Vector2 size, Vector2 offset = {}) {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

// A card whose corner radius is half its side is a disc: diameter 170 gives a radius of 85. It
// takes no taps, so a disc laid on a button or over a tap surface does not block it.
Platform::Image& Circle(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                        Color color, float diameter, Vector2 anchor = {0.5f, 0.5f}, Vector2 offset = {}) {
    Platform::Image& image = UiTheme::Card(engine, name, parent, color, diameter * 0.5f);
    image.SetRaycastTarget(false);
    Centre(Rect(image.Object()), anchor, {diameter, diameter}, offset);
    return image;
}

// Binds a key to a text that was already made, such as the label inside a pill button created with
// an empty caption. Returns the same text for further styling.
Platform::Text& Localized(Platform::Text& text, ScreenServices& services, const char* key) {
    text.Object().AddComponent<LocalizedText>(services.localisation, key);
    return text;
}

Platform::Text& KeyText(ScreenBuild& build, const char* name, Platform::SceneObject& parent, const char* key,
                        float size, Color color = Color::White()) {
    return UiTheme::KeyLabel(build.engine, name, parent, build.services.localisation, key, size, color);
}

// Catches every tap on the screen while its screen is open; draws nothing.
Platform::Button& TapSurface(Platform::Engine& engine, const char* name, Platform::SceneObject& parent) {
    Platform::Button& button = Platform::UiFactory::CreateButton(engine, name, parent, Color(0, 0, 0, 0));
    Rect(button.Object()).Stretch();
    return button;
}

// Fills the parent with one colour and lets taps through to whatever lies under it.
Platform::Image& Backdrop(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                          Color color) {
    Platform::Image& image = Platform::UiFactory::CreateImage(engine, name, parent, color);
    image.SetRaycastTarget(false);
    Rect(image.Object()).Stretch();
    return image;
}

// A dark pill behind a line of text over the scene, so it reads on any sky.
Platform::Image& Pill(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                      Vector2 anchor, Vector2 size) {
    // Half the height as corner radius gives round ends: a pill 130 high gets corners of 65.
    Platform::Image& pill = UiTheme::Card(engine, name, parent, UiTheme::Scrim(), size.y * 0.5f);
    pill.SetRaycastTarget(false);
    Centre(Rect(pill.Object()), anchor, size);
    return pill;
}

// The crystal: a diamond glyph in the crystal colour.
Platform::Text& CrystalIcon(Platform::Engine& engine, Platform::SceneObject& parent, float size) {
    return UiTheme::Label(engine, "CrystalIcon", parent, "\xE2\x97\x86", size, UiTheme::Crystal());
}

// The bonus level's present: a box, its lid and a ribbon.
Platform::SceneObject& Present(Platform::Engine& engine, Platform::SceneObject& parent, float size) {
    // The parts are placed by fractions of this root and sized as shares of `size`, so the present
    // scales as one. At 123.2 units the box is about 96 by 74.
    Platform::RectTransform& root = Node(engine, "Present", parent, {0.5f, 0.5f}, {size, size});
    auto part = [&](const char* name, Color color, Vector2 anchor, Vector2 partSize, float corner) {
        Platform::Image& image = UiTheme::Card(engine, name, root.Object(), color, corner);
        image.SetRaycastTarget(false);
        Centre(Rect(image.Object()), anchor, partSize);
    };
    // Creation order is drawing order: the lid covers the top of the box, the ribbon runs over
    // both, and the bow comes last.
    part("Box", UiTheme::Gold(), {0.5f, 0.38f}, {size * 0.78f, size * 0.6f}, size * 0.08f);
    part("Lid", Color::FromHex(0xFFB300), {0.5f, 0.72f}, {size * 0.92f, size * 0.22f}, size * 0.06f);
    part("Ribbon", UiTheme::Negative(), {0.5f, 0.45f}, {size * 0.16f, size * 0.76f}, 0.0f);
    part("BowLeft", UiTheme::Negative(), {0.38f, 0.9f}, {size * 0.24f, size * 0.16f}, size * 0.08f);
    part("BowRight", UiTheme::Negative(), {0.62f, 0.9f}, {size * 0.24f, size * 0.16f}, size * 0.08f);
    return root.Object();
}

// The card is only a picture here: the full-screen button takes the tap, and the panel is given
// that button and the hint pill.
void BuildInterstage(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    InterstagePanel& panel = AddPanel<InterstagePanel>(build, "InterstagePanel", content);
    Platform::SceneObject& screen = panel.Object();
    // Under the content so nothing of the card can be missed: any tap goes on at once.
    Platform::Button& skip = TapSurface(engine, "SkipButton", screen);
    // Two moves fix the order: first the button goes to the end, then the content goes after it.
    // The card is thus drawn over the button, and since its images take no taps, a tap on the card
    // still reaches the button.
    skip.Object().SetAsLastSibling();
    content->SetAsLastSibling();

    Platform::RectTransform& cardRoot = Node(engine, "Card", *content, {0.5f, 0.6f}, {780, 280});
    Platform::Image& card = UiTheme::Card(engine, "Back", cardRoot.Object(), UiTheme::Paper());
    card.SetRaycastTarget(false);
    Rect(card.Object()).Stretch();
    // Centred on the card's top edge, so half of it, 85 units, stands above the card and half
    // hangs into it.
    Platform::Image& badge =
        Circle(engine, "Badge", cardRoot.Object(), UiTheme::Positive(), 170, {0.5f, 1.0f});
    UiTheme::Label(engine, "Check", badge.Object(), "\xE2\x9C\x93", 120);
    Rect(*badge.Object().FindChild("Check")).Stretch();
    Platform::Text& title = KeyText(build, "Title", cardRoot.Object(), "stage_clear", 96, UiTheme::Ink());
    // The inset of 90 at the top clears the 85 units of the badge that reach into the card.
    UiTheme::Stretch(Rect(title.Object()), 40, 30, 40, 90);

    Platform::Image& tapPill = Pill(engine, "TapPill", *content, {0.5f, 0.12f}, {700, 130});
    Platform::Text& tap = KeyText(build, "TapText", tapPill.Object(), "tap_to_continue", 56);
    UiTheme::Stretch(Rect(tap.Object()), 30, 10, 30, 10);

    panel.SetParts({&skip, &tapPill.Object()});
}

// Makes one level circle for the bonus path: ring, number and present lie on top of each other,
// and the element component gets all three to choose between. The node gets a size but no
// position, because the row's layout group places it.
BonusLevelElement& MakeBonusCircle(Platform::Engine& engine, Platform::SceneObject& row) {
    constexpr float SIZE = 112;
    Platform::RectTransform& node = Platform::UiFactory::CreateNode(engine, "Level", row);
    node.SetSizeDelta({SIZE, SIZE});
    Platform::Image& ring = Circle(engine, "Round", node.Object(), UiTheme::Positive(), SIZE);
    Platform::Text& number = UiTheme::Label(engine, "Number", node.Object(), "", 52);
    Rect(number.Object()).Stretch(6, 6, 6, 6);
    // A tenth larger than the ring, about 123 against 112 units, so it covers the ring's place
    // when shown.
    Platform::SceneObject& present = Present(engine, node.Object(), SIZE * 1.1f);
    present.SetActive(false);
    // Handed over switched off; whoever asks for a circle has to activate it.
    node.Object().SetActive(false);
    return node.Object().AddComponent<BonusLevelElement>(BonusLevelElement::Parts{&number, &ring, &present});
}

// Makes one separator dot for the row: 24 units with corners of 12, so it is round. Like the
// circles it is placed by the layout group and starts switched off.
Platform::Image& MakeBonusDot(Platform::Engine& engine, Platform::SceneObject& row) {
    Platform::Image& dot = UiTheme::Card(engine, "Dot", row, Color::White(), 12);
    dot.SetRaycastTarget(false);
    Rect(dot.Object()).SetSizeDelta({24, 24});
    dot.Object().SetActive(false);
    return dot;
}

// Builds the frame of the path: an empty row and a pin. The circles and dots come later, when the
// controller calls the two factory functions given to it in its parts.
BonusLevelController& BuildBonusPath(ScreenBuild& build, Platform::SceneObject& parent) {
    Platform::Engine& engine = build.engine;
    Platform::RectTransform& root = Node(engine, "BonusLevelController", parent, {0.5f, 0.5f}, {1000, 170});
    Platform::RectTransform& row = Node(engine, "Row", root.Object(), {0.5f, 0.0f}, {0, 112}, {0, 0});
    // Node has just centred the pivot; moving it to the bottom middle makes the row stand on the
    // root's lower edge instead of hanging half below it.
    row.SetPivot({0.5f, 0.0f});
    auto& layout = row.Object().AddComponent<Platform::LayoutGroup>();
    layout.SetAxis(Platform::LayoutGroup::Axis::Horizontal);
    layout.SetSpacing(10);
    // The row is created with a width of 0 and relies on this to take its width from its children.
    // Circle, dot, circle with a spacing of 10 make 112 + 10 + 24 + 10 + 112 = 268 units.
    layout.SetFitContent(true);
    layout.SetCrossAlign(Platform::LayoutGroup::CrossAlign::Center);

    Platform::RectTransform& pin = Node(engine, "Pin", root.Object(), {0.5f, 0.5f}, {80, 80});
    // With the pivot at the bottom middle, a position given to the pin says where its foot stands,
    // whatever its height.
    pin.SetPivot({0.5f, 0.0f});
    Platform::Text& arrow =
        UiTheme::Label(engine, "Arrow", pin.Object(), "\xE2\x96\xBC", 72, UiTheme::Gold());
    Rect(arrow.Object()).Stretch();
    pin.Object().SetActive(false);

    BonusLevelController::Parts parts;
    parts.row = &row;
    parts.pin = &pin;
    // The factories keep a reference to the engine, which therefore has to outlive the controller.
    // The parent row arrives as an argument, so the function holds no pointer to it.
    parts.elementOrigin = [&engine](Platform::SceneObject& r) -> BonusLevelElement& {
        return MakeBonusCircle(engine, r);
    };
    parts.dotOrigin = [&engine](Platform::SceneObject& r) -> Platform::Image& {
        return MakeBonusDot(engine, r);
    };
    return root.Object().AddComponent<BonusLevelController>(std::move(parts));
}

// A burst of confetti from the middle of the crystal badge.
std::function<void()> Confetti(Platform::Engine& engine, Platform::SceneObject& parent) {
    // The pieces are made once, here, and stay invisible between bursts. The returned function
    // replays them, so it can be called many times without creating objects, but only while the
    // pieces still exist.
    constexpr int COUNT = 18;
    const Color colors[] = {UiTheme::Gold(), UiTheme::Crystal(), UiTheme::Accent(), UiTheme::Positive(),
                            Color::White()};
    std::vector<Platform::Image*> pieces;
    for (int i = 0; i < COUNT; ++i) {
        // With 18 pieces and 5 colours the first three colours get 4 pieces and the last two get
        // 3.
        Platform::Image& piece = UiTheme::Card(engine, "Confetti", parent, colors[i % 5], 8);
        piece.SetRaycastTarget(false);
        Centre(Rect(piece.Object()), {0.5f, 0.5f}, {i % 2 ? 26.0f : 18.0f, i % 2 ? 18.0f : 30.0f});
        piece.SetAlpha(0.0f);
        pieces.push_back(&piece);
    }
    // The list of pointers is copied into the function, since the local vector is gone once
    // Confetti returns.
    return [&engine, pieces] {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Platform::Image* piece = pieces[i];
            Platform::RectTransform* rect = &Rect(piece->Object());
            // The pieces spread evenly, 20 degrees apart, and the 0.3 turns the whole fan by 6
            // degrees so that none flies exactly sideways.
            const float angle =
                6.2831853f * (static_cast<float>(i) + 0.3f) / static_cast<float>(pieces.size());
            // The reach cycles through 330, 390 and 450 units, so the pieces do not end on one
            // clean circle. The 60 taken off the height lets the burst sag: piece 0 ends near
            // (328, -26).
            const float reach = 330.0f + 60.0f * static_cast<float>(i % 3);
            const Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach - 60.0f};
            // A burst may start while the last one still runs. Its tweens have to go before the
            // reset below, or they would keep pulling the piece and fading it out.
            engine.Tweens().KillTweensOf(piece);
            rect->SetAnchoredPosition({});
            piece->SetAlpha(1.0f);
            // Both tweens carry the piece as their target, which is how the KillTweensOf call
            // above finds them on the next burst.
            const Platform::TweenTarget owner{piece, piece->Object().Lifetime()};
            engine.Tweens()
                .To<Vector2>([rect] { return rect->AnchoredPosition(); },
                             [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, to, 1.2f)
                .SetEase(Platform::Ease::OutCubic)
                .SetTarget(owner);
            // The fade waits 0.8 s and takes 0.6 s, so it ends at 1.4 s, 0.2 s after the flight:
            // the piece is still visible when it comes to rest.
            engine.Tweens()
                .To<float>([piece] { return piece->GetColor().a; }, [piece](float a) { piece->SetAlpha(a); },
                           0.0f, 0.6f)
                .SetDelay(0.8f)
                .SetTarget(owner);
        }
    };
}

// Builds the pieces for an ordinary level and for a bonus level side by side, and the panel
// decides which to show. Several of them share a place, such as the two titles, the two captions
// over the path, and the path and the video button, so showing both of a pair would overlap them.
void BuildVictory(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    ScreenServices& services = build.services;
    Platform::SceneObject* content = nullptr;
    VictoryPanel& panel = AddPanel<VictoryPanel>(build, "VictoryPanel", content);
    Platform::SceneObject& screen = panel.Object();
    VictoryPanel::Parts parts;

    // Starts fully transparent; the panel holds the image and can bring up its alpha.
    parts.backgroundQuad = &Backdrop(engine, "Background", screen, Color(0.05f, 0.07f, 0.14f, 0.0f));
    parts.tapButton = &TapSurface(engine, "TapButton", screen);
    // The content was made by AddPanel before the backdrop and the tap surface, so it has to be
    // moved over them, or the video button would lie under the tap surface.
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;

    // Title: "VICTORY!" and the level on ordinary levels, "BONUS LEVEL" after a bonus level.
    Platform::Text& victory = KeyText(build, "VictoryText", c, "victory", 140, UiTheme::Gold());
    Centre(Rect(victory.Object()), {0.5f, 0.88f}, {1000, 170});
    parts.victoryText = &victory.Object();
    Platform::RectTransform& bonusText = Node(engine, "BonusText", c, {0.5f, 0.85f}, {1000, 280});
    Platform::Text& bonusTitle =
        KeyText(build, "Title", bonusText.Object(), "bonus_level", 120, UiTheme::Gold());
    Centre(Rect(bonusTitle.Object()), {0.5f, 0.7f}, {1000, 170});
    Platform::Text& stars = UiTheme::Label(engine, "Stars", bonusText.Object(),
                                           "\xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85", 90, UiTheme::Gold());
    Centre(Rect(stars.Object()), {0.5f, 0.18f}, {600, 110});
    parts.bonusText = &bonusText.Object();

    Platform::Text& lvl = KeyText(build, "LvlText", c, "level", 64);
    lvl.SetAlignment(Platform::Text::HAlign::Right, Platform::Text::VAlign::Middle);
    // The word and the number form one line around the centre. The word's box runs from -378 to 62
    // and is aligned right, the number's box runs from 78 to 378 and is aligned left, which leaves
    // a gap of 16 whatever the lengths.
    Centre(Rect(lvl.Object()), {0.5f, 0.805f}, {440, 90}, {-220 + 62, 0});
    parts.lvlText = &lvl.Object();
    Platform::RectTransform& numberNode =
        Node(engine, "LevelNumberText", c, {0.5f, 0.805f}, {300, 100}, {150 + 78, 0});
    // Made before the number so that it lies beneath it. It is a text of its own, so both have to
    // be given the same string.
    Platform::Text& shadow =
        UiTheme::Label(engine, "LevelNumberBlack", numberNode.Object(), "1", 84, Color(0, 0, 0, 0.35f));
    shadow.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // Opposite insets keep the size and move the box 4 units right and 6 down.
    Rect(shadow.Object()).Stretch(4, -6, -4, 6);
    Platform::Text& number =
        UiTheme::Label(engine, "LevelNumber", numberNode.Object(), "1", 84, Color::White());
    number.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    Rect(number.Object()).Stretch();
    parts.levelNumber = &number;
    parts.levelNumberBlack = &shadow;
    parts.levelNumberText = &numberNode.Object();

    // The crystals of the level in a badge that fills up while they are counted.
    Platform::RectTransform& center = Node(engine, "CenterImage", c, {0.5f, 0.61f}, {400, 400});
    parts.centerImage = &center;
    // Made before the discs of the badge, so the pieces start behind them and come into the open
    // past its radius of 200; the shortest reach is 330.
    parts.particles = Confetti(engine, center.Object());
    Circle(engine, "Ring", center.Object(), Color(1, 1, 1, 0.18f), 400);
    parts.bonusRing = &Circle(engine, "BonusRing", center.Object(), UiTheme::Gold(), 400).Object();
    // Same size as the rings under it, so it covers them from one end as its fill amount grows.
    // The amount is not set here.
    Platform::Image& fill = Circle(engine, "MaskFill", center.Object(), Color::FromHex(0x29B6F6), 400);
    fill.SetFillMethod(Platform::Image::FillMethod::Vertical);
    fill.SetFillOrigin(Platform::Image::FillOrigin::Start);
    parts.maskFill = &fill;
    // Darkens the middle of the fill without hiding it and leaves a bright rim of (400 - 330) / 2
    // = 35 units.
    Circle(engine, "Inner", center.Object(), Color(0.05f, 0.07f, 0.14f, 0.55f), 330);
    Platform::Text& icon = CrystalIcon(engine, center.Object(), 150);
    Centre(Rect(icon.Object()), {0.5f, 0.66f}, {200, 170});
    parts.collectedAnimation = &UiTheme::CollectedBounce(engine, icon.Object());
    Platform::Text& crystals = UiTheme::Label(engine, "LevelCrystalsText", center.Object(), "+0", 110);
    Centre(Rect(crystals.Object()), {0.5f, 0.33f}, {320, 130});
    parts.levelCrystalsText = &crystals;

    // The share of players behind.
    Platform::Image& records = Pill(engine, "Records", c, {0.5f, 0.425f}, {900, 120});
    Platform::Text& recordsText = KeyText(build, "RecordsText", records.Object(), "better_than_players", 48);
    UiTheme::Stretch(Rect(recordsText.Object()), 40, 8, 40, 8);
    parts.records = &records.Object();

    // The path to the next bonus level with its caption.
    Platform::RectTransform& progress = Node(engine, "BonusProgress", c, {0.5f, 0.27f}, {1000, 300});
    Platform::Text& toBonus = KeyText(build, "LevelsToBonusText", progress.Object(), "levels_to_bonus", 52);
    Centre(Rect(toBonus.Object()), {0.5f, 0.86f}, {960, 80});
    parts.levelsToBonusText = &toBonus.Object();
    Platform::Text& activated =
        KeyText(build, "BonusActivated", progress.Object(), "bonus_next", 56, UiTheme::Gold());
    // Same place as the caption above: the two are alternatives.
    Centre(Rect(activated.Object()), {0.5f, 0.86f}, {960, 80});
    parts.bonusActivated = &activated.Object();
    BonusLevelController& path = BuildBonusPath(build, progress.Object());
    // Replaces the place and height that BuildBonusPath gave it. In the 300-unit block the path
    // now runs from 1 to 191 and the caption from 218 to 298, so they stay apart.
    Centre(Rect(path.Object()), {0.5f, 0.32f}, {1000, 190});
    parts.bonusLevelController = &path;
    parts.bonusProgress = &progress.Object();

    // After a bonus level: the crystals multiplied for a rewarded video.
    Platform::Button& video =
        UiTheme::PillButton(engine, "VideoButton", c, "", UiTheme::Positive(), {760, 180});
    Centre(Rect(video.Object()), {0.5f, 0.29f}, {760, 180});
    // The button was made with an empty caption; its label child is bound to a key here, and the
    // step is passed over if there is no such child.
    if (auto* label = video.Object().FindChild("Label")) {
        auto& text = *label->GetComponent<Platform::Text>();
        Localized(text, services, "get");
        text.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
        // Leaves 150 units on the left for the play sign, which ends at 140, and 300 on the right
        // for the multiplier, which begins 280 from the edge. The label keeps 310 of the 760.
        UiTheme::Stretch(Rect(*label), 150, 8, 300, 8);
    }
    UiTheme::Label(engine, "Play", video.Object(), "\xE2\x96\xB6", 72);
    Centre(Rect(*video.Object().FindChild("Play")), {0.0f, 0.5f}, {100, 100}, {90, 0});
    Platform::Text& mult = UiTheme::Label(engine, "MultText", video.Object(), "x5", 84, Color::White());
    Centre(Rect(mult.Object()), {1.0f, 0.5f}, {260, 140}, {-150, 0});
    parts.multText = &mult;
    parts.videoButton = &video;
    video.Object().SetActive(false);
    Platform::Text& thanks = KeyText(build, "ThanksText", c, "no_thanks", 52, Color(1, 1, 1, 0.8f));
    Centre(Rect(thanks.Object()), {0.5f, 0.17f}, {700, 100});
    // The canvas group gives the panel one handle for fading the text.
    parts.thanksText = &thanks.Object().AddComponent<Platform::CanvasGroup>();
    thanks.Object().SetActive(false);

    // Despite its name this is a plain node, and the pill in it takes no taps: a tap here falls
    // through to the full-screen tap button. The panel gets the node and the pill separately.
    Platform::RectTransform& cont = Node(engine, "ContinueButton", c, {0.5f, 0.08f}, {760, 130});
    Platform::Image& tapPill = Pill(engine, "TapTex", cont.Object(), {0.5f, 0.5f}, {700, 130});
    Platform::Text& tap = KeyText(build, "TapText", tapPill.Object(), "tap_to_continue", 56);
    UiTheme::Stretch(Rect(tap.Object()), 30, 10, 30, 10);
    parts.continueButton = &cont.Object();
    parts.tapTex = &tapPill.Object();

    // The parts are moved out, so nothing may be read from them after this.
    panel.SetParts(std::move(parts));
}

// Builds a scrim disc of 150 with a gold disc of 124 on it, leaving a rim of 13, and the seconds
// on top. The canvas group sits on the outer disc, so the timer fades as a whole. No piece takes
// taps, which leaves them to the button it is put into.
CircleTimer& BuildCircleTimer(Platform::Engine& engine, Platform::SceneObject& parent) {
    Platform::Image& back = Circle(engine, "CircleTimer", parent, UiTheme::Scrim(), 150);
    auto& group = back.Object().AddComponent<Platform::CanvasGroup>();
    // The time left drains from the top of a disc (a radial fill would sweep a square, not a circle).
    Platform::Image& ring = Circle(engine, "Ring", back.Object(), UiTheme::Gold(), 124);
    ring.SetFillMethod(Platform::Image::FillMethod::Vertical);
    ring.SetFillOrigin(Platform::Image::FillOrigin::Start);
    // Begins full, as no time has passed yet.
    ring.SetFillAmount(1.0f);
    Platform::Text& seconds = UiTheme::Label(engine, "Seconds", back.Object(), "", 64, UiTheme::Ink());
    Rect(seconds.Object()).Stretch();
    return back.Object().AddComponent<CircleTimer>(CircleTimer::Parts{&ring, &seconds, &group});
}

// Finds where the current stage's dot stands in the progress bar. Gives nothing when there is no
// bar, when it is hidden or when it shows no dots, so callers have to cope with having no
// position.
std::optional<Vector2> ActiveStageDot(Platform::Engine& engine) {
    ProgressController* progress = engine.FindObjectOfType<ProgressController>(false);
    if (!progress || !progress->Object().ActiveInHierarchy() || progress->ShownDots() == 0)
        return std::nullopt;
    return progress->ActiveDotPosition();
}

// Layers from back to front: the gradient, the full-screen retry button, the content with its own
// buttons, and last the mark over the stage dots. A tap that hits no button in the content reaches
// the retry button.
void BuildLoose(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    LoosePanel& panel = AddPanel<LoosePanel>(build, "LoosePanel", content);
    Platform::SceneObject& screen = panel.Object();
    LoosePanel::Parts parts;

    // Clear at the top, so the top bar and its marked stage dot stay readable; dark under the buttons.
    Platform::SceneObject& blur = UiTheme::Gradient(engine, "Blur", screen, Color(0.16f, 0.03f, 0.07f, 0.9f));
    parts.blur = &blur.AddComponent<Platform::CanvasGroup>();
    parts.againButton = &TapSurface(engine, "AgainButton", screen);
    parts.againFade =
        &parts.againButton->Object().AddComponent<Controls::ButtonFade>(*parts.againButton, nullptr);
    // Puts the pay, video and timer buttons over the retry button; below it, a tap on them would
    // start the level again.
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;

    Platform::RectTransform& cardRoot = Node(engine, "Card", c, {0.5f, 0.585f}, {840, 300});
    Platform::Image& card = UiTheme::Card(engine, "Back", cardRoot.Object(), UiTheme::Paper());
    // A tap on the card passes through and counts as a retry.
    card.SetRaycastTarget(false);
    Rect(card.Object()).Stretch();
    Platform::Image& mark =
        Circle(engine, "LostMark", cardRoot.Object(), UiTheme::Negative(), 170, {0.5f, 1.0f});
    UiTheme::Label(engine, "Cross", mark.Object(), "\xE2\x9C\x95", 110);
    Rect(*mark.Object().FindChild("Cross")).Stretch();
    Platform::Text& title =
        KeyText(build, "Title", cardRoot.Object(), "level_failed", 92, UiTheme::Negative());
    // The card's 300 units are shared out by insets: the level line takes 25 to 100 from the
    // bottom, this title 100 to 210, and the top 90 stay free for the mark, which reaches 85 into
    // the card.
    UiTheme::Stretch(Rect(title.Object()), 40, 100, 40, 90);
    Platform::Text& level = KeyText(build, "Level", cardRoot.Object(), "level_n", 58, UiTheme::Ink());
    UiTheme::Stretch(Rect(level.Object()), 40, 25, 40, 200);

    // The balance, shown while a payment counts it down.
    Platform::Image& score = Pill(engine, "Score", c, {0.5f, 0.435f}, {420, 120});
    Platform::Text& scoreIcon = CrystalIcon(engine, score.Object(), 64);
    Centre(Rect(scoreIcon.Object()), {0.0f, 0.5f}, {90, 90}, {80, 0});
    parts.crystalAnimator = &UiTheme::CollectedBounce(engine, scoreIcon.Object());
    Platform::Text& scoreText = UiTheme::Label(engine, "ScoreText", score.Object(), "0", 64);
    scoreText.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // Starts at 150, clear of the crystal, which spans 35 to 125.
    UiTheme::Stretch(Rect(scoreText.Object()), 150, 8, 30, 8);
    parts.score = &score.Object();
    parts.scoreText = &scoreText;

    // Continue the stage for crystals.
    Platform::Button& pay = UiTheme::PillButton(engine, "PayButton", c, "", UiTheme::Accent(), {780, 170});
    Centre(Rect(pay.Object()), {0.5f, 0.335f}, {780, 170});
    if (auto* label = pay.Object().FindChild("Label")) {
        Localized(*label->GetComponent<Platform::Text>(), build.services, "continue");
        // The 300 units kept free on the right hold the price card, which spans 25 to 275 from
        // that edge.
        UiTheme::Stretch(Rect(*label), 40, 8, 300, 8);
    }
    Platform::Image& price = UiTheme::Card(engine, "Price", pay.Object(), Color(1, 1, 1, 0.25f), 55);
    price.SetRaycastTarget(false);
    Centre(Rect(price.Object()), {1.0f, 0.5f}, {250, 110}, {-150, 0});
    Platform::Text& payText = UiTheme::Label(engine, "PayText", price.Object(), "120", 60);
    payText.SetAlignment(Platform::Text::HAlign::Right, Platform::Text::VAlign::Middle);
    // The 100 units on the right are for the crystal, which spans 15 to 95, so the right-aligned
    // price stops just before it.
    UiTheme::Stretch(Rect(payText.Object()), 16, 6, 100, 6);
    Platform::Text& payIcon = CrystalIcon(engine, price.Object(), 60);
    Centre(Rect(payIcon.Object()), {1.0f, 0.5f}, {80, 80}, {-55, 0});
    parts.payButton = &pay;
    parts.payText = &payText;
    // Stays off until it is activated, like the video and timer buttons below.
    pay.Object().SetActive(false);

    // Skip the level for a rewarded video, with the countdown beside it.
    Platform::Button& video =
        UiTheme::PillButton(engine, "VideoButton", c, "", UiTheme::Positive(), {600, 170});
    // Shifted right by 90 to make room for the countdown. The button runs from -210 to 390 and the
    // timer button from -415 to -245, a gap of 35.
    Centre(Rect(video.Object()), {0.5f, 0.21f}, {600, 170}, {90, 0});
    if (auto* label = video.Object().FindChild("Label")) {
        Localized(*label->GetComponent<Platform::Text>(), build.services, "skip_level");
        UiTheme::Stretch(Rect(*label), 130, 8, 30, 8);
        // Set only when the label exists; otherwise the part keeps its default.
        parts.videoText = label;
    }
    Platform::Text& play = UiTheme::Label(engine, "VideoImage", video.Object(), "\xE2\x96\xB6", 72);
    Centre(Rect(play.Object()), {0.0f, 0.5f}, {100, 100}, {80, 0});
    parts.videoImage = &play.Object();
    parts.videoButton = &video;
    video.Object().SetActive(false);
    // An invisible button 10 units larger than the timer disc on every side, so a tap just beside
    // the disc still counts.
    Platform::Button& timerButton =
        Platform::UiFactory::CreateButton(engine, "TimerButton", c, Color(0, 0, 0, 0));
    Centre(Rect(timerButton.Object()), {0.5f, 0.21f}, {170, 170}, {-330, 0});
    CircleTimer& timer = BuildCircleTimer(engine, timerButton.Object());
    Centre(Rect(timer.Object()), {0.5f, 0.5f}, {150, 150});
    parts.timerButton = &timerButton;
    parts.timer = &timer;
    timerButton.Object().SetActive(false);

    // Tap anywhere to play the level again: two versions, one telling that the level's key goes.
    auto tapLine = [&](const char* name, const char* key) -> Platform::CanvasGroup& {
        // Both versions are placed at the same spot, so one has to be hidden while the other
        // shows. The canvas group returned sits on the pill and fades it together with its text.
        Platform::Image& pill = Pill(engine, name, c, {0.5f, 0.1f}, {760, 130});
        Platform::Text& text = KeyText(build, "Text", pill.Object(), key, 56);
        UiTheme::Stretch(Rect(text.Object()), 30, 10, 30, 10);
        return pill.Object().AddComponent<Platform::CanvasGroup>();
    };
    parts.tapText = &tapLine("TapText", "tap_to_restart_key");
    parts.tapTextNoKey = &tapLine("TapTextNoKey", "tap_to_restart");
    // A child of the first tap line, so it has to be made after it and fades along with it. It
    // hangs over the pill's left end, from 90 units outside to 10 inside, and its own canvas group
    // lets it fade separately as well.
    Platform::Image& key =
        Circle(engine, "KeyImage", parts.tapText->Object(), UiTheme::Gold(), 100, {0.0f, 0.5f}, {-40, 0});
    UiTheme::Label(engine, "Key", key.Object(), "\xE2\x9A\xB7", 64, UiTheme::Ink());
    Rect(*key.Object().FindChild("Key")).Stretch();
    parts.keyImage = &key.Object().AddComponent<Platform::CanvasGroup>();

    // The lost stage's mark over the top bar's stage dots.
    Platform::Image& dot = Circle(engine, "LooseDot", screen, UiTheme::Negative(), 66);
    UiTheme::Label(engine, "Cross", dot.Object(), "\xE2\x9C\x95", 40);
    Rect(*dot.Object().FindChild("Cross")).Stretch();
    dot.Object().AddComponent<Platform::CanvasGroup>();
    // The position is asked for when the mark needs it, so the progress bar need not exist yet
    // while this screen is built.
    dot.Object().AddComponent<LooseDot>([&engine] { return ActiveStageDot(engine); });
    dot.Object().SetActive(false);
    parts.looseDot = &dot.Object();

    // Also looked up on each call. The result is null when there is no restart button object or
    // when it has no Button component, so the panel has to check it.
    parts.replayButton = [&engine]() -> Platform::Button* {
        RestartButton* restart = engine.FindObjectOfType<RestartButton>(true);
        return restart ? restart->Object().GetComponent<Platform::Button>() : nullptr;
    };
    // Another game's banner just above the card's left half: clear of the card, of its mark and of the
    // top bar's stage dots on phones and tablets alike (wide, as there is little height to spare above
    // the card); a tap on it is not a retry.
    using Banner = Elements::CrossPromoBannerLayout;
    constexpr float BANNER_SIDE = 140.0f;
    parts.crossPromo =
        Banner::Create(engine, cardRoot.Object(), build.services, LoosePanel::CROSS_PROMO_PLACEMENT,
                       {0.0f, 1.0f}, {-80.0f, 0.0f}, BANNER_SIDE, Banner::Shape::Wide);
    // Create may return no banner; the panel then gets a null part and the layout is left as it
    // is.
    if (parts.crossPromo)
        if (auto* banner = parts.crossPromo->Object().GetComponent<Platform::RectTransform>()) {
            // By its bottom edge, so that a banner shrunk on a short screen keeps to the card.
            banner->SetPivot({0.0f, 0.0f});
            // Measured from the card's top left corner. The card's left edge is at -420, so the
            // banner starts at -500, 40 units inside the edge of a 1080-wide screen.
            banner->SetAnchoredPosition({-80.0f, Banner::MARGIN});
        }
    panel.SetParts(std::move(parts));
}

} // namespace

// Creates the panels in the order in which they are to lie over each other, so moving a line
// changes what covers what.
void BuildEndScreens(ScreenBuild& build) {
    BuildInterstage(build);
    BuildVictory(build);
    BuildLoose(build);
    // AddPanel overwrites this pointer on each call. The rating panel's layout reads it in the
    // same statement, which works because the object before the dot is evaluated before the
    // arguments (C++17).
    Platform::SceneObject* content = nullptr;
    AddPanel<BonusPanel>(build, "BonusPanel", content);
    // Over the victory screen it follows.
    AddPanel<RatePanel>(build, "RatePanel", content).Layout(build.engine, *content);
}

} // namespace Screens
