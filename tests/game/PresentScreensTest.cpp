/*
 * Plays the real game headless to check how presents are offered, paid for and stored. One group
 * of tests wins a whole level by autoplay from prepared progress, then compares the text lines
 * reported for rewards and advertisements with the crystal balance and the stored counters. The
 * other group stops at the start screen and clicks its gift and the top bar's skip directly,
 * stepping frames by hand. In both, progress has to be written to the data folder before the game
 * loads it, and waits are counted in frames at sixty to the second.
 */
#include "LevelRig.h"
#include "app/AdPilot.h"
#include "app/LevelAutoplay.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/ShoppingService.h"
#include "economy/presents/PresentService.h"
#include "economy/presents/SpecialPresentService.h"
#include "platform/services/ManualWallClock.h"
#include "platform/ui/Button.h"
#include "screens/PanelsController.h"
#include "screens/PresentPanel.h"
#include "screens/RewardedBallPanel.h"
#include "screens/SpecialPresentPanel.h"
#include "screens/StartPanel.h"
#include "screens/TopPanel.h"
#include "screens/controls/PresentController.h"
#include "screens/controls/SkipByRewardedButton.h"
#include "startup/DevMenuController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TestSupport::LevelRig;

// Searching backwards from position 0 can match only at the very start, so a prefix found later in
// a line does not count. Order is kept, and no match gives an empty list.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// One level won by the autoplay through the game's own screens, from stored progress.
struct OneLevel {
    std::vector<std::string> lines;
    int balanceBefore = 0, balanceAfter = 0;
    // Read back from the data folder through a second store, so it shows what was really written
    // rather than what the running game holds.
    int storedBalance = 0;
    int storedLevelsFrom = 0; // "SPlevelsFrom" once play has gone on to the next level
    Economy::Presents::SpecialPresentService* special = nullptr;
};

// Starts a fresh game for every call, so cases do not share progress. `levelsFromShowed` seeds the
// special present's counter, `watch` decides whether offered advertisements are watched, an empty
// `remote` writes no settings document, and `chestDue` fills the keys during the win.
OneLevel PlayOneLevel(int levelsPassed, int levelsFromShowed, bool watch, const std::string& remote = "",
                      bool chestDue = false) {
    LevelRig rig([&](const std::filesystem::path& data) {
        Platform::KeyValueStore store(data);
        store.SetInt("levelsPassed", levelsPassed);
        store.SetInt("SPlevelsFrom", levelsFromShowed);
        store.SetInt("collected", 100);
        store.Flush();
        if (!remote.empty()) std::ofstream(data / "remote-settings.json") << remote;
    });
    EXPECT_TRUE(rig.Session().WaitForUi());
    rig.WaitForBallReachable();
    App::Options options = rig.GameOptions();
    options.watchAds = watch;
    OneLevel result;
    // Taken once the game is up but before play, so the difference from the later balance covers
    // the level and its rewards.
    result.balanceBefore = rig.Session().Composition().Crystals()->CollectedCount();
    App::LevelAutoplay autoplay(rig.Session(), options);
    // Three keys held as the level is won: the chest is due in the win sequence as well.
    Platform::Subscription keys = 0;
    // The handler tops the keys up at the moment of the level change. On a loss the loop condition
    // is false at once and no key is added.
    if (chestDue)
        keys = rig.Flow().OnLevelChanging.Subscribe([&rig](const Levels::LevelEventArgs& e) {
            Economy::KeysService& held = rig.Scene().Keys();
            while (e.IsWin && held.KeysCollected() < Economy::KeysService::MAX_KEYS)
                held.AddKey();
        });
    const App::LevelAutoplay::Result r = autoplay.PlayLevel();
    // Zero means that no handler was subscribed. The handler holds a reference to the local rig,
    // so it is dropped as soon as the level is over.
    if (keys) rig.Flow().OnLevelChanging.Unsubscribe(keys);
    EXPECT_TRUE(r.won);
    result.lines = r.adLines;
    // Finish adds the lines still outstanding after the level, so the balance and the stored
    // values are read after it.
    for (std::string& l : autoplay.Finish())
        result.lines.push_back(std::move(l));
    result.balanceAfter = rig.Session().Composition().Crystals()->CollectedCount();
    rig.Store().Flush();
    // The flush above must come first, or this second store could read an older balance. The
    // default of -1 tells a missing key from a balance of zero.
    result.storedBalance = Platform::KeyValueStore(rig.DataFolder()).GetInt("collected", -1);
    result.storedLevelsFrom = rig.Store().GetInt("SPlevelsFrom", -1);
    // (The chest's nine boxes outlast the autoplay's wait for the screens after a level.)
    if (!chestDue) {
        EXPECT_EQ(rig.Flow().LevelsPassed(), levelsPassed + 1) << "the victory screen followed and play went on";
    }
    // The stored count of special presents has to agree with the reward lines in every run,
    // including those that expect none: a missing key reads as 0 and matches an empty list.
    EXPECT_EQ(rig.Store().GetInt("SPGifted", 0), Matching(result.lines, "reward=special").size());
    return result;
}

