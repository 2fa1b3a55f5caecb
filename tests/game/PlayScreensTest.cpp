#include "LevelRig.h"
#include "economy/CrystalService.h"
#include "economy/SettingsService.h"
#include "levels/Scheme.h"
#include "levels/SchemeLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/BottomPanel.h"
#include "screens/LevelPanel.h"
#include "screens/LoosePanel.h"
#include "screens/MainPanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/controls/BonusBallsController.h"
#include "screens/controls/ProgressController.h"
#include "screens/controls/ProgressDot.h"
#include "screens/controls/RestartButton.h"
#include "startup/DevMenuController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::LevelRig;

constexpr int FADE_FRAMES = 40; // a panel fade (0.5 s) and a little more

// The game with stored progress, its interface in, and none of the play screens open.
class PlayScreens {
public:
    explicit PlayScreens(int levelsPassed, int crystals = 0)
        : _rig([levelsPassed, crystals](const std::filesystem::path& dir) {
              Platform::KeyValueStore store(dir);
              store.SetInt("levelsPassed", levelsPassed);
              store.SetInt("collected", crystals);
              store.Flush();
          }) {
        EXPECT_TRUE(_rig.Session().WaitForUi());
        _rig.Frames(2);
        CloseAll();
        // The splash lies over everything until it has faded.
        for (int i = 0; i < 900 && _rig.Session().InterfaceCovers(Middle()); ++i)
            _rig.Frames(1);
        EXPECT_FALSE(_rig.Session().InterfaceCovers(Middle()));
    }
    LevelRig& Rig() { return _rig; }
    // The first catalogue level that fits, or -1.
    int FindLevel(const std::function<bool(const Levels::Level&, const Levels::Scheme&)>& fits) {
        const auto& levels = _rig.Levels().Levels();
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (fits(levels[i], _rig.Scene().SchemeLibrary().Get(levels[i].scheme)))
                return static_cast<int>(i);
        return -1;
    }
    // Puts catalogue level `index` on the table as the (levelsPassed + 1)th level, its camera arrived.
    void GoTo(int index, int levelsPassed) {
        _rig.Flow().SetLevelsPassed(levelsPassed);
        _rig.Flow().GoToLevel(index);
        _rig.Frames(90);
    }
    Screens::UiScene& Ui() { return *_rig.Session().Composition().Ui(); }
    Screens::PanelsController& Panels() { return Ui().Panels(); }
    template <class T>
    T& Panel() {
        return Panels().GetPanel<T>();
    }
    template <class T>
    T& Open() {
        T& panel = Panels().Open<T>();
        _rig.Frames(FADE_FRAMES);
        return panel;
    }
    void CloseAll() {
        while (Panels().IsOpen<Screens::StartPanel>())
            Panels().Close<Screens::StartPanel>();
        while (Panels().IsOpen<Screens::TopPanel>())
            Panels().Close<Screens::TopPanel>();
        while (Panels().IsOpen<Screens::BottomPanel>())
            Panels().Close<Screens::BottomPanel>();
        _rig.Frames(FADE_FRAMES);
    }
    void Tap(const Platform::SceneObject& object, int frames = 5) {
        Tap(object.GetComponent<Platform::RectTransform>()->ScreenRect().Center(), frames);
    }
    void Tap(Platform::Vector2 screenPoint, int frames = 5) {
        _rig.Session().Script().Tap(screenPoint);
        _rig.Frames(frames);
    }
    // The middle of the screen: the table, away from every control.
    static Platform::Vector2 Middle() { return {270.0f, 520.0f}; }

private:
    LevelRig _rig;
};

std::vector<int> SelectedDots(const Screens::Controls::ProgressController& progress) {
    std::vector<int> selected;
    for (int i = 0; i < progress.ShownDots(); ++i)
        if (progress.Dots()[static_cast<std::size_t>(i)]->IsSelected()) selected.push_back(i);
    return selected;
}

