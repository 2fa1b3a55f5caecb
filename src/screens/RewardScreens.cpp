/*
 * Builds the node trees of two panels, the reward chest and the keys indicator drawn over it.
 * BuildChest creates the chest's nodes and gathers pointers to them in a RewardPanel::Parts, which
 * the panel gets in one call at the end; MakeBox does the same for a single box with
 * RewardElement::Parts. BuildKeys leaves the layout to KeysPanel itself. Siblings made later are
 * drawn on top, so the order of creation matters throughout. The code here only sets up the
 * starting state, and the components it attaches get the parts to work with.
 */
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/KeysPanel.h"
#include "screens/ScreenBuild.h"
#include "screens/ScreenServices.h"
#include "screens/elements/BackgroundEffect.h"
#include "screens/elements/LocalizedText.h"
#include "screens/elements/SafeAreaFitter.h"
#include "screens/elements/UiBurst.h"
#include "screens/elements/UiTheme.h"
#include "screens/reward/BoxExplosion.h"
#include "screens/reward/BoxPart.h"
#include "screens/reward/KeyIcon.h"
#include "screens/reward/RewardElement.h"
#include "screens/reward/RewardPanel.h"

// The keys indicator and the reward chest. Sizes are canvas units of the 1080-wide reference, every
// block anchored to a share of the height, as the end screens are.