TEST(PresentScreensTest, TheSpecialPresentComesOnTheFifthLevelAndPaysOnlyForAWatchedAdvertisement) {
    // Four levels counted since the last offer; the level shown at start is the fifth.
    const OneLevel watched = PlayOneLevel(4, 4, true);
    const auto special = Matching(watched.lines, "reward=special");
    ASSERT_EQ(special.size(), 1u) << ::testing::PrintToString(watched.lines);
    EXPECT_EQ(special[0], "reward=special got=crystals:300");
    EXPECT_EQ(Matching(watched.lines, "ad=Rewarded reason=SpecialPresent result=watched").size(), 1u);
    // A lower bound, because crystals gained in the level itself may come on top of the 300.
    EXPECT_GE(watched.balanceAfter - watched.balanceBefore, 300);
    EXPECT_EQ(watched.storedBalance, watched.balanceAfter);

    // Same stored progress as above with only the watching changed, so a missing reward is due to
    // the declined advertisement.
    const OneLevel declined = PlayOneLevel(4, 4, false);
    EXPECT_TRUE(Matching(declined.lines, "reward=").empty()) << ::testing::PrintToString(declined.lines);

    // Three counted: the level shown at start is the fourth, no offer yet.
    const OneLevel early = PlayOneLevel(4, 3, true);
    EXPECT_TRUE(Matching(early.lines, "reward=special").empty()) << ::testing::PrintToString(early.lines);
    EXPECT_TRUE(Matching(early.lines, "ad=Rewarded reason=SpecialPresent").empty());
    // Stored as it stood with the level won: a restart counts the next level, shown at start, once.
    EXPECT_EQ(early.storedLevelsFrom, 4);
    // The offer sets the counter back to 0, while the early run went from 3 to 4.
    EXPECT_EQ(watched.storedLevelsFrom, 0);
}

TEST(PresentScreensTest, TheGiftBallComesEveryIntervalOfLevels) {
    // With an interval of 3, two levels passed plus this win makes 3 and the ball is due; three
    // passed plus a win makes 4 and it is not.
    const std::string remote = R"({"giftBallLevelsInterval": 3})";
    // The third level won: a ball the player did not own is theirs, selected, for the advertisement.
    const OneLevel third = PlayOneLevel(2, 0, true, remote);
    const auto gift = Matching(third.lines, "reward=giftball got=ball:");
    ASSERT_EQ(gift.size(), 1u) << ::testing::PrintToString(third.lines);
    // What remains after the prefix is the ball's own id, used below to tie the reward to the
    // advertisement that paid for it.
    const std::string ball = gift[0].substr(std::string("reward=giftball got=ball:").size());
    EXPECT_EQ(Matching(third.lines, "ad=").size() >= 1u, true);
    bool paidLine = false;
    // Both parts must stand in the same line; a matching reason in one line and the ball in
    // another would prove nothing.
    for (const std::string& l : third.lines)
        paidLine = paidLine || (l.find("reason=BallForRewarded") != std::string::npos &&
                                l.find("paid=ball:" + ball) != std::string::npos);
    EXPECT_TRUE(paidLine) << ::testing::PrintToString(third.lines);

    const OneLevel fourth = PlayOneLevel(3, 0, true, remote);
    EXPECT_TRUE(Matching(fourth.lines, "reward=giftball").empty()) << ::testing::PrintToString(fourth.lines);
    const OneLevel declined = PlayOneLevel(2, 0, false, remote);
    EXPECT_TRUE(Matching(declined.lines, "reward=giftball").empty());
}