int ActiveDots(const Screens::Controls::ProgressController& progress) {
    int n = 0;
    for (const Screens::Controls::ProgressDot* dot : progress.Dots())
        n += dot->Object().ActiveSelf() ? 1 : 0;
    return n;
}

// The knobs of a switch a player sees, each as where its centre lies across the switch (0 its left
// end, 1 its right end).
std::vector<float> VisibleKnobs(App::GameSession& session, const Platform::Toggle& toggle) {
    session.InterfaceAt({}); // lays the interface out
    const Platform::UiRect track = toggle.Object().GetComponent<Platform::RectTransform>()->ScreenRect();
    std::vector<float> knobs;
    for (const Platform::Image* image : toggle.Object().GetComponentsInChildren<Platform::Image>(false))
        if (image->Object().Name() == "Knob" && image->Enabled()) {
            const Platform::UiRect r = image->Object().GetComponent<Platform::RectTransform>()->ScreenRect();
            knobs.push_back((r.Center().x - track.x) / track.width);
        }
    return knobs;
}

TEST(PlayScreensTest, StartScreenStartsPlayOnlyForATapOutsideItsControls) {
    PlayScreens screens(2, 15);
    auto& start = screens.Panels().Open<Screens::StartPanel>();
    // Still fading in: taps are ignored.
    screens.Tap(PlayScreens::Middle(), 2);
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::StartPanel>());
    screens.Rig().Frames(FADE_FRAMES);

    // The crystal balance and the gear are ignore rectangles: nothing starts.
    screens.Tap(*start.ScoreText().Object().Parent());
    screens.Tap(start.SettingsSwitch().Object(), 20);
    EXPECT_TRUE(start.SettingsSwitch().IsOn());
    EXPECT_TRUE(start.SettingsMenu().Object().ActiveSelf());
    // Inside the drop-down but between its switches: still nothing.
    const Platform::UiRect menu =
        start.SettingsMenu().Object().GetComponent<Platform::RectTransform>()->ScreenRect();
    screens.Tap({menu.x + 20.0f, menu.y + menu.height * 0.5f});
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::StartPanel>());
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::TopPanel>());
    EXPECT_FALSE(start.IsClosing());

    // Anywhere else: the start screen goes, the bars come.
    EXPECT_TRUE(screens.Rig().Session().InterfaceCovers(PlayScreens::Middle()));
    screens.Tap(PlayScreens::Middle());
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::StartPanel>());
    EXPECT_FALSE(screens.Rig().Session().InterfaceCovers(PlayScreens::Middle()))
        << "while it fades out the table is already free";
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::TopPanel>());
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::BottomPanel>());
    screens.Rig().Frames(FADE_FRAMES);
    EXPECT_FALSE(start.Object().ActiveSelf());
    // A second tap while it fades out or after it has gone does not open the bars twice.
    const auto opened = screens.Panels().OpenedPanels().size();
    screens.Tap(PlayScreens::Middle());
    EXPECT_EQ(screens.Panels().OpenedPanels().size(), opened);
}

