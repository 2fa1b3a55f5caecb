/*
 * Plays a stored level to its victory screen, presses continue and checks whether the rating
 * prompt opens. Two rules are exercised: a list of rating levels for ordinary players, and a
 * minimum level count for updated ones. The remote values are overridden in the running game just
 * before the continue that consults them. The prompt's buttons are then clicked, and their effects
 * are read back from the store, the events and the recording browser.
 */
#include "LevelRig.h"
#include "integration/AndroidRateService.h"
#include "integration/UpdateRateUsService.h"
#include "platform/services/NullBrowser.h"
#include "platform/services/OverrideRemoteSettings.h"
#include "platform/ui/Button.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/RatePanel.h"
#include "screens/StartPanel.h"
#include "screens/UiScene.h"
#include "screens/VictoryPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using TestSupport::LevelRig;

constexpr int FADE_FRAMES = 40;

// The values are captured by copy because the rig runs the returned function after Stored has
// returned. The two update keys are written only for an updated player, so for others they are
// absent rather than zero.
std::function<void(const std::filesystem::path&)> Stored(int levelsPassed, bool updatedPlayer = false,
                                                         int levelsSinceUpdate = 0) {
    return [=](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", levelsPassed);
        if (updatedPlayer) {
            store.SetInt("IsRateUsUpdateUser", 1);
            store.SetInt("LastCompletedLevelAfterUpdate", levelsSinceUpdate);
        }
        store.Flush();
    };
}

// A stored level played to its victory screen, the rating levels set to `levelsWithRate`.
class RateRig : public LevelRig {
public:
    explicit RateRig(int levelsPassed, bool updatedPlayer = false, int levelsSinceUpdate = 0)
        : LevelRig(Stored(levelsPassed, updatedPlayer, levelsSinceUpdate)) {
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // failure is recorded and construction goes on.
        if (!Session().WaitForUi()) ADD_FAILURE() << "the interface did not load";
        Frames(2);
        Panels().Close<Screens::StartPanel>();
        Frames(FADE_FRAMES);
    }
    Screens::PanelsController& Panels() { return Session().Composition().Ui()->Panels(); }
    Screens::RatePanel& Prompt() { return Panels().GetPanel<Screens::RatePanel>(); }
    bool PromptOpen() { return Panels().IsOpen<Screens::RatePanel>(); }
    Integration::AndroidRateService& Rating() { return Session().Composition().RateService(); }

    // Wins every stage and presses the victory screen's continue.
    void WinAndContinue(const std::string& levelsWithRate) {
        // Gives up after eight wins, each followed by 360 frames, so a victory screen that never
        // opens fails the assertion below instead of hanging the test.
        for (int guard = 0; guard < 8 && !Panels().IsOpen<Screens::VictoryPanel>(); ++guard) {
            Flow().StageWin();
            Frames(60 * 6);
        }
        ASSERT_TRUE(Panels().IsOpen<Screens::VictoryPanel>());
        Session().Composition().RemoteOverrides().Set("levelsWithRate", levelsWithRate);
        Session().Composition().Ui()->FlowController().Proceed();
        Frames(FADE_FRAMES);
    }
    // What the rating could have left in the store: its keys, and the two values it writes.
    std::tuple<std::vector<std::string>, int, std::string> Snapshot() {
        // The keys alone would miss a new value under an existing key, so both values are compared
        // too; -1 and "(none)" mark an absent key.
        return {Store().Keys(), Store().GetInt("updatedRateUsShowed", -1),
                Store().HasKey("rated") ? Store().GetString("rated") : "(none)"};
    }
};

TEST(RatePromptTest, OpensAfterTheListedLevelsAndLaterStoresNothingMore) {
    RateRig rig(1);
    rig.WinAndContinue("100");
    EXPECT_FALSE(rig.PromptOpen()) << "not a rating level";

    // The argument is evaluated before the call, so the list holds the count of levels passed
    // before the coming win.
    rig.WinAndContinue(std::to_string(rig.Flow().LevelsPassed()) + ",15");
    ASSERT_TRUE(rig.PromptOpen());
    EXPECT_EQ(rig.Store().GetInt("updatedRateUsShowed", 0), 1) << "the flow stores that it was shown";
    EXPECT_FALSE(rig.Store().HasKey("rated"));

    bool later = false;
    rig.Prompt().OnLater.Subscribe([&] { later = true; });
    // Taken once the prompt is open, so the shown flag is already in it and only the click's own
    // writes could make a difference.
    const auto before = rig.Snapshot();
    rig.Prompt().LaterButton().Click();
    EXPECT_TRUE(later);
    EXPECT_EQ(rig.Snapshot(), before) << "\"later\" stores nothing";
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(rig.PromptOpen());
    EXPECT_FALSE(rig.Rating().IsRated());
}

TEST(RatePromptTest, RateStoresRatedOpensTheStorePageAndTheGameAsksNoMore) {
    RateRig rig(1);
    // A cast to a reference throws if the game runs with another browser, so the test cannot go on
    // and open a real page.
    auto& browser = dynamic_cast<Platform::NullBrowser&>(rig.Session().Composition().Browser());
    int rated = 0;
    rig.Prompt().OnRate.Subscribe([&](int value) { rated = value; });
    rig.WinAndContinue(std::to_string(rig.Flow().LevelsPassed()));
    ASSERT_TRUE(rig.PromptOpen());

    rig.Prompt().RateButton().Click();
    EXPECT_EQ(rated, Screens::RatePanel::RATE_VALUE);
    EXPECT_EQ(rig.Store().GetString("rated"), "True");
    EXPECT_EQ(browser.Opened(),
              std::vector<std::string>{rig.Session().Composition().Settings().storePageUrl});
    EXPECT_EQ(browser.Opened().front(), "https://play.google.com/store/apps/details?id=com.krevolt.game");
    rig.Frames(FADE_FRAMES);
    EXPECT_FALSE(rig.PromptOpen());

    // Rated, the prompt never comes again, whatever the list says.
    rig.WinAndContinue(std::to_string(rig.Flow().LevelsPassed()));
    EXPECT_FALSE(rig.PromptOpen());
}

TEST(RatePromptTest, AnUpdatedPlayerIsAskedOnceAtTheRemoteLevelCount) {
    struct Case {
        // Measured against the minimum of 2 set below: a count of 2 is asked, 1 is not although a
        // level is won before the continue, and 2 with the shown flag stored is not asked again.
        int sinceUpdate;
        bool shownBefore;
        bool asked;
    } const cases[] = {{2, false, true}, {1, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceUpdate);
        RateRig rig(1, true, c.sinceUpdate);
        if (c.shownBefore) rig.Store().SetInt("updatedRateUsShowed", 1);
        ASSERT_TRUE(rig.Flow().IsRateUsUpdateUser());
        rig.Session().Composition().RemoteOverrides().Set("minLevelForRateUs", "2");
        // The listed levels are for the other players.
        rig.WinAndContinue("0,1,2,3,4,5");
        EXPECT_EQ(rig.PromptOpen(), c.asked);
    }
}

} // namespace
