#include "FlowEvents.h"
#include "LevelRig.h"
#include "economy/SettingsService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/BottomPanel.h"
#include "screens/LoosePanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/controls/RestartButton.h"
#include "screens/controls/SettingsSwitches.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

namespace {

using TestSupport::LevelRig;

constexpr int FADE_FRAMES = 40; // a panel fade (0.5 s) and a little more

std::function<void(const std::filesystem::path&)> StoredLevelsPassed(int n) {
    return [n](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", n);
        store.Flush();
    };
}

// The catalogue game with its screens, the ball within reach; every flow event is noted with the
// scene time it came at.
class MenuRig : public LevelRig {
public:
    explicit MenuRig(int levelsPassed = 0) : LevelRig(StoredLevelsPassed(levelsPassed)) {
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        TestSupport::NoteFlowEvents(Flow(), [this](std::string e) {
            events.push_back(e + " at " + std::to_string(Engine().GetTime().SceneTime()));
        });
        // Past the splash: the first level's ball within reach, or the start screen taking taps.
        if (levelsPassed == 0) WaitForBallReachable();
        for (int i = 0; levelsPassed > 0 && i < 900 && !OnInterface({270.0f, 520.0f}); ++i)
            Frames(1);
        Frames(FADE_FRAMES);
    }
    bool OnInterface(Platform::Vector2 at) {
        for (const Platform::SceneObject* o = Session().InterfaceAt(at); o; o = o->Parent())
            if (o == &Ui().Root()) return true;
        return false;
    }
    Screens::UiScene& Ui() { return *Session().Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    Screens::MainPanel& Menu() { return Panels().GetPanel<Screens::MainPanel>(); }
    Screens::TopPanel& Top() { return Panels().GetPanel<Screens::TopPanel>(); }
    double SceneTime() { return Engine().GetTime().SceneTime(); }

    Platform::Vector2 CentreOf(const Platform::SceneObject& object) {
        Session().InterfaceAt({}); // lays the interface out for the headless screen first
        return object.GetComponent<Platform::RectTransform>()->ScreenRect().Center();
    }
    void Tap(const Platform::SceneObject& object, int frames = 4) {
        Session().Script().Tap(CentreOf(object));
        Frames(frames);
    }
    // Whether the interface element under the centre of `object` belongs to `owner`.
    bool TopmostThere(const Platform::SceneObject& object, const Platform::SceneObject& owner) {
        for (const Platform::SceneObject* o = Session().InterfaceAt(CentreOf(object)); o; o = o->Parent())
            if (o == &owner) return true;
        return false;
    }
    // Every piece that physics moves, bit for bit: each domino's pose, the ball's, the camera's.
    std::vector<float> World() {
        std::vector<float> out;
        auto add = [&out](const Platform::Transform& t) {
            const Platform::Vector3 p = t.Position();
            const Platform::Quaternion q = t.Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        };
        for (const Playfield::Cell* cell : Levels().CurrentGrid()->Cells())
            add(cell->GetTransform());
        if (Ball()) add(Ball()->GetTransform());
        add(Scene().Camera()->GetTransform());
        return out;
    }
    std::vector<std::type_index> Opened() { return Panels().OpenedPanels(); }
    // Frames until the scene clock reads `time`.
    void RunTo(double time) {
        for (int i = 0; i < 6000 && SceneTime() < time; ++i)
            Frames(1);
    }

    std::vector<std::string> events;
};

TEST(MenuTest, OpenedMidFallTheGameStandsStillAndGoesOnWhereItWas) {
    // Two runs of the same game: one plays on, the other opens the menu while the dominoes fall.
    MenuRig plain, paused;
    for (MenuRig* rig : {&plain, &paused}) {
        ASSERT_TRUE(rig->Panels().IsOpen<Screens::TopPanel>());
        rig->ThrowAtFirstDomino();
        rig->Frames(20);
    }
    ASSERT_EQ(plain.World(), paused.World());

    paused.Tap(paused.Top().MenuButton().Object(), 2);
    ASSERT_TRUE(paused.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_TRUE(paused.Menu().Pausing());
    const double at = paused.SceneTime();
    const std::vector<float> world = paused.World();
    const std::vector<std::string> events = paused.events;
    const auto opened = paused.Opened();

    // The other run, at the same moment of play: the same world, and one still on the move.
    plain.RunTo(at);
    ASSERT_EQ(plain.SceneTime(), at);
    EXPECT_EQ(plain.World(), world) << "opening the menu changes nothing on the table";
    plain.Frames(1);
    EXPECT_NE(plain.World(), world) << "the menu opened while the chain was falling";

    // Three seconds under the menu: its own fade runs, nothing else moves, the flow says nothing.
    paused.Frames(180);
    EXPECT_FLOAT_EQ(paused.Menu().Group().Alpha(), 1.0f);
    EXPECT_EQ(paused.SceneTime(), at);
    EXPECT_EQ(paused.World(), world);
    EXPECT_EQ(paused.events, events);
    EXPECT_EQ(paused.Opened(), opened);

    // Only the menu takes the pointer: its RESUME is on top, and a tap on the top bar's restart,
    // under the menu's backdrop, restarts nothing.
    EXPECT_TRUE(paused.TopmostThere(paused.Menu().CloseButton().Object(), paused.Menu().Object()));
    EXPECT_TRUE(paused.TopmostThere(paused.Top().Restart().Object(), paused.Menu().Object()));
    paused.Tap(paused.Top().Restart().Object(), 10);
    EXPECT_EQ(paused.World(), world);
    EXPECT_EQ(paused.Levels().BallsFired(), 1);
    EXPECT_EQ(paused.Opened(), opened);

    // RESUME closes the menu alone and play goes on from where it stood, to the same end.
    paused.Tap(paused.Menu().CloseButton().Object(), 2);
    EXPECT_FALSE(paused.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_FALSE(paused.Menu().Pausing());
    std::vector<std::type_index> withoutMenu = opened;
    std::erase(withoutMenu, std::type_index(typeid(Screens::MainPanel)));
    EXPECT_EQ(paused.Opened(), withoutMenu);
    const double end = paused.SceneTime() + 12.0;
    paused.RunTo(end);
    plain.RunTo(end);
    EXPECT_EQ(paused.SceneTime(), plain.SceneTime());
    EXPECT_EQ(paused.World(), plain.World());
    EXPECT_EQ(paused.events, plain.events);
    EXPECT_GT(paused.events.size(), events.size()) << "the throw came to its verdict after the menu";
    EXPECT_EQ(paused.Opened(), plain.Opened());
}

TEST(MenuTest, BackKeyOpensAndClosesTheMenuAndFoldsTheStartScreensSettings) {
    MenuRig rig(2);
    ASSERT_TRUE(rig.Panels().IsOpen<Screens::StartPanel>());
    Screens::StartPanel& start = rig.Panels().GetPanel<Screens::StartPanel>();
    Screens::MainPanel& menu = rig.Menu();

    // Over the start screen the menu offers the settings and RESUME, no giving up of a stage not begun.
    rig.Session().Back();
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_EQ(rig.Engine().TimeScale(), 0.0f);
    EXPECT_FALSE(menu.ResetButton().Object().ActiveSelf());
    EXPECT_TRUE(menu.Switches().Sound().Object().ActiveInHierarchy());
    rig.Frames(FADE_FRAMES);
    EXPECT_TRUE(rig.TopmostThere(menu.CloseButton().Object(), menu.Object()));
    // A tap on the backdrop, where the start screen would take it, starts nothing.
    rig.Session().Script().Tap({270.0f, 900.0f});
    rig.Frames(4);
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::TopPanel>());
    rig.Session().Back();
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_EQ(rig.Engine().TimeScale(), 1.0f);
    rig.Frames(FADE_FRAMES);
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::StartPanel>()) << "the start screen took none of it";

    // With the settings drop-down out the key folds it first.
    rig.Tap(start.SettingsSwitch().Object(), 20);
    ASSERT_TRUE(start.SettingsSwitch().IsOn());
    rig.Session().Back();
    EXPECT_FALSE(start.SettingsSwitch().IsOn());
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::MainPanel>());
    rig.Frames(20);
    EXPECT_FALSE(start.SettingsMenu().Object().ActiveSelf());