TEST(PlayScreensTest, StartScreenSwitchesDriveThePlayerSettings) {
    PlayScreens screens(1);
    auto& start = screens.Open<Screens::StartPanel>();
    Economy::SettingsService& settings = *screens.Ui().Services().settings;
    screens.Tap(start.SettingsSwitch().Object(), 20);

    struct Case {
        const char* key;
        Platform::Toggle& toggle;
        std::function<bool()> state;
    };
    const std::vector<Case> cases = {
        {"sound", start.SoundSwitch(), [&] { return settings.IsSoundOn(); }},
        {"music", start.MusicSwitch(), [&] { return settings.IsMusicOn(); }},
        {"vibration", start.VibrationSwitch(), [&] { return settings.IsVibrationOn(); }},
    };
    App::GameSession& session = screens.Rig().Session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = c.state();
        EXPECT_EQ(c.toggle.IsOn(), before) << "the switch shows the setting when the screen opens";
        screens.Tap(c.toggle.Object());
        EXPECT_EQ(c.state(), !before);
        EXPECT_EQ(screens.Rig().Store().GetString(c.key, ""), before ? "False" : "True");
        // One knob, at the left end while off and at the right end while on.
        for (int flip = 0; flip < 2; ++flip) {
            const std::vector<float> knobs = VisibleKnobs(session, c.toggle);
            ASSERT_EQ(knobs.size(), 1u) << (c.toggle.IsOn() ? "on" : "off");
            if (c.toggle.IsOn())
                EXPECT_GT(knobs[0], 0.6f);
            else
                EXPECT_LT(knobs[0], 0.4f);
            if (flip == 0) screens.Tap(c.toggle.Object());
        }
        EXPECT_EQ(c.state(), before);
        EXPECT_TRUE(screens.Panels().IsOpen<Screens::StartPanel>()) << "a switch never starts play";
    }

    // Closing the drop-down hides it once its 0.1 s fold has run.
    screens.Tap(start.SettingsSwitch().Object(), 20);
    EXPECT_FALSE(start.SettingsMenu().Object().ActiveSelf());
    // Reopened, the screen shows the switches as they are now.
    settings.MusicOn(!settings.IsMusicOn());
    screens.CloseAll();
    screens.Open<Screens::StartPanel>();
    EXPECT_EQ(start.MusicSwitch().IsOn(), settings.IsMusicOn());
    EXPECT_FALSE(start.SettingsMenu().Object().ActiveSelf()) << "the drop-down starts folded";
}

TEST(PlayScreensTest, StartScreenShowsLevelBalanceAndSchemeBackground) {
    PlayScreens screens(1, 40);
    const int bright = screens.FindLevel(
        [](const Levels::Level&, const Levels::Scheme& s) { return s.ObstaclesPostfix() == "Bright"; });
    const int other = screens.FindLevel(
        [](const Levels::Level&, const Levels::Scheme& s) { return s.ObstaclesPostfix() != "Bright"; });
    ASSERT_GE(bright, 0);
    ASSERT_GE(other, 0);
    struct Case {
        int level;
        int levelsPassed;
        bool green; // the level's scheme has the "Bright" obstacles
    };
    for (const Case c : {Case{bright, 6, true}, Case{other, 11, false}}) {
        SCOPED_TRACE(c.level);
        screens.GoTo(c.level, c.levelsPassed);
        auto& start = screens.Open<Screens::StartPanel>();
        EXPECT_EQ(start.GreenGradient().ActiveSelf(), c.green);
        EXPECT_EQ(start.RedGradient().ActiveSelf(), !c.green);
        const std::string& title = start.LevelNumber().GetText();
        EXPECT_NE(title.find(std::to_string(c.levelsPassed + 1)), std::string::npos) << title;
        EXPECT_EQ(title.find('{'), std::string::npos) << title;
        screens.CloseAll();
    }

    // Crystals coming in while it is open count up to the new balance.
    auto& start = screens.Open<Screens::StartPanel>();
    EXPECT_EQ(start.ScoreText().GetText(), "40");
    Economy::CrystalService& crystals = *screens.Ui().Services().crystals;
    crystals.PresentCrystals(7, false);
    screens.Rig().Frames(12 + 60); // the wait and half the count
    const int midway = std::stoi(start.ScoreText().GetText());
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 47);
    crystals.PresentCrystals(3, false); // a second count takes over from the first
    screens.Rig().Frames(12 + 125);
    EXPECT_EQ(start.ScoreText().GetText(), "50");
}

