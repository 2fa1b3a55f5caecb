/*
 * Drives small interface and scene components inside a running game and checks what they show
 * after a given number of frames. The tests share one pattern: build or fetch a component on the
 * loaded interface, trigger it, let frames pass, then read colours, alphas, positions or
 * callbacks. Time moves only when the rig runs frames, so each wait is chosen to land before,
 * within or after a fade or delay. Each test has its own rig, so no state passes between them.
 */
#include "LevelRig.h"
#include "levels/Splat.h"
#include "levels/SplatSpawner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/IAdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/AdOverlay.h"
#include "screens/BannerPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/ButtonFade.h"
#include "screens/controls/ButtonHider.h"
#include "screens/controls/ButtonToggleImageSwap.h"
#include "screens/elements/BackQuadPositionHelper.h"
#include "screens/elements/CanvasGroupFade.h"
#include "screens/elements/FixedPosition.h"
#include "screens/elements/FixedRotation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::LevelRig;

constexpr int FPS = 60;

class ComponentsRig : public LevelRig {
public:
    // The interface must be loaded before Ui() is dereferenced. A constructor cannot use the fatal
    // ASSERT macros, which return from the function, so a failed load is recorded and the test
    // runs on.
    ComponentsRig() {
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
    }
    Screens::UiScene& Ui() { return *Session().Composition().Ui(); }
    Platform::SceneObject& Screen() { return Ui().Root(); }
    // The half added before the cast rounds to the nearest frame, so a product just under a whole
    // number loses no frame: 0.15 s gives 9 frames, 0.6 s gives 36.
    void Seconds(float s) { Frames(static_cast<int>(s * FPS + 0.5f)); }
    // A stage of one domino at the far end of the table: the ball rolls the table's length first.
    void LoadLongRoll() {
        Levels::Level level;
        level.stageFiles = {"long-roll.json"};
        level.stages = {
            R"({"cells":[{"coords":{"x":-8.0,"y":0.0,"z":0.0},"color":{"r":1,"g":0.5,"b":0.4,"a":1},)"
            R"("angle":0.0}],"tryCount":3,"tablePrefab":"TableMain"})"};
        // The level has to be set first, since the special load is what brings it onto the table.
        Levels().SetTestLevel(level);
        Levels().LoadSpecialLevel();
    }
};

// Counts the marks by their active flag, independently of the spawner's own Placed() count, so the
// tests can hold one against the other.
int ActiveMarks(const Levels::SplatSpawner& spawner) {
    int n = 0;
    for (const Levels::Splat* splat : spawner.Splats())
        n += splat->Object().ActiveSelf() ? 1 : 0;
    return n;
}

TEST(PanelComponentsTest, TheSplatSpawnerPlacesNoMoreMarksThanItHasAndGetsThemBackForTheNextTry) {
    ComponentsRig rig;
    rig.WithoutScreenFlow();
    // The game's own spawner beside a small one on the same table.
    Levels::SplatSpawner& game = rig.Scene().Splats();
    Levels::SplatSpawner& small =
        Levels::SplatSpawner::Create(rig.Engine(), rig.Scene().Camera()->Object().GetScene(), 3);
    // Both spawners are ready before the stage loads and the ball is thrown, so a single roll
    // feeds both and their counts can be compared.
    small.Init(rig.Levels());
    ASSERT_EQ(small.PoolSize(), 3);
    EXPECT_EQ(ActiveMarks(small), 0);
    EXPECT_EQ(ActiveMarks(game), 0);

    rig.LoadLongRoll();
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    // Despite its name this is the height of the ball's position, taken before the roll; marks on
    // the table must lie below it.
    const float tableTop = rig.Ball()->GetTransform().Position().y;
    rig.Seconds(3.0f);
    EXPECT_GT(game.Placed(), small.PoolSize())
        << "the ball rolls far enough for more marks than the small pool";
    EXPECT_LE(game.Placed(), game.PoolSize());
    // The larger pool proves that the roll asked for more than three marks, so exactly three here
    // means the small one stopped at its limit.
    EXPECT_EQ(small.Placed(), 3);
    EXPECT_EQ(ActiveMarks(small), 3);
    for (const Levels::Splat* splat : game.Splats()) {
        if (!splat->Object().ActiveSelf()) continue;
        // On the table under the ball's path, lying flat and fully painted.
        EXPECT_LT(splat->GetTransform().Position().y, tableTop);
        // The local -z side turned into world space has y = 1 only when it points straight up,
        // which is what lying flat means here.
        EXPECT_NEAR((splat->GetTransform().Rotation() * Platform::Vector3{0, 0, -1}).y, 1.0f, 1e-3f);
        EXPECT_NEAR(splat->CurrentColor().a, 1.0f, 1e-3f);
    }

    // The stage played again starts with every mark back in the pool.
    rig.Levels().ResetStage();
    EXPECT_EQ(small.Placed(), 0);
    EXPECT_EQ(ActiveMarks(small), 0);
    EXPECT_EQ(ActiveMarks(game), 0);
    // And another level as well, whose grids replace the marked ones.
    rig.WaitForBallReachable();
    rig.ThrowAtFirstDomino();
    rig.Seconds(1.0f);
    // Without marks on the table at this point, the zero counts after the level change would prove
    // nothing.
    ASSERT_GT(game.Placed(), 0);
    rig.Levels().GoToLevel(1);
    rig.Frames(2);
    EXPECT_EQ(game.Placed(), 0);
    EXPECT_EQ(ActiveMarks(game), 0);
}

