#include "LevelRig.h"
#include "app/BallDrag.h"
#include "ball/DirectionIndicator.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/TutorialPanel.h"
#include "screens/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::LevelRig;

constexpr int FADE_FRAMES = 40;

std::function<void(const std::filesystem::path&)> Passed(int levelsPassed) {
    return [=](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", levelsPassed);
        store.Flush();
    };
}

// The catalogue game at a stored level, with its interface in.
class HintRig : public LevelRig {
public:
    explicit HintRig(int levelsPassed) : LevelRig(Passed(levelsPassed)) {
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
    }
    Screens::PanelsController& Panels() { return Session().Composition().Ui()->Panels(); }
    Screens::TutorialPanel& Hint() { return Panels().GetPanel<Screens::TutorialPanel>(); }
    Ball::DirectionIndicator& Indicator() { return *Session().Composition().Ui()->Services().indicator; }
    bool HintOpen() { return Panels().IsOpen<Screens::TutorialPanel>(); }
    // The hint opened as the flow would, once the ball can be reached.
    void OpenHint() {
        WaitForBallReachable();
        if (!HintOpen()) Panels().Open<Screens::TutorialPanel>();
        Frames(FADE_FRAMES);
    }
};

// The first catalogue level after the first of two stages (its index is the levels passed that load it).
int LevelOfTwoStages() {
    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (!levels[i].isBonusLevel && levels[i].stages.size() == 2) return static_cast<int>(i);
    ADD_FAILURE() << "no such level in the catalogue";
    return 1;
}

TEST(TutorialHintTest, LevelTwosGuidePathShowsTheHandOnceTheStartScreenGoes) {
    HintRig rig(1);
    ASSERT_TRUE(rig.Scene().Tutorial().IsTutorAvail()) << "level 2 has its guide path";
    ASSERT_TRUE(rig.Panels().IsOpen<Screens::StartPanel>());
    EXPECT_FALSE(rig.HintOpen()) << "the start screen covers the hint";

    // The player's tap on the start screen: the bars come up, and the hand with them.
    rig.WaitForBallReachable();
    rig.Frames(60);
    rig.Session().Script().Tap({270.0f, 400.0f});
    rig.Frames(FADE_FRAMES); // the start screen fades out, then the hint comes
    ASSERT_FALSE(rig.Panels().IsOpen<Screens::StartPanel>());
    ASSERT_TRUE(rig.HintOpen());
    Screens::TutorialPanel& hint = rig.Hint();
    EXPECT_EQ(hint.CurrentBall(), rig.Ball());
    EXPECT_TRUE(hint.HandShown());
    const Platform::Vector3 d = hint.HandAnimationDirection();
    EXPECT_NEAR(std::hypot(d.x, d.z), 1.0f, 1e-3f) << "the guide path's direction";

    // Mid-move, the hand has left the ball's point along the path, fully drawn.
    rig.Frames(30 + 60); // fade in, then half the move
    const Platform::Vector2 at = hint.HandTransform()->AnchoredPosition();
    const Platform::Vector2 from = hint.HandStartPoint();
    EXPECT_GT(std::hypot(at.x - from.x, at.y - from.y), 5.0f);
    EXPECT_FLOAT_EQ(hint.HandImage()->Alpha(), 1.0f);
    // Its drag runs as the path turns on the screen: x against −z, y with x.
    if (std::fabs(d.z) > 0.2f) {
        EXPECT_EQ(at.x - from.x<0.0f, d.z> 0.0f);
    }
    if (std::fabs(d.x) > 0.2f) {
        EXPECT_EQ(at.y - from.y > 0.0f, d.x > 0.0f);
    }

    // The hint takes no pointer: the drag it shows reaches the ball through it.
    EXPECT_FALSE(hint.Group().BlocksRaycasts());
}

TEST(TutorialHintTest, OpensWithoutAHandWhenThereIsNoBall) {
    HintRig rig(1);
    rig.WaitForBallReachable();
    rig.Indicator().SetBall(nullptr);
    rig.Panels().Open<Screens::TutorialPanel>();
    rig.Frames(FADE_FRAMES);
    EXPECT_TRUE(rig.HintOpen());
    EXPECT_EQ(rig.Hint().CurrentBall(), nullptr);
    EXPECT_FALSE(rig.Hint().HandTransform()->Object().ActiveSelf());
    EXPECT_FALSE(rig.Hint().HandShown());
    // Empty, it still goes when the stage ends.
    rig.Flow().StageLoose();
    rig.Frames(2);
    EXPECT_FALSE(rig.HintOpen());
}

TEST(TutorialHintTest, ClosesAsSoonAsThePlayerStartsToAim) {
    HintRig rig(1);
    rig.Panels().Close<Screens::StartPanel>();
    rig.OpenHint();
    ASSERT_TRUE(rig.Hint().HandShown());
    bool closedWhenShown = false;
    rig.Indicator().OnShow.Subscribe([&](Ball::DirectionIndicator&) { closedWhenShown = !rig.HintOpen(); });
    rig.ThrowAtFirstDomino();
    EXPECT_TRUE(closedWhenShown) << "the hint closed as the aim began";
    EXPECT_EQ(rig.Levels().BallsFired(), 1);
}

TEST(TutorialHintTest, ClosesOnAWonOrLostStageAndOnAWonLevel) {
    HintRig rig(LevelOfTwoStages());
    ASSERT_EQ(rig.Levels().StagesCount(), 2);
    rig.Panels().Close<Screens::StartPanel>();
    rig.OpenHint();
    ASSERT_TRUE(rig.HintOpen());
    rig.Flow().StageWin();
    EXPECT_FALSE(rig.HintOpen()) << "stage won";
    EXPECT_FALSE(rig.Hint().Animating());

    // The next stage: its guide path brings the hint back by itself, or it is opened; the last stage won
    // is the level won.
    for (int i = 0; i < 60 * 8 && rig.Levels().CurrentStage() != 1; ++i)
        rig.Frames(1);
    ASSERT_EQ(rig.Levels().CurrentStage(), 1);
    rig.OpenHint();
    ASSERT_TRUE(rig.HintOpen());
    rig.Flow().StageWin();
    EXPECT_FALSE(rig.HintOpen()) << "level won";

    HintRig lost(1);
    lost.Panels().Close<Screens::StartPanel>();
    lost.OpenHint();
    ASSERT_TRUE(lost.HintOpen());
    lost.Flow().StageLoose();
    EXPECT_FALSE(lost.HintOpen()) << "stage lost";
}

} // namespace