TEST(PlayScreensTest, ProgressDotsGrowOnDemandAndNeverShrink) {
    PlayScreens screens(0);
    Screens::Controls::ProgressController& progress = screens.Panel<Screens::TopPanel>().Progress();
    int most = static_cast<int>(progress.Dots().size());
    for (const int stages : {3, 5, 2, 4, 1, 0, 6}) {
        SCOPED_TRACE(stages);
        progress.Reset(stages);
        most = std::max(most, stages);
        EXPECT_EQ(static_cast<int>(progress.Dots().size()), most);
        EXPECT_EQ(progress.ShownDots(), stages);
        EXPECT_EQ(ActiveDots(progress), stages);
        EXPECT_EQ(SelectedDots(progress), stages > 0 ? std::vector<int>{0} : std::vector<int>{});
        if (stages < 2) continue;
        progress.SelectStage(stages - 1);
        screens.Rig().Frames(FADE_FRAMES);
        EXPECT_EQ(SelectedDots(progress), std::vector<int>{stages - 1});
    }
}

TEST(PlayScreensTest, ProgressDotsFollowTheLevelsStages) {
    PlayScreens screens(1);
    const int twoStages = screens.FindLevel([](const Levels::Level& l, const Levels::Scheme&) {
        return l.stages.size() >= 2 && !l.isBonusLevel;
    });
    const int oneStage = screens.FindLevel([](const Levels::Level& l, const Levels::Scheme&) {
        return l.stages.size() == 1 && !l.isBonusLevel;
    });
    ASSERT_GE(twoStages, 0);
    screens.GoTo(twoStages, 2);
    Levels::LevelService& levels = screens.Rig().Levels();
    const int stages = levels.StagesCount();
    Screens::TopPanel& top = screens.Open<Screens::TopPanel>();
    Screens::Controls::ProgressController& progress = top.Progress();
    EXPECT_EQ(progress.ShownDots(), stages);
    EXPECT_EQ(SelectedDots(progress), std::vector<int>{0});
    EXPECT_EQ(top.CurrentLevelText().GetText(), "3");
    EXPECT_EQ(top.NextLevelText().GetText(), "4");

    screens.Rig().Flow().StartNextStage();
    screens.Rig().Frames(120); // the camera's move, then the fades
    EXPECT_EQ(levels.CurrentStage(), 1);
    EXPECT_EQ(SelectedDots(progress), std::vector<int>{1});

    // The restart button builds the level again from its first stage, and the dots go back with it.
    screens.Tap(top.Restart().Object(), 90);
    EXPECT_EQ(levels.CurrentStage(), 0);
    EXPECT_EQ(SelectedDots(progress), std::vector<int>{0});
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::StartPanel>())
        << "levels passed: the start screen comes back";

    // A level with fewer stages: fewer dots show, the others stay made but hidden.
    if (oneStage < 0) return;
    screens.CloseAll();
    screens.GoTo(oneStage, 3);
    EXPECT_EQ(progress.ShownDots(), 1);
    EXPECT_EQ(static_cast<int>(progress.Dots().size()), stages);
    EXPECT_EQ(ActiveDots(progress), 1);
}

TEST(PlayScreensTest, TopBarFollowsTheBalanceAndKeepsItsSkipButtonForRetries) {
    PlayScreens screens(2, 10);
    Screens::TopPanel& top = screens.Open<Screens::TopPanel>();
    EXPECT_EQ(top.CrystalCountText().GetText(), "10");
    screens.Ui().Services().crystals->CollectCrystal();
    EXPECT_EQ(top.CrystalCountText().GetText(), "11");
    EXPECT_FALSE(top.SkipButton().Object().ActiveSelf()) << "never on the first try of a level";

    // Skips are paid by a rewarded advertisement: with one at hand, a retried level offers it.
    top.SetSkipAvailability([] { return true; });
    screens.Rig().Flow().TryAgain();
    screens.CloseAll();
    screens.Open<Screens::TopPanel>();
    EXPECT_TRUE(top.SkipButton().Object().ActiveSelf());
    top.DeactivateSkipButton();
    EXPECT_FALSE(top.SkipButton().Object().ActiveSelf());

    // Closed, it no longer follows the balance.
    screens.CloseAll();
    screens.Ui().Services().crystals->CollectCrystal();
    EXPECT_EQ(top.CrystalCountText().GetText(), "11");
}

