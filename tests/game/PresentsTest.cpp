#include "app/GameSession.h"
#include "economy/CrystalService.h"
#include "economy/ShoppingService.h"
#include "economy/presents/PresentBase.h"
#include "economy/presents/PresentService.h"
#include "economy/presents/SpecialPresentService.h"
#include "economy/presents/StoredTime.h"
#include "platform/services/ManualWallClock.h"
#include "platform/store/KeyValueStore.h"
#include "startup/GameSceneContext.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Economy::Presents::PresentService;
using Economy::Presents::SpecialPresentService;

constexpr double MINUTE = 60.0;
constexpr double HOUR = 60.0 * MINUTE;
constexpr double DAY = 24.0 * HOUR;

// The real game headless on a data folder that outlives it, so a test can close it and start it again.
class PresentGame {
public:
    explicit PresentGame(const std::function<void(Platform::KeyValueStore&)>& prepare = {}) {
        if (prepare) {
            Platform::KeyValueStore store(_data.Path());
            prepare(store);
            store.Flush();
        }
        Start();
    }
    // Ends the run as a killed process would (nothing flushed on the way out), then starts it again with
    // the wall clock `offsetMinutes` from the system's.
    void Restart(std::int64_t offsetMinutes = 0) {
        _session.reset();
        Start(offsetMinutes);
    }
    PresentService& Presents() { return *_session->Composition().Presents(); }
    SpecialPresentService& Special() { return *_session->Composition().SpecialPresents(); }
    Platform::ManualWallClock& Clock() { return *_session->Composition().ManualClock(); }
    int Balance() { return _session->Composition().Crystals()->CollectedCount(); }
    Economy::ShoppingService& Shopping() { return _session->Composition().GameScene()->Shopping(); }
    Platform::KeyValueStore& Store() { return _session->Composition().Project().Store(); }
    App::GameSession& Session() { return *_session; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _session->Frame();
    }
    // Takes the ready present, as the present screen does, and says what it gave.
    std::string Take() {
        Presents().GiftPresent();
        return Presents().LastGift().ToString();
    }

private:
    void Start(std::int64_t offsetMinutes = 0) {
        App::Options o;
        o.headless = true;
        o.dataDir = _data.Path().string();
        o.clockOffsetMinutes = offsetMinutes;
        _session = std::make_unique<App::GameSession>(o, std::vector<Levels::Level>{}, false);
        if (!_session->WaitForGameScene()) ADD_FAILURE() << "the game scene did not load";
        Frames(2);
    }

    TestSupport::TempDataFolder _data;
    std::unique_ptr<App::GameSession> _session;
};

TEST(PresentsTest, TheFirstPresentWaitsSixMinutesOfTheFramesClock) {
    PresentGame game;
    EXPECT_FALSE(game.Presents().IsPresentReady());
    EXPECT_NEAR(game.Presents().SecondsToNext(), 360, 1);
    game.Frames(120); // two seconds of frames move the wall clock on with them
    EXPECT_NEAR(game.Presents().SecondsToNext(), 358, 1);
    game.Clock().AdvanceSeconds(5 * MINUTE);
    EXPECT_FALSE(game.Presents().IsPresentReady());
    EXPECT_EQ(game.Take(), "none") << "nothing is paid before the present is ready";
    EXPECT_EQ(game.Presents().PresentsGifted(), 0);
    game.Clock().AdvanceSeconds(1 * MINUTE);
    EXPECT_TRUE(game.Presents().IsPresentReady());
    EXPECT_EQ(game.Presents().SecondsToNext(), 0);
}

TEST(PresentsTest, ThePresentsFollowTheirSequenceAndWaits) {
    PresentGame game;
    const int start = game.Balance();
    const double waits[] = {6, 30, 180, 180, 180};
    const char* gifts[] = {"crystals:75", "ball:Soccer", "crystals:150", "crystals:50", "crystals:75"};
    for (int i = 0; i < 5; ++i) {
        game.Clock().AdvanceSeconds(waits[i] * MINUTE - 2);
        EXPECT_FALSE(game.Presents().IsPresentReady()) << "present " << i;
        game.Clock().AdvanceSeconds(2);
        ASSERT_TRUE(game.Presents().IsPresentReady()) << "present " << i;
        EXPECT_EQ(game.Take(), gifts[i]);
        EXPECT_EQ(game.Take(), "none") << "a second take of the same present pays nothing";
    }
    EXPECT_EQ(game.Balance(), start + 75 + 150 + 50 + 75);
    EXPECT_EQ(game.Shopping().SelectedBall(), "Soccer");
    EXPECT_EQ(game.Presents().PresentsGifted(), 5);
}