TEST(PanelComponentsTest, AnImageSwapToggleClickedTwiceIsBackWithItsOwnImageShown) {
    ComponentsRig rig;
    Platform::Engine& e = rig.Engine();
    Platform::Button& button = Platform::UiFactory::CreateButton(e, "Swap", rig.Screen());
    Platform::Image& on = Platform::UiFactory::CreateImage(e, "On", button.Object());
    Platform::Image& off = Platform::UiFactory::CreateImage(e, "Off", button.Object());
    Platform::Text& text = Platform::UiFactory::CreateText(e, "Label", button.Object(), "MUSIC");
    on.SetColor({0.2f, 0.8f, 0.3f, 1.0f});
    off.SetColor({0.5f, 0.5f, 0.5f, 0.9f});
    const Platform::Color green{0.2f, 0.9f, 0.2f, 1.0f}, grey{0.6f, 0.6f, 0.6f, 1.0f};
    auto& toggle = button.Object().AddComponent<Screens::Controls::ButtonToggleImageSwap>(
        Screens::Controls::ButtonToggleImageSwap::Look{&on, &off, &text, green, grey});
    // Before any click the toggle is off: the off image is shown and the label has the second
    // colour of the Look.
    rig.Frames(1);
    EXPECT_FALSE(on.Enabled());
    EXPECT_TRUE(off.Enabled());
    EXPECT_EQ(text.GetColor(), grey);
    // Collects each value the toggle reports, so both the order and the number of notifications
    // can be checked at the end.
    std::vector<bool> told;
    toggle.OnToggled.Subscribe([&](bool v) { told.push_back(v); });

    button.Click();
    rig.Seconds(0.6f);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(on.Enabled());
    EXPECT_FALSE(off.Enabled());
    EXPECT_EQ(on.GetColor(), (Platform::Color{0.2f, 0.8f, 0.3f, 1.0f})) << "faded in to its authored colour";
    EXPECT_EQ(text.GetColor(), green);
    EXPECT_EQ(button.TargetGraphic(), &on);

    // The second click comes in the middle of the fades: they give way to the new ones.
    button.Click();
    // 0.2 s is shorter than the 0.6 s given to the other fades, so the third click interrupts the
    // second one's. The four clicks report true, false, true, false.
    rig.Seconds(0.2f);
    button.Click();
    rig.Seconds(0.6f);
    button.Click();
    rig.Seconds(0.6f);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(on.Enabled());
    EXPECT_TRUE(off.Enabled());
    // The authored alpha is 0.9, so a fade that simply ended at 1, or stayed where it was
    // interrupted, would fail here.
    EXPECT_EQ(off.GetColor(), (Platform::Color{0.5f, 0.5f, 0.5f, 0.9f}));
    EXPECT_EQ(text.GetColor(), grey);
    EXPECT_EQ(button.TargetGraphic(), &off);

    // SetState shows the images without telling.
    toggle.SetState(true);
    rig.Seconds(0.6f);
    EXPECT_TRUE(on.Enabled());
    // Still the four entries from the four clicks: the call changed the images and added no fifth.
    EXPECT_EQ(told.size(), 4u);
}