// A level that earns the gift ball and the chest shows both, one after the other, before the victory.
TEST(PresentScreensTest, TheGiftBallHandsOnToTheChestBeforeTheVictory) {
    const OneLevel both = PlayOneLevel(2, 0, true, R"({"giftBallLevelsInterval": 3})", true);
    // Gives the first line with the prefix, or the end when there is none. Both lines are asserted
    // to exist before their order is compared, since a missing chest line would otherwise sort
    // after the gift ball and pass.
    const auto at = [&](const std::string& prefix) {
        return std::find_if(both.lines.begin(), both.lines.end(),
                            [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    ASSERT_NE(at("reward=giftball got=ball:"), both.lines.end()) << ::testing::PrintToString(both.lines);
    ASSERT_NE(at("reward=chest got="), both.lines.end()) << ::testing::PrintToString(both.lines);
    EXPECT_LT(at("reward=giftball"), at("reward=chest")) << "the gift ball first, then the chest";
}

// The real game at its start screen, past the first level.
class StartScreenRig {
public:
    StartScreenRig()
        : _rig([](const std::filesystem::path& data) {
              Platform::KeyValueStore store(data);
              store.SetInt("levelsPassed", 3);
              store.Flush();
          }) {
        if (!_rig.Session().WaitForUi()) ADD_FAILURE() << "no interface";
        // Waits at most 900 frames, about 15 seconds, and goes on either way; the 60 frames after
        // it let the screen finish fading in.
        for (int i = 0; i < 900 && !Panels().IsOpen<Screens::StartPanel>(); ++i)
            _rig.Frames(1);
        _rig.Frames(60);
    }
    Screens::PanelsController& Panels() { return _rig.Session().Composition().Ui()->Panels(); }
    Screens::StartPanel& Start() { return Panels().GetPanel<Screens::StartPanel>(); }
    Economy::Presents::PresentService& Presents() { return *_rig.Session().Composition().Presents(); }
    int Balance() { return _rig.Session().Composition().Crystals()->CollectedCount(); }
    LevelRig& Rig() { return _rig; }

private:
    LevelRig _rig;
};

TEST(PresentScreensTest, TheGiftOnTheStartScreenCountsDownAndOpensOnlyWhenReady) {
    StartScreenRig game;
    Screens::Controls::PresentController& gift = game.Start().Present();
    EXPECT_TRUE(game.Start().PresentButton().Object().ActiveInHierarchy());
    EXPECT_TRUE(gift.GetParts().timer->ActiveSelf());
    EXPECT_FALSE(gift.GetParts().collectImage->ActiveSelf());

    game.Start().PresentButton().Click();
    game.Rig().Frames(2);
    EXPECT_TRUE(gift.Shaking()) << "a gift not ready shakes";
    EXPECT_FALSE(game.Panels().IsOpen<Screens::PresentPanel>());
    EXPECT_TRUE(game.Panels().IsOpen<Screens::StartPanel>()) << "the tap did not start play";

    // The developer menu's ResetTime makes it ready.
    EXPECT_TRUE(game.Rig().Session().Composition().DevMenu().Apply("action=ResetTime"));
    game.Rig().Frames(2);
    EXPECT_TRUE(gift.Animated());
    EXPECT_TRUE(gift.GetParts().collectImage->ActiveSelf());
    EXPECT_FALSE(gift.GetParts().timer->ActiveSelf());

    const int before = game.Balance();
    game.Start().PresentButton().Click();
    game.Rig().Frames(2);
    auto& panel = game.Panels().GetPanel<Screens::PresentPanel>();
    ASSERT_TRUE(game.Panels().IsOpen<Screens::PresentPanel>());
    EXPECT_FALSE(game.Start().PresentButton().Object().ActiveSelf()) << "hidden while its screen is open";
    // Closed by a tap at 0.6 s, before the present came out: it is given all the same, once.
    game.Rig().Frames(34);
    // 2 + 34 frames make 36, which is 0.6 s at sixty frames a second.
    EXPECT_FALSE(panel.Given());
    panel.GetParts().presentButton->Click();
    game.Rig().Frames(60);
    EXPECT_FALSE(game.Panels().IsOpen<Screens::PresentPanel>());
    EXPECT_EQ(game.Balance(), before + 75);
    EXPECT_EQ(game.Presents().PresentsGifted(), 1);
    // Opening it again shows the next wait, not another present.
    game.Start().PresentButton().Click();
    game.Rig().Frames(60);
    EXPECT_FALSE(game.Panels().IsOpen<Screens::PresentPanel>());
    EXPECT_EQ(game.Balance(), before + 75);
    // An ending in "s" means that the next wait is under an hour, as longer ones are shown in
    // hours and minutes.
    EXPECT_EQ(Screens::Controls::PresentController::Countdown(game.Presents().SecondsToNext()).back(), 's');
}

TEST(PresentScreensTest, ThePresentScreenClosesByItselfWithThePresentGiven) {
    StartScreenRig game;
    // Six minutes on the manual clock are enough to make the first gift ready without stepping
    // frames for them.
    game.Rig().Session().Composition().ManualClock()->AdvanceSeconds(6 * 60);
    const int before = game.Balance();
    game.Start().PresentButton().Click();
    game.Rig().Frames(2);
    auto& panel = game.Panels().GetPanel<Screens::PresentPanel>();
    ASSERT_TRUE(panel.IsOpen());
    // Long enough for the present to be given, yet short of the screen closing by itself, so its
    // picture can still be checked.
    game.Rig().Frames(60);
    EXPECT_TRUE(panel.Given());
    ASSERT_NE(panel.ShownCopy(), nullptr) << "the gift's picture is shown";
    game.Rig().Frames(300);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(game.Balance(), before + 75);
    EXPECT_TRUE(game.Panels().IsOpen<Screens::StartPanel>());
}

TEST(PresentScreensTest, CountdownFormats) {
    using Screens::Controls::PresentController;
    // Negative time counts as zero, and from 3600 seconds on the seconds are dropped: 7322 is 2
    // hours, 2 minutes and 2 seconds, shown as "2h 02m".
    const std::pair<int, const char*> cases[] = {
        {360, "6m 00s"}, {0, "0m 00s"}, {-5, "0m 00s"}, {3599, "59m 59s"}, {3600, "1h 00m"}, {7322, "2h 02m"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PresentController::Countdown(seconds), text) << seconds;
}

TEST(PresentScreensTest, TheTopBarsSkipMovesOnAfterAWatchedAdvertisement) {
    StartScreenRig game;
    LevelRig& rig = game.Rig();
    rig.Flow().TryAgain(); // a restart of the level in this run
    // Gives the advertisement up to 1800 frames to become available. Running out is not reported
    // here but by the check that the skip is active.
    for (int i = 0; i < 60 * 30 && !rig.Integration().IsAdAvailable(Integration::AdReason::GameScreenSkip); ++i)
        rig.Frames(1);
    game.Panels().Close<Screens::StartPanel>();
    game.Panels().Open<Screens::TopPanel>();
    rig.Frames(30);
    auto& skip = game.Panels().GetPanel<Screens::TopPanel>().SkipByRewarded();
    ASSERT_TRUE(skip.IsActive()) << "shown after a restart with a rewarded advertisement available";
    const int passed = rig.Flow().LevelsPassed();
    App::AdPilot ads(rig.Session(), true); // watches the advertisement to its end
    skip.OnClick();
    // The second click comes while the first is still waiting; one level passed and one paid line
    // at the end show that it added nothing.
    skip.OnClick();
    EXPECT_TRUE(skip.IsWaiting());
    // The pilot acts before each game frame, and the loop ends with the first level passed or
    // after 2400 frames.
    for (int i = 0; i < 60 * 40 && rig.Flow().LevelsPassed() == passed; ++i) {
        ads.Frame();
        rig.Frames(1);
    }
    EXPECT_EQ(rig.Flow().LevelsPassed(), passed + 1);
    EXPECT_TRUE(game.Panels().IsOpen<Screens::StartPanel>());
    EXPECT_FALSE(skip.IsActive());
    rig.Frames(60);
    // One more turn of the pilot after the last frames, before its lines are collected.
    ads.Frame();
    const auto lines = ads.AllLines();
    // The remote settings choose the advertisement's kind for the placement.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("reason=GameScreenSkip result=watched paid=skip") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(lines);
}

} // namespace