TEST(PresentsTest, ARestartKeepsWhatWasTakenAndPaysItOnce) {
    PresentGame game;
    game.Clock().AdvanceSeconds(6 * MINUTE);
    const int before = game.Balance();
    EXPECT_EQ(game.Take(), "crystals:75");
    // Killed at once: the present and its crystals were stored together.
    game.Restart(7);
    EXPECT_EQ(game.Balance(), before + 75);
    EXPECT_EQ(game.Presents().PresentsGifted(), 1);
    EXPECT_FALSE(game.Presents().IsPresentReady()) << "the present taken is not offered again";
    EXPECT_EQ(game.Take(), "none");
    // Half an hour after it was taken the next one is ready, also across a restart.
    game.Restart(6 + 31);
    EXPECT_TRUE(game.Presents().IsPresentReady());
    EXPECT_EQ(game.Take(), "ball:Soccer");
    game.Restart(6 + 31 + 1);
    EXPECT_TRUE(game.Shopping().IsOpened("Soccer"));
    EXPECT_EQ(game.Presents().PresentsGifted(), 2);
}

TEST(PresentsTest, AClockMovedOnByDaysPaysOnePresentAndBackByHoursPaysNone) {
    PresentGame game;
    game.Clock().AdvanceSeconds(3 * DAY);
    EXPECT_EQ(game.Take(), "crystals:75");
    EXPECT_EQ(game.Take(), "none") << "three days waited give one present, not many";
    EXPECT_EQ(game.Presents().SecondsToNext(), 30 * 60);

    // Set back: the wait grows by as much and nothing is paid; the minutes since the last go negative.
    game.Clock().AdvanceSeconds(-5 * HOUR);
    game.Frames(2);
    EXPECT_FALSE(game.Presents().IsPresentReady());
    EXPECT_NEAR(game.Presents().SecondsToNext(), 5 * 3600 + 30 * 60, 2);
    EXPECT_LE(game.Presents().MinutesFromLast(), -299);
    EXPECT_EQ(game.Take(), "none");
    // Back where it was, the wait is the one the sequence gives.
    game.Clock().AdvanceSeconds(5 * HOUR + 30 * MINUTE);
    EXPECT_EQ(game.Take(), "ball:Soccer");
    EXPECT_EQ(game.Presents().PresentsGifted(), 2);
}

TEST(PresentsTest, StoredTimesFarAwayOrDamagedNeitherCrashNorPay) {
    // A last present at the end of the calendar: the wait is held to the int range, nothing is ready.
    PresentGame far([](Platform::KeyValueStore& s) {
        s.SetString("lastPresentTime", Economy::Presents::StoredTime::ToText(Platform::DateTime::MaxValue()));
    });
    EXPECT_FALSE(far.Presents().IsPresentReady());
    EXPECT_GT(far.Presents().SecondsToNext(), 0);
    EXPECT_EQ(far.Take(), "none");

    PresentGame damaged([](Platform::KeyValueStore& s) {
        s.SetString("lastPresentTime", "yesterday");
        s.SetInt("presentsGifted", -4);
    });
    // Read as the first start: the wait begins now and the sequence at its start.
    EXPECT_NEAR(damaged.Presents().SecondsToNext(), 360, 1);
    damaged.Clock().AdvanceSeconds(6 * MINUTE);
    EXPECT_EQ(damaged.Take(), "crystals:75");
}

TEST(PresentsTest, TheSpecialPresentIsDueEveryFifthLevelAndPaysOncePerOffer) {
    PresentGame game;
    SpecialPresentService& special = game.Special();
    // The level shown at start counted as the first; four more starts make five.
    EXPECT_EQ(special.LevelsFromShowed(), 1);
    EXPECT_FALSE(special.ShowPresent());
    for (int i = 0; i < 4; ++i)
        special.LevelStarted();
    const int before = game.Balance();
    ASSERT_TRUE(special.ShowPresent());
    special.GiftPresent(true);
    EXPECT_EQ(special.LastGift().ToString(), "crystals:300");
    special.GiftPresent(true);
    EXPECT_EQ(special.LastGift().ToString(), "none") << "one offer, one gift";
    EXPECT_EQ(game.Balance(), before + 300);
    EXPECT_EQ(special.PresentsGifted(), 1);
    EXPECT_EQ(special.LevelsFromShowed(), 0);

    // A declined offer is spent all the same and gives nothing.
    for (int i = 0; i < 5; ++i)
        special.LevelStarted();
    ASSERT_TRUE(special.ShowPresent());
    special.GiftPresent(false);
    EXPECT_EQ(game.Balance(), before + 300);
    EXPECT_FALSE(special.ShowPresent());

    game.Restart();
    EXPECT_EQ(game.Balance(), before + 300);
    EXPECT_EQ(game.Special().PresentsGifted(), 1);
}

} // namespace