TEST(PanelComponentsTest, TheHiddenButtonReactsOnlyAfterItsDelayCountedFromItsLastEnabling) {
    ComponentsRig rig;
    Platform::Engine& e = rig.Engine();
    Platform::Button& button = Platform::UiFactory::CreateButton(e, "Later", rig.Screen());
    Platform::Text& text = Platform::UiFactory::CreateText(e, "Label", button.Object(), "NO, THANKS");
    // The button is inactive while the hider is added and given its delay, so the wait begins with
    // the SetActive(true) below.
    button.Object().SetActive(false);
    auto& hider = button.Object().AddComponent<Screens::Controls::ButtonHider>(button, &text);
    hider.SetShowDelay(1.0f);
    int clicks = 0;
    button.AddListener([&] { ++clicks; });

    button.Object().SetActive(true);
    EXPECT_FALSE(button.Interactable());
    EXPECT_FLOAT_EQ(text.GetColor().a, 0.0f);
    rig.Seconds(0.6f);
    // Taken away (the offer is gone) and offered again: the wait starts over.
    button.Object().SetActive(false);
    rig.Seconds(0.3f);
    button.Object().SetActive(true);
    EXPECT_FLOAT_EQ(text.GetColor().a, 0.0f);
    // 1.8 s have now passed since the first enabling but only 0.9 s since the second. With a delay
    // of 1 s the button would react already if the wait had not started over.
    rig.Seconds(0.9f);
    button.Click();
    EXPECT_EQ(clicks, 0) << "the first enabling's wait does not count";
    EXPECT_FALSE(button.Interactable());
    // This makes 1.2 s since the last enabling: the button takes clicks from the end of the delay,
    // while its label is still fading in.
    rig.Seconds(0.3f);
    EXPECT_TRUE(button.Interactable());
    EXPECT_GT(text.GetColor().a, 0.0f);
    EXPECT_LT(text.GetColor().a, 1.0f);
    button.Click();
    EXPECT_EQ(clicks, 1);
    rig.Seconds(1.0f);
    EXPECT_FLOAT_EQ(text.GetColor().a, 1.0f);
}

TEST(PanelComponentsTest, FadesEndWhereTheyShouldAndTheTapButtonReactsWhenOffered) {
    ComponentsRig rig;
    Platform::Engine& e = rig.Engine();
    Platform::SceneObject& node = Platform::UiFactory::CreateNode(e, "Group", rig.Screen()).Object();
    auto& group = node.AddComponent<Platform::CanvasGroup>();
    Screens::Elements::CanvasGroupFade fade(e, group);
    // A visible starting alpha makes the drop to 0 in Show() observable.
    group.SetAlpha(0.7f);
    fade.Show();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f) << "a show starts from transparent";
    rig.Seconds(0.15f);
    EXPECT_GT(group.Alpha(), 0.2f);
    // A hide halfway goes down from where it stands.
    const float halfway = group.Alpha();
    fade.Hide();
    // One frame is enough to see the direction: the alpha must have fallen, yet not jumped to 0.
    rig.Frames(1);
    EXPECT_LT(group.Alpha(), halfway);
    EXPECT_GT(group.Alpha(), 0.0f);
    rig.Seconds(0.35f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(fade.Fading());

    Platform::Button& button = Platform::UiFactory::CreateButton(e, "Tap", rig.Screen());
    Platform::SceneObject& label = Platform::UiFactory::CreateNode(e, "TapText", button.Object()).Object();
    auto& tapText = label.AddComponent<Platform::CanvasGroup>();
    auto& tap = button.Object().AddComponent<Screens::Controls::ButtonFade>(button, &tapText);
    tap.Hide();
    EXPECT_FALSE(button.Interactable());
    int shown = 0;
    tap.ShowTapButton([&] { ++shown; });
    EXPECT_TRUE(button.Interactable()) << "the button reacts at once, the text comes in";
    rig.Seconds(0.5f);
    // Taken away before the text is in: nothing is told, nothing is left half shown.
    tap.Hide();
    // The first show would have ended within this wait, as the 1.1 s given to the second one is
    // enough for a whole fade. A callback that survived Hide() would therefore be counted by now.
    rig.Seconds(1.0f);
    EXPECT_EQ(shown, 0);
    EXPECT_FLOAT_EQ(tapText.Alpha(), 0.0f);
    tap.ShowTapButton([&] { ++shown; });
    rig.Seconds(1.1f);
    // One call, not two: the callback of the interrupted show is not delivered with the later one.
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(tapText.Alpha(), 1.0f);
}