TEST(PlayScreensTest, BallCountersFollowThrows) {
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus level" : "ordinary level");
        PlayScreens screens(1);
        const int level = screens.FindLevel(
            [bonus](const Levels::Level& l, const Levels::Scheme&) { return l.isBonusLevel == bonus; });
        ASSERT_GE(level, 0);
        screens.GoTo(level, 1);
        Levels::LevelService& levels = screens.Rig().Levels();
        ASSERT_EQ(levels.IsBonusLevel(), bonus);
        Screens::TopPanel& top = screens.Open<Screens::TopPanel>();
        Screens::BottomPanel& bottom = screens.Open<Screens::BottomPanel>();
        // The bars draw over the table but leave the pointer to it: the ball can be dragged.
        EXPECT_FALSE(screens.Rig().Session().InterfaceCovers(screens.Rig().ScreenOfBall()));
        EXPECT_FALSE(screens.Rig().Session().InterfaceCovers(PlayScreens::Middle()));
        const int tries = levels.TryCount();
        ASSERT_GE(tries, 2);
        EXPECT_EQ(bottom.BallCounter().GetText(), std::to_string(tries));
        EXPECT_EQ(top.BonusText().ActiveSelf(), bonus);
        EXPECT_EQ(top.Progress().Object().ActiveInHierarchy(), !bonus);
        if (bonus) {
            EXPECT_EQ(top.BonusBalls().FullCount(), tries);
        }

        screens.Rig().WaitForBallReachable();
        screens.Rig().ThrowAtFirstDomino();
        EXPECT_EQ(levels.BallsFired(), 1);
        EXPECT_EQ(bottom.BallCounter().GetText(), std::to_string(tries - 1));
        if (bonus) {
            EXPECT_EQ(top.BonusBalls().FullCount(), tries - 1);
            // No tries at all: every ball empty.
            top.BonusBalls().Setup(0);
            EXPECT_EQ(top.BonusBalls().FullCount(), 0);
        }
    }
}

TEST(PlayScreensTest, MenuClosesOrGivesTheStageUp) {
    PlayScreens screens(2);
    Screens::TopPanel& top = screens.Open<Screens::TopPanel>();
    screens.Open<Screens::BottomPanel>();
    screens.Tap(top.MenuButton().Object(), FADE_FRAMES);
    Screens::MainPanel& menu = screens.Panel<Screens::MainPanel>();
    ASSERT_TRUE(screens.Panels().IsOpen<Screens::MainPanel>());
    // The developer button shows where the developer menu is there (a debug build, as the tests are).
    EXPECT_EQ(menu.DevMenuButton().Object().ActiveSelf(),
              screens.Rig().Session().Composition().DevMenu().Available());

    screens.Tap(menu.CloseButton().Object(), FADE_FRAMES);
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::MainPanel>());
    EXPECT_FALSE(menu.Object().ActiveSelf());

    screens.Tap(top.MenuButton().Object(), FADE_FRAMES);
    screens.Tap(menu.ResetButton().Object(), FADE_FRAMES);
    EXPECT_TRUE(screens.Panels().IsOpen<Screens::LoosePanel>());
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::BottomPanel>());
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::MainPanel>());
}

TEST(PlayScreensTest, LevelBannerShowsTheLevelAndClosesItself) {
    PlayScreens screens(6); // the stored count: the seventh level
    Screens::LevelPanel& banner = screens.Panels().Open<Screens::LevelPanel>();
    screens.Rig().Frames(2);
    EXPECT_NE(banner.Title().GetText().find("7"), std::string::npos) << banner.Title().GetText();
    screens.Rig().Frames(30 + 60 - 4); // faded in, then shown in full for a second
    EXPECT_TRUE(banner.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(banner.Group().Alpha(), 1.0f);
    EXPECT_FALSE(screens.Panels().IsOpen<Screens::LevelPanel>()) << "its close is already asked for";
    screens.Rig().Frames(8 + 30);
    EXPECT_FALSE(banner.Object().ActiveSelf());
}

} // namespace