namespace Screens {

using Elements::UiTheme;
using Platform::Color;
using Platform::Vector2;
using Reward::RewardElement;
using Reward::RewardPanel;

namespace {

constexpr const char* KEY_GLYPH = "\xE2\x9A\xB7";
constexpr const char* CRYSTAL_GLYPH = "\xE2\x97\x86";

Platform::RectTransform& Rect(Platform::SceneObject& object) {
    return UiTheme::Rect(object);
}

// A decorative card: with its raycast off, a press on it is left to the button or backdrop around
// it.
Platform::Image& Plate(Platform::Engine& engine, const char* name, Platform::SceneObject& parent, Color color,
                       Vector2 anchor, Vector2 size, float corner) {
    Platform::Image& image = UiTheme::Card(engine, name, parent, color, corner);
    image.SetRaycastTarget(false);
    Rect(image.Object()).Place(anchor, size);
    return image;
}

// Adds a CanvasGroup so that the object and its children can be faded together through one alpha.
// It adds a new component on each call, so call it once per object.
Platform::CanvasGroup& Faded(Platform::SceneObject& object) {
    return object.AddComponent<Platform::CanvasGroup>();
}

// A box: its bottom and lid, the prize inside, the glow of an opened one, the lid's flying pieces.
RewardElement& MakeBox(Platform::Engine& engine, Platform::SceneObject& grid, int index) {
    constexpr float SIZE = 250.0f;
    // The button's own image is fully transparent and serves as the tap area; what the player sees
    // are the children added below. `index` counts from 0 and the names from 1.
    Platform::Button& button = Platform::UiFactory::CreateButton(
        engine, "RewardElement" + std::to_string(index + 1), grid, Color(0, 0, 0, 0));
    Platform::RectTransform& rect = Rect(button.Object());
    // Every box starts at the centre of its parent; no grid position is given here.
    rect.Place({0.5f, 0.5f}, {SIZE, SIZE});
    Platform::SceneObject& box = button.Object();
    RewardElement::Parts parts;
    parts.rect = &rect;
    parts.clickButton = &button;

    // Made first so that it lies behind the rest of the box. At 250 + 34 = 284 units it shows as a
    // rim of 17 on each side.
    Platform::Image& highlight = Plate(engine, "Highlight", box, Color(1.0f, 0.86f, 0.35f, 0.55f),
                                       {0.5f, 0.5f}, {SIZE + 34, SIZE + 34}, 70);
    parts.highlightImage = &Faded(highlight.Object());

    // Comes after the glow and before the crate, so the closed box covers the prize. The group on
    // this node fades either kind of prize with its white back.
    Platform::RectTransform& prize = Platform::UiFactory::CreateNode(engine, "Prize", box);
    prize.Stretch();
    parts.prize = &Faded(prize.Object());
    Platform::Image& prizeBack = Plate(engine, "Back", prize.Object(), Color(1, 1, 1, 0.92f), {0.5f, 0.5f},
                                       {SIZE - 20, SIZE - 20}, 56);
    (void)prizeBack;
    // Both kinds of prize, crystals with an amount and a ball picture, are built into each box.
    // Neither is switched off here, so the choice falls to the code that gets the parts.
    Platform::RectTransform& crystals = Platform::UiFactory::CreateNode(engine, "Crystals", prize.Object());
    crystals.Stretch();
    Platform::Text& icon =
        UiTheme::Label(engine, "CrystalIcon", crystals.Object(), CRYSTAL_GLYPH, 110, UiTheme::Crystal());
    Rect(icon.Object()).Place({0.5f, 0.62f}, {200, 130});
    Platform::Text& amount = UiTheme::Label(engine, "Amount", crystals.Object(), "0", 64, UiTheme::Ink());
    Rect(amount.Object()).Place({0.5f, 0.24f}, {220, 80});
    parts.crystals = &crystals.Object();
    parts.crystalsText = &amount;
    Platform::RectTransform& ballNode = Platform::UiFactory::CreateNode(engine, "Ball", prize.Object());
    ballNode.Place({0.5f, 0.5f}, {SIZE - 50, SIZE - 50});
    parts.ball = &ballNode.Object().AddComponent<Platform::RawImage>();
    parts.ball->SetRaycastTarget(false);

    // Bottom and lid: a wooden crate with a gold band, the lid a little wider.
    Platform::RectTransform& down = Platform::UiFactory::CreateNode(engine, "BoxDown", box);
    // Bottom and lid are separate groups, so each can fade or move without the other. The crate is
    // 250 - 24 = 226 wide and the lid 250, an overhang of 12 on each side.
    down.Stretch();
    Plate(engine, "Crate", down.Object(), Color::FromHex(0xB8743D), {0.5f, 0.42f}, {SIZE - 24, SIZE * 0.66f},
          30);
    Plate(engine, "Band", down.Object(), UiTheme::Gold(), {0.5f, 0.42f}, {44, SIZE * 0.66f}, 0);
    parts.boxDown = &Faded(down.Object());
    Platform::RectTransform& up = Platform::UiFactory::CreateNode(engine, "BoxUp", box);
    up.Stretch();
    Plate(engine, "Lid", up.Object(), Color::FromHex(0xD08A48), {0.5f, 0.8f}, {SIZE, SIZE * 0.3f}, 26);
    Plate(engine, "Band", up.Object(), UiTheme::Gold(), {0.5f, 0.8f}, {44, SIZE * 0.3f}, 0);
    // A child of the lid's node, so the lock fades and moves with the lid.
    Platform::Text& lock = UiTheme::Label(engine, "Lock", up.Object(), KEY_GLYPH, 64, UiTheme::Ink());
    Rect(lock.Object()).Place({0.5f, 0.42f}, {100, 100});
    parts.boxUp = &Faded(up.Object());

    // The lid's pieces: they rest on the lid, unseen, and fly out when the box bursts.
    std::vector<Reward::BoxPart*> pieces;
    // One offset per piece; the length of this array also sets how many pieces are made.
    const Vector2 flights[] = {{-190, 150}, {190, 160}, {-150, -120}, {170, -140}, {0, 220}};
    for (std::size_t i = 0; i < std::size(flights); ++i) {
        Platform::Image& piece = Plate(engine, "BoxPart", box, Color::FromHex(i % 2 ? 0xD08A48 : 0xB8743D),
                                       {0.5f, 0.5f}, {70, 46}, 12);
        // The pieces start in a row 40 units apart: -80, -40, 0, 40 and 80. The 2 is the middle
        // index of five, so it has to change with the number of flights or the row goes off
        // centre.
        Rect(piece.Object()).SetAnchoredPosition({(static_cast<float>(i) - 2.0f) * 40.0f, 60});
        pieces.push_back(&piece.Object().AddComponent<Reward::BoxPart>(piece, flights[i], 0.4f));
    }
    parts.explosion = &box.AddComponent<Reward::BoxExplosion>(std::move(pieces));
    parts.particles = &box.AddComponent<Elements::UiBurst>(UiTheme::Gold(), Color::White(), 200.0f);
    // Added last because the constructor takes the parts, which must be complete by then.
    return box.AddComponent<RewardElement>(parts);
}

void BuildKeys(ScreenBuild& build) {
    Platform::SceneObject* content = nullptr;
    // AddPanel sets `content` before it returns, which makes the dereference below valid.
    KeysPanel& panel = AddPanel<KeysPanel>(build, "KeysPanel", content);
    panel.Layout(build.engine, *content);
}

void BuildChest(ScreenBuild& build) {
    Platform::Engine& engine = build.engine;
    Platform::SceneObject* content = nullptr;
    RewardPanel& panel = AddPanel<RewardPanel>(build, "RewardPanel", content);
    // The panel's own node covers the whole screen, while `content` keeps to the safe area. The
    // backdrop and rays go on the first, and the texts, boxes and buttons on the second.
    Platform::SceneObject& screen = panel.Object();
    RewardPanel::Parts parts;

    // A deep backdrop over the whole screen (it takes every tap) with the turning rays.
    Platform::Image& back =
        Platform::UiFactory::CreateImage(engine, "Backdrop", screen, Color(0.09f, 0.06f, 0.2f, 0.96f));
    Rect(back.Object()).Stretch();
    parts.background = &Elements::BackgroundEffect::Create(engine, screen);
    Rect(parts.background->Object()).Place({0.5f, 0.55f}, {0, 0});
    // Has to follow Place, which takes a single anchor point of its own and would replace these
    // corner anchors.
    Rect(parts.background->Object()).SetAnchors({0, 0}, {1, 1});
    // The backdrop and rays were created after `content` and would otherwise cover it.
    content->SetAsLastSibling();
    Platform::SceneObject& c = *content;

    Platform::Text& title = UiTheme::KeyLabel(engine, "Title", c, build.services.localisation, "chest_title",
                                              84, UiTheme::Gold());
    Rect(title.Object()).Place({0.5f, 0.875f}, {1000, 100});

    // The balance, top left.
    Platform::Image& score = Plate(engine, "Score", c, UiTheme::Scrim(), {0.0f, 1.0f}, {330, 110}, 55);
    // Replaces the placement made by Plate, height included: 100 instead of 110. The offsets add
    // half the size, 165 and 50, to MARGIN, so the plate's edges rather than its middle keep that
    // margin from the corner.
    Rect(score.Object()).Place({0.0f, 1.0f}, {330, 100}, {UiTheme::MARGIN + 165, -UiTheme::MARGIN - 50});
    Platform::Text& scoreIcon =
        UiTheme::Label(engine, "CrystalIcon", score.Object(), CRYSTAL_GLYPH, 56, UiTheme::Crystal());
    Rect(scoreIcon.Object()).Place({0.0f, 0.5f}, {80, 80}, {55, 0});
    parts.crystalAnimator = &UiTheme::CollectedBounce(engine, scoreIcon.Object());
    Platform::Text& scoreText = UiTheme::Label(engine, "ScoreText", score.Object(), "0", 58);
    scoreText.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // The inset of 110 keeps the amount clear of the icon, which is 80 wide around 55 and so ends
    // at 95.
    UiTheme::Stretch(Rect(scoreText.Object()), 110, 6, 20, 6);
    parts.scoreText = &scoreText;

    // The super prize above the boxes.
    Platform::RectTransform& best = Platform::UiFactory::CreateNode(engine, "BestRoot", c);
    best.Place({0.5f, 0.765f}, {400, 210});
    Plate(engine, "Back", best.Object(), Color(1, 1, 1, 0.12f), {0.5f, 0.5f}, {400, 210}, 52);
    Platform::Text& superText = UiTheme::KeyLabel(
        engine, "SuperPrize", best.Object(), build.services.localisation, "super_prize", 44, Color::White());
    Rect(superText.Object()).Place({0.5f, 0.87f}, {400, 56});
    Platform::RectTransform& bestBall = Platform::UiFactory::CreateNode(engine, "BestPicture", best.Object());
    bestBall.Place({0.5f, 0.36f}, {200, 200});
    parts.bestPicture = &bestBall.Object().AddComponent<Platform::RawImage>();
    parts.bestPicture->SetRaycastTarget(false);
    // Made after the picture it overlaps, so it is drawn across it. It is left active here, and
    // the panel gets its object to switch.
    Platform::Text& won =
        UiTheme::KeyLabel(engine, "RewardGetted", best.Object(), build.services.localisation, "prize_won", 56,
                          UiTheme::Positive());
    Rect(won.Object()).Place({0.5f, 0.4f}, {400, 90});
    parts.bestRoot = &best.Object();
    parts.rewardGetted = &won.Object();

    // The nine boxes.
    Platform::RectTransform& window = Platform::UiFactory::CreateNode(engine, "Window", c);
    window.Place({0.5f, 0.45f}, {940, 940});
    parts.window = &window.Object();
    // The index in `elements` matches the order of creation, so element 0 is the node named
    // RewardElement1.
    for (int i = 0; i < RewardPanel::BOXES; ++i)
        parts.elements[static_cast<std::size_t>(i)] = &MakeBox(engine, window.Object(), i);

    // The keys to open with.
    Platform::Image& keys = Plate(engine, "KeysLayout", c, UiTheme::Scrim(), {0.5f, 0.115f}, {450, 140}, 70);
    parts.keysLayout = &keys.Object();
    parts.keysGroup = &Faded(keys.Object());
    for (int i = 0; i < RewardPanel::KEY_ICONS; ++i) {
        Platform::RectTransform& slot = Platform::UiFactory::CreateNode(engine, "KeyIcon", keys.Object());
        // Each slot is anchored at the middle of its equal share of the plate. Slots are 120 wide
        // on a plate of 450, so three fit with 90 to spare, while four would need 480.
        slot.Place({(static_cast<float>(i) + 0.5f) / RewardPanel::KEY_ICONS, 0.5f}, {120, 120});
        // The lit and the dim key lie on the same spot at the same size. Both start active, and
        // KeyIcon receives the two objects.
        Platform::Image& on =
            Plate(engine, "Active", slot.Object(), UiTheme::Gold(), {0.5f, 0.5f}, {116, 116}, 58);
        Rect(UiTheme::Label(engine, "Key", on.Object(), KEY_GLYPH, 78, UiTheme::Ink()).Object()).Stretch();
        Platform::Image& off =
            Plate(engine, "Inactive", slot.Object(), Color(1, 1, 1, 0.12f), {0.5f, 0.5f}, {116, 116}, 58);
        Rect(UiTheme::Label(engine, "Key", off.Object(), KEY_GLYPH, 78, Color(1, 1, 1, 0.35f)).Object())
            .Stretch();
        parts.keyIcons[static_cast<std::size_t>(i)] =
            &slot.Object().AddComponent<Reward::KeyIcon>(on.Object(), off.Object());
    }
    Platform::Text& tap =
        UiTheme::KeyLabel(engine, "TapText", c, build.services.localisation, "chest_tap", 52);
    Rect(tap.Object()).Place({0.5f, 0.185f}, {1000, 80});
    parts.tapText = &tap.Object();

    // Three more keys for an advertisement.
    Platform::Button& video =
        UiTheme::PillButton(engine, "VideoButton", c, "", UiTheme::Positive(), {640, 140});
    Rect(video.Object()).Place({0.5f, 0.12f}, {640, 140});
    // The button's own label is switched off in favour of one bound to a key. Its inset of 150
    // leaves room for the icon below, which is 100 wide around 85 and so ends at 135.
    if (auto* label = video.Object().FindChild("Label")) {
        label->SetActive(false);
        Platform::Text& text = UiTheme::KeyLabel(engine, "Key", video.Object(), build.services.localisation,
                                                 "chest_more_keys", 58);
        UiTheme::Stretch(Rect(text.Object()), 150, 8, 40, 8);
    }
    Platform::Text& play = UiTheme::Label(engine, "VideoImage", video.Object(), "\xE2\x96\xB6", 72);
    Rect(play.Object()).Place({0.0f, 0.5f}, {100, 100}, {85, 0});
    // The icon has a group of its own, so it can fade apart from the button and its text.
    parts.videoImage = &Faded(play.Object());
    parts.videoButton = &video;
    // Starts hidden, since it lies over the keys plate: their anchors are 0.12 and 0.115 of the
    // height.
    video.Object().SetActive(false);

    // Close the chest: "skip" while boxes could still be opened, "continue" after.
    Platform::Button& skip =
        UiTheme::PillButton(engine, "SkipButton", c, "", Color(1, 1, 1, 0.18f), {440, 104});
    Rect(skip.Object()).Place({0.5f, 0.038f}, {440, 104});
    if (auto* label = skip.Object().FindChild("Label")) label->SetActive(false);
    // The two captions fill the same button, each in its own group, so one can fade out as the
    // other fades in. Both are left as created here, so the panel has to set which one is seen.
    Platform::Text& skipText =
        UiTheme::KeyLabel(engine, "SkipText", skip.Object(), build.services.localisation, "skip", 54);
    Rect(skipText.Object()).Stretch();
    parts.skipText = &Faded(skipText.Object());
    Platform::Text& cont = UiTheme::KeyLabel(engine, "SkipTextContinue", skip.Object(),
                                             build.services.localisation, "continue", 54);
    Rect(cont.Object()).Stretch();
    parts.skipTextContinue = &Faded(cont.Object());
    parts.skipButton = &skip;
    skip.Object().SetActive(false);

    // Handed over only now, when all the pointers gathered above are filled in.
    panel.SetParts(parts);
}

} // namespace

void BuildRewardScreens(ScreenBuild& build) {
    BuildChest(build);
    // Over the chest, the start, victory and loss screens.
    BuildKeys(build);
}

} // namespace Screens