    // In play the menu can give the stage up; a key pressed while a finger is down does nothing.
    rig.Tap(rig.Panels().GetPanel<Screens::StartPanel>().TapText().Object(), FADE_FRAMES);
    ASSERT_TRUE(rig.Panels().IsOpen<Screens::TopPanel>());
    rig.Session().Script().Press({270.0f, 520.0f});
    rig.Frames(1);
    rig.Session().Back();
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::MainPanel>());
    rig.Session().Script().Release();
    rig.Frames(2);
    rig.Session().Back();
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_TRUE(menu.ResetButton().Object().ActiveSelf());
    rig.Frames(FADE_FRAMES);
    rig.Tap(menu.ResetButton().Object(), FADE_FRAMES);
    EXPECT_TRUE(rig.Panels().IsOpen<Screens::LoosePanel>());
    EXPECT_FALSE(rig.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_EQ(rig.Engine().TimeScale(), 1.0f) << "giving up ends the pause";
}

TEST(MenuTest, TheMenusSwitchesDriveTheSettingsAtAnyLevel) {
    MenuRig rig(0); // the first level: no start screen, so the menu is the way to the settings
    Economy::SettingsService& settings = *rig.Ui().Services().settings;
    Screens::MainPanel& menu = rig.Menu();
    rig.Tap(rig.Top().MenuButton().Object(), FADE_FRAMES);
    ASSERT_TRUE(rig.Panels().IsOpen<Screens::MainPanel>());

    struct Case {
        const char* key;
        Platform::Toggle& toggle;
        std::function<bool()> state;
    };
    const std::vector<Case> cases = {
        {"sound", menu.Switches().Sound(), [&] { return settings.IsSoundOn(); }},
        {"music", menu.Switches().Music(), [&] { return settings.IsMusicOn(); }},
        {"vibration", menu.Switches().Vibration(), [&] { return settings.IsVibrationOn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = c.state();
        EXPECT_EQ(c.toggle.IsOn(), before);
        rig.Tap(c.toggle.Object());
        EXPECT_EQ(c.state(), !before);
        EXPECT_EQ(rig.Store().GetString(c.key, ""), before ? "False" : "True");
        EXPECT_TRUE(rig.Panels().IsOpen<Screens::MainPanel>()) << "a switch keeps the menu open";
    }

    // Changed elsewhere, the switches show it; a closing menu's switches no longer change anything.
    settings.MusicOn(true);
    rig.Frames(1);
    EXPECT_TRUE(menu.Switches().Music().IsOn());
    rig.Tap(menu.CloseButton().Object(), 2);
    ASSERT_FALSE(rig.Panels().IsOpen<Screens::MainPanel>());
    menu.Switches().Sound().SetIsOn(true);
    rig.Frames(1);
    EXPECT_FALSE(settings.IsSoundOn());
    EXPECT_FALSE(menu.Switches().Sound().IsOn());
}

} // namespace