TEST(PanelComponentsTest, TheBannerBackdropComesWithTheBannerAndGoesWithIt) {
    ComponentsRig rig;
    rig.Seconds(1.2f);
    Screens::BannerPanel& backdrop = rig.Ui().Banner();
    EXPECT_FALSE(backdrop.Object().ActiveSelf());
    Screens::AdOverlay& overlay = rig.Ui().Ads();
    Platform::AdCreative creative;
    creative.id = "skyhop";
    creative.title = "Sky Hop";
    // The creative is passed by pointer and lives in this test's scope, past the call that takes
    // the banner away.
    overlay.ShowBannerAd(&creative);
    rig.Frames(1);
    EXPECT_TRUE(backdrop.Object().ActiveSelf());
    EXPECT_TRUE(backdrop.Shown());
    rig.Seconds(1.1f);
    EXPECT_FLOAT_EQ(backdrop.Group().Alpha(), 1.0f);
    EXPECT_FALSE(backdrop.Group().BlocksRaycasts()) << "play under the banner's edge is not stopped";
    const Platform::SceneObject* strip = backdrop.Object().FindChild("Backdrop");
    ASSERT_NE(strip, nullptr);
    // The strip is higher than the banner by RIM, so it follows the banner's actual height rather
    // than a fixed size.
    EXPECT_NEAR(strip->GetComponent<Platform::RectTransform>()->Height(),
                overlay.BannerHeight() + Screens::BannerPanel::RIM, 0.01f);

    // A null creative takes the banner away; the backdrop then needs time to fade before its alpha
    // is 0.
    overlay.ShowBannerAd(nullptr);
    rig.Seconds(1.1f);
    EXPECT_FALSE(backdrop.Shown());
    EXPECT_FLOAT_EQ(backdrop.Group().Alpha(), 0.0f);
}

TEST(PanelComponentsTest, FixedPiecesStayWhereTheyWereWhateverTheirParentDoes) {
    ComponentsRig rig;
    Platform::Engine& e = rig.Engine();
    Platform::SceneObject& parent = e.CreateObject("Spinner");
    Platform::SceneObject& placed = e.CreateObject("Placed", &parent);
    Platform::SceneObject& upright = e.CreateObject("Upright", &parent);
    placed.GetTransform().SetLocalPosition({1, 0, 0});
    // Added after the local position is set, so the place it holds is (1, 0, 0) in world space.
    placed.AddComponent<Screens::Elements::FixedPosition>();
    upright.AddComponent<Screens::Elements::FixedRotation>();
    const Platform::Quaternion turned = upright.GetTransform().Rotation();
    for (int i = 0; i < 30; ++i) {
        // Over the 30 steps the parent moves to x = 2.9 and turns 210 degrees. Each step is
        // followed by a frame, in which the pieces undo what they inherited from it.
        parent.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        parent.GetTransform().Rotate(Platform::Vector3::Up(), 7.0f);
        rig.Frames(1);
        EXPECT_EQ(placed.GetTransform().Position(), (Platform::Vector3{1, 0, 0}));
        EXPECT_NEAR(Platform::Quaternion::Angle(upright.GetTransform().Rotation(), turned), 0.0f, 0.01f);
    }
    // Enabled again elsewhere, it keeps the new place.
    placed.SetActive(false);
    // Moved while inactive, so nothing pulls it back; enabling then takes (0, 2, 0) as the place
    // to hold.
    placed.GetTransform().SetPosition({0, 2, 0});
    placed.SetActive(true);
    rig.Frames(3);
    EXPECT_EQ(placed.GetTransform().Position(), (Platform::Vector3{0, 2, 0}));
}

TEST(PanelComponentsTest, TheBackQuadStandsBehindItsPictureFacingTheCameraWithItsFront) {
    ComponentsRig rig;
    Platform::Engine& e = rig.Engine();
    Platform::RectTransform& picture = Platform::UiFactory::CreateNode(e, "Picture", rig.Screen());
    // Placed away from the middle of the screen, so a quad left on the camera's axis would not
    // match.
    picture.Place({0.25f, 0.75f}, {200, 200});
    Platform::SceneObject& quad = e.CreateObject("BackQuad");
    quad.AddComponent<Screens::Elements::BackQuadPositionHelper>(picture);
    rig.Frames(2);
    Platform::Camera& camera = *Platform::Camera::Main(e);
    const Platform::UiRect rect = picture.ScreenRect();
    const Platform::Vector3 seen = camera.WorldToScreenPoint(quad.GetTransform().Position());
    EXPECT_NEAR(seen.x, rect.x + rect.width * 0.5f, 1.0f);
    // The interface rectangle counts y from the top and the camera from the bottom, hence the
    // flip: on a screen 1000 high, a centre at 250 is expected at 750.
    EXPECT_NEAR(seen.y, static_cast<float>(camera.PixelHeight()) - (rect.y + rect.height * 0.5f), 1.0f);
    EXPECT_NEAR(seen.z, Screens::Elements::BackQuadPositionHelper::DEPTH, 0.01f);
    // Its drawn side (-z) looks back at the camera.
    const Platform::Vector3 toCamera =
        (camera.GetTransform().Position() - quad.GetTransform().Position()).Normalized();
    // A dot product above 0.99 allows about 8 degrees between the quad's drawn side and the line
    // to the camera.
    EXPECT_GT(Platform::Vector3::Dot(quad.GetTransform().Rotation() * Platform::Vector3{0, 0, -1}, toCamera),
              0.99f);
}

} // namespace
