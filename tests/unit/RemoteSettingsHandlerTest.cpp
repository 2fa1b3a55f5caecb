/*
 * Checks how the handler merges remote values with the copies in the key-value store, using real
 * files in a temporary folder. A test writes the JSON document, then builds a Start, whose
 * construction already runs one pass: remote values that differ from the stored ones are taken,
 * logged and flushed. Later changes need the document rewritten, UpdateNow called and a Frame run,
 * in that order, and an answer from the server brings two passes. The folder is the state that
 * lasts, so a second Start on it plays the next launch of the game.
 */
#include "remote/RemoteSettingsHandler.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Platform::FileRemoteSettings;
using Platform::KeyValueStore;
using Remote::RemoteSettingsHandler;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;
using IntList = RemoteSettingsHandler::IntList;
using TextList = RemoteSettingsHandler::TextList;

// Relative to the data folder; the tests write the document under this name and Start reads it
// from there.
constexpr const char* RemoteFile = "remote-settings.json";

// One start of the game: the store and the remote settings on the data folder, then the handler.
struct Start {
    // Members are built in the order they are declared, not in the order of this list, and that
    // order matters: the remote settings take the dispatcher, and the handler takes both the
    // remote settings and the store. The handler is destroyed first for the same reason. Whatever
    // a test wants the first pass to see must be on disk before this runs.
    explicit Start(const fs::path& data)
        : store(data), remote(data / RemoteFile, dispatcher, data / FileRemoteSettings::CACHE_FILE_NAME),
          handler(remote, store) {}
    // One frame: the remote service's answers arrive.
    void Frame() { dispatcher.Tick(); }

    Platform::MainThreadDispatcher dispatcher;
    KeyValueStore store;
    FileRemoteSettings remote;
    RemoteSettingsHandler handler;
};

// --- first start: values after creation, per remote document and stored copy ---

struct FirstStartCase {
    // Becomes the last part of the test's name, so it must be unique and hold letters, digits or
    // underscores only.
    std::string name;
    std::optional<std::string> remoteDocument;  // nothing: no document at all
    std::function<void(KeyValueStore&)> stored; // copies left by an earlier run
    // Runs after creation but before any Frame, so it sees the result of the first pass alone; a
    // case that needs more passes calls Frame itself.
    std::function<void(Start&, const LogCapture&)> check;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const FirstStartCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstStartTest : public ::testing::TestWithParam<FirstStartCase> {};

// The earlier store is flushed and closed before Start opens its own on the same folder, otherwise
// the copies would not be on disk to be read. The log capture has to exist before Start too,
// because the messages checked below are written while the handler is being created.
TEST_P(FirstStartTest, ValuesAfterCreation) {
    const FirstStartCase& c = GetParam();
    TempDataFolder folder;
    if (c.stored) {
        KeyValueStore earlier(folder.Path());
        c.stored(earlier);
        ASSERT_TRUE(earlier.Flush());
    }
    if (c.remoteDocument) folder.Write(RemoteFile, *c.remoteDocument);
    LogCapture logs;
    Start start(folder.Path());
    EXPECT_TRUE(logs.Has("remote settings inited"));
    EXPECT_TRUE(logs.Has("Remote settings updated!!!"));
    EXPECT_FALSE(start.store.HasUnsavedChanges()) << "the pass ends with a flush";
    c.check(start, logs);
}

std::vector<FirstStartCase> FirstStartCases() {
    return {
        {"NoRemoteValues",
         std::nullopt,
         {},
         [](Start& s, const LogCapture& logs) {
             // The remote defaults win over the stored defaults where the two differ, and are stored.
             EXPECT_EQ(s.handler.LevelsWithRate(), (IntList{2, 15, 100}));
             EXPECT_EQ(s.store.GetString("levelsWithRate", "?"), "2,15,100");
             EXPECT_TRUE(logs.Has("levels with rate updated! 2,15,100"));
             // The store gets the remote default of 12.5 while the property below still answers
             // 25: what is stored and what the game reads are separate for this value.
             EXPECT_EQ(s.store.GetFloat("ballSpeed", -1.0f), 12.5f);
             EXPECT_TRUE(logs.Has("Ball speed updated! 12.5"));
             EXPECT_EQ(s.handler.BallSpeed(), 25.0f);
             // Values whose remote default equals the stored default are not written at all.
             EXPECT_FALSE(s.store.HasKey("indicatorMaximum"));
             EXPECT_FALSE(s.store.HasKey("planetPrices"));
             EXPECT_EQ(s.handler.ABTestGroup(), "control");
             EXPECT_FALSE(s.store.HasKey("ab_test_group"));
             EXPECT_EQ(s.handler.PlanetPrices(),
                       (IntList{2500, 3000, 3500, 900, 2500, 3500, 4000, 5000, 6000}));
             EXPECT_EQ(s.handler.BallOpenPrices(), (IntList{1000, 1250, 1500, 2000, 2500}));
             EXPECT_EQ(s.handler.PresentNames().size(), 75u);
             EXPECT_EQ(s.handler.PresentNames()[1], "Soccer");
             EXPECT_EQ(s.handler.SpecPresentNames().size(), 21u);
             EXPECT_EQ(s.handler.LocNewsHeaders(),
                       (TextList{"We miss you...", "What’s up?!", "Having a tough day?"}));
             EXPECT_EQ(s.handler.PresentMinutes(), (IntList{6, 30, 180}));
             EXPECT_EQ(s.handler.PayCrystalsAmount(), 120);
             EXPECT_EQ(s.handler.IndicatorMaximum(), 1.08f);
             EXPECT_TRUE(s.handler.BallSpawnDelay());
             EXPECT_FALSE(s.handler.PayCrystalsOnLoose());
             EXPECT_EQ(s.handler.RewardCrystalsOnWatchInMarket(), 500);
             EXPECT_EQ(s.handler.GiftBallLevelsInterval(), 9);
         }},
        {"IndicatorMaximumWithinThreshold",
         R"({"indicatorMaximum":1.0805})",
         {},
         [](Start& s, const LogCapture& logs) {
             // 1.0805 is 0.0005 away from the default 1.08, too little to count as a change, so
             // nothing is stored or logged. The next case is 0.002 away and is taken.
             EXPECT_EQ(s.handler.IndicatorMaximum(), 1.08f);
             EXPECT_FALSE(s.store.HasKey("indicatorMaximum"));
             EXPECT_TRUE(logs.DevLinesStartingWith("indicator maximum updated!").empty());
         }},
        {"IndicatorMaximumBeyondThreshold",
         R"({"indicatorMaximum":1.082})",
         {},
         [](Start& s, const LogCapture& logs) {
             EXPECT_EQ(s.handler.IndicatorMaximum(), 1.082f);
             EXPECT_EQ(s.store.GetFloat("indicatorMaximum", -1.0f), 1.082f);
             EXPECT_TRUE(logs.Has("indicator maximum updated! 1.082"));
         }},
        {"FloatDifferenceEqualToThresholdIsNoChange", R"({"ballMassZeroTimer":0.001})",
         [](KeyValueStore& st) { st.SetFloat("ballMassZeroTimer", 0.0f); },
         [](Start& s, const LogCapture& logs) {
             // The stored copy is set to 0 so that the difference is the remote number itself,
             // with no rounding from a subtraction. A difference of exactly 0.001 counts as no
             // change, so the comparison has to be strict; the next case, at 0.0011, gets through.
             EXPECT_EQ(s.handler.BallMassZeroTimer(), 0.0f);
             EXPECT_TRUE(logs.DevLinesStartingWith("ball mass zero timer updated!").empty());
         }},
        {"FloatDifferenceJustAboveThreshold", R"({"ballMassZeroTimer":0.0011})",
         [](KeyValueStore& st) { st.SetFloat("ballMassZeroTimer", 0.0f); },
         [](Start& s, const LogCapture& logs) {
             EXPECT_EQ(s.handler.BallMassZeroTimer(), 0.0011f);
             EXPECT_TRUE(logs.Has("ball mass zero timer updated! 0.0011"));
         }},
        {"MusicVolumeHalfItsThresholdAway",
         R"({"musicVolume_2":0.005})",
         {},
         [](Start& s, const LogCapture& logs) {
             // The volume has a wider threshold of its own, 0.01 from the default of 0. Both 0.005
             // and exactly 0.01 are left alone, and 0.0101 is the first of the three cases to be
             // taken.
             EXPECT_EQ(s.handler.MusicVolume(), 0.0f);
             EXPECT_FALSE(s.store.HasKey("musicVolume_2"));
             EXPECT_TRUE(logs.DevLinesStartingWith("music volume updated").empty());
         }},
        {"MusicVolumeExactlyItsThresholdAway",
         R"({"musicVolume_2":0.01})",
         {},
         [](Start& s, const LogCapture&) { EXPECT_EQ(s.handler.MusicVolume(), 0.0f); }},
        {"MusicVolumeJustBeyondItsThreshold",
         R"({"musicVolume_2":0.0101})",
         {},
         [](Start& s, const LogCapture& logs) {
             EXPECT_EQ(s.handler.MusicVolume(), 0.0101f);
             EXPECT_TRUE(logs.Has("music volume updated: 0.0101"));
         }},
        {"InterTimeoutWithinItsThreshold",
         R"({"ad_InterTimeout":30.004})",
         {},
         [](Start& s, const LogCapture& logs) {
             // A gap of 0.004 s from the default 30 is below what this timeout reacts to.
             EXPECT_EQ(s.handler.AdInterTimeout(), 30.0f);
             EXPECT_TRUE(logs.DevLinesStartingWith("Inter timeout updated!").empty());
         }},
        {"RewardTimeoutExactlyItsThresholdAway", R"({"ad_RewardTimeout":0.005})",
         [](KeyValueStore& st) { st.SetFloat("ad_RewardTimeout", 0.0f); },
         [](Start& s, const LogCapture&) { EXPECT_EQ(s.handler.AdRewardTimeout(), 0.0f); }},
        {"RewardTimeoutJustBeyondItsThreshold", R"({"ad_RewardTimeout":0.0051})",
         [](KeyValueStore& st) { st.SetFloat("ad_RewardTimeout", 0.0f); },
         [](Start& s, const LogCapture& logs) {
             // The reward timeout turns at 0.005: that very difference is ignored in the case
             // before, and 0.0051 is taken. The general 0.001 threshold would have let both
             // through.
             EXPECT_EQ(s.handler.AdRewardTimeout(), 0.0051f);
             EXPECT_TRUE(logs.Has("Reward timeout updated! 0.0051"));
         }},
        {"PayCrystalsAmountOfZeroIgnored", R"({"payCrystalsAmount":0})",
         [](KeyValueStore& st) { st.SetInt("payCrystalsAmount", 200); },
         [](Start& s, const LogCapture& logs) {
             // Zero lies inside the range this value accepts, so it draws no range warning, but it
             // is still not taken as an amount. The stored 200 stays in the handler and in the
             // store, and no change is logged.
             EXPECT_EQ(s.handler.PayCrystalsAmount(), 200);
             EXPECT_EQ(s.store.GetInt("payCrystalsAmount", -1), 200);
             EXPECT_TRUE(logs.DevLinesStartingWith("pay crystals updated!").empty());
         }},
        {"PayCrystalsAmountTaken",
         R"({"payCrystalsAmount":150})",
         {},
         [](Start& s, const LogCapture& logs) {
             EXPECT_EQ(s.handler.PayCrystalsAmount(), 150);
             EXPECT_TRUE(logs.Has("pay crystals updated! 150"));
         }},
        {"EmptyABTestGroupKeepsControl",
         R"({"ab_test_group":""})",
         {},
         [](Start& s, const LogCapture&) {
             // An empty group name is treated as no answer: it replaces neither the default here
             // nor the stored group in the next case.
             EXPECT_EQ(s.handler.ABTestGroup(), "control");
             EXPECT_FALSE(s.store.HasKey("ab_test_group"));
         }},
        {"EmptyABTestGroupKeepsStoredGroup", R"({"ab_test_group":""})",
         [](KeyValueStore& st) { st.SetString("ab_test_group", "A"); },
         [](Start& s, const LogCapture&) { EXPECT_EQ(s.handler.ABTestGroup(), "A"); }},
        {"ABTestGroupReplacedSilently",
         R"({"ab_test_group":"B"})",
         {},
         [](Start& s, const LogCapture& logs) {
             // A new group is taken and stored, but CHANGE_MESSAGES has no line for it.
             EXPECT_EQ(s.handler.ABTestGroup(), "B");
             EXPECT_EQ(s.store.GetString("ab_test_group"), "B");
             EXPECT_TRUE(logs.Warnings().empty());
         }},
        {"ShorterRewardCrystals",
         R"({"reward_crystals":"50,75"})",
         {},
         [](Start& s, const LogCapture& logs) {
             // The received list equals the first two of the eight default amounts. A comparison
             // that stopped at the end of the shorter list would find no difference and keep all
             // eight, so the length has to count as well.
             EXPECT_EQ(s.handler.RewardCrystals(), (IntList{50, 75}));
             EXPECT_EQ(s.store.GetString("reward_crystals"), "50,75");
             EXPECT_TRUE(logs.Has("reward crystals updated! 50,75"));
         }},
        {"LevelsWithRateStoredAsReceived",
         R"({"levelsWithRate":"4, 8,16"})",
         {},
         [](Start& s, const LogCapture& logs) {
             // The space before 8 is accepted when the items are read as ints, yet the store and
             // the log get the text exactly as it was received, not a list written anew from the
             // ints.
             EXPECT_EQ(s.handler.LevelsWithRate(), (IntList{4, 8, 16}));
             EXPECT_EQ(s.store.GetString("levelsWithRate"), "4, 8,16");
             EXPECT_TRUE(logs.Has("levels with rate updated! 4, 8,16"));
         }},
        {"TextListKeepsEmptyItemsAndApostrophe",
         R"({"loc_notification_news_headers":"What’s up?!,, Bye ","loc_notification_daily_texts":""})",
         {},
         [](Start& s, const LogCapture& logs) {
             // Text lists are split at commas and nothing else: two commas in a row give an empty
             // item, and the spaces around Bye are kept. Int lists are stricter, since there an
             // empty item is an error.
             EXPECT_EQ(s.handler.LocNewsHeaders(), (TextList{"What’s up?!", "", " Bye "}));
             EXPECT_EQ(s.store.GetString("loc_notification_news_headers"), "What’s up?!,, Bye ");
             EXPECT_TRUE(logs.Has("news headers updated! What’s up?!,, Bye "));
             // An empty remote list is one empty item.
             EXPECT_EQ(s.handler.LocDailyTexts(), (TextList{""}));
             // The fallback text would show up if the key were missing, so this proves that an
             // empty string was really stored.
             EXPECT_EQ(s.store.GetString("loc_notification_daily_texts", "?"), "");
         }},
        {"BoolStoredAsText",
         R"({"payCrystalsOnLoose":true,"ballSpawnDelay":false})",
         {},
         [](Start& s, const LogCapture& logs) {
             EXPECT_TRUE(s.handler.PayCrystalsOnLoose());
             EXPECT_FALSE(s.handler.BallSpawnDelay());
             // Bools go into the store as the words True and False with a capital letter; a reader
             // of the store has to use the text getter for them.
             EXPECT_EQ(s.store.GetString("payCrystalsOnLoose"), "True");
             EXPECT_EQ(s.store.GetString("ballSpawnDelay"), "False");
             EXPECT_TRUE(logs.Has("pay crystals on loose updated! True"));
             EXPECT_TRUE(logs.Has("ball spawn delay updated! False"));
         }},
        {"FixedProperties",
         R"({"ad_EndLevelStartFrom":7,"ballSpeed":40,"specPresentNLevels":9})",
         {},
         [](Start& s, const LogCapture& logs) {
             // Three kinds of fixed property. The start level and the ball speed store and log the
             // remote value, 7 and 40, while their getters keep answering 4 and 25. The special
             // present interval is not even stored, although the document holds a 9.
             EXPECT_EQ(s.handler.AdEndLevelStartFrom(), 4);
             EXPECT_EQ(s.store.GetInt("ad_EndLevelStartFrom"), 7);
             EXPECT_TRUE(logs.Has("AD level start from updated! 7"));
             EXPECT_EQ(s.handler.BallSpeed(), 25.0f);
             EXPECT_EQ(s.store.GetFloat("ballSpeed"), 40.0f);
             EXPECT_EQ(s.handler.SpecPresentNLevels(), 5);
             EXPECT_FALSE(s.store.HasKey("specPresentNLevels"));
         }},
        {"OnUpdateOnEveryPass",
         R"({"crystalsMultFactor":3})",
         {},
         [](Start& s, const LogCapture&) {
             // Subscribed after creation, so the first pass is not counted. The answer to the read
             // made at creation waits for the first Frame and brings two passes; the explicit
             // update brings two more, making 4.
             int raised = 0;
             s.handler.OnUpdate.Subscribe([&] { ++raised; });
             // The answer of the first read: "updated" and "completed from the server", one pass each,
             // though nothing changes any more.
             s.Frame();
             EXPECT_EQ(raised, 2);
             s.remote.UpdateNow();
             s.Frame();
             EXPECT_EQ(raised, 4);
             EXPECT_EQ(s.handler.CrystalsMultFactor(), 3);
         }},
    };
}

// Without this generator the cases would be named by their index, and a failure would be harder to
// place.
INSTANTIATE_TEST_SUITE_P(RemoteSettingsHandler, FirstStartTest, ::testing::ValuesIn(FirstStartCases()),
                         [](const auto& info) { return info.param.name; });

// --- later runs and updates ---

// Every value different from its default.
constexpr const char* ChangedDocument = R"({
  "rewardCrystalsOnWatchInMarket": 650, "giftBallLevelsInterval": 7, "ab_test_group": "B",
  "ad_ContinueType": 1, "ad_CrystalsMultType": 0, "ad_KeyRewardType": 2, "ad_EndLevelType": 1,
  "ad_InterTimeout": 40.5, "ad_RewardTimeout": 50.25, "ad_EndLevelStartFrom": 6,
  "ballSpeed": 30, "endLevelDelay": 1.5, "ballSpawnDelay": false, "interstageDelay": 3.5,
  "endLevelTimer": 12, "indicatorMinimum": 0.25, "indicatorMaximum": 1.2, "payCrystalsAmount": 90,
  "trajectoryWidth": 0.2, "trajectoryLength": 11, "ballMassZeroTimer": 0.3, "dominosLeftCount": 2,
  "payCrystalsOnLoose": true, "ballOpenPrice": 1750, "ballOpenPrices": "900,1100",
  "planetPrices": "100,200,300", "crystalsMultFactor": 3, "crystalsMultFrom": 12,
  "levelsWithRate": "4,20", "notify_Hour": 18, "minLevelForRateUs": 3, "musicVolume_2": 0.75,
  "loc_notification_news_headers": "Hi,What’s new?", "loc_notification_news_texts": "A,B",
  "loc_notification_daily_headers": "Gift", "loc_notification_daily_texts": "Open it",
  "present_names": "c50,Soccer", "spec_present_names": "c300", "present_minutes": "5,10",
  "reward_crystals": "60,70"
})";

// Shared by the tests that load ChangedDocument, both right after loading and after a restart, so
// an edit to that document has to be repeated here. The single ball open price is not checked
// through the handler; the restart test looks for its 1750 in the store.
void ExpectChangedValues(const RemoteSettingsHandler& h) {
    EXPECT_EQ(h.RewardCrystalsOnWatchInMarket(), 650);
    EXPECT_EQ(h.GiftBallLevelsInterval(), 7);
    EXPECT_EQ(h.ABTestGroup(), "B");
    EXPECT_EQ(h.AdContinueType(), 1);
    EXPECT_EQ(h.AdCrystalsMultType(), 0);
    EXPECT_EQ(h.AdKeyRewardType(), 2);
    EXPECT_EQ(h.AdEndLevelType(), 1);
    EXPECT_EQ(h.AdInterTimeout(), 40.5f);
    EXPECT_EQ(h.AdRewardTimeout(), 50.25f);
    // The document says 6 for this one and 30 for the ball speed below, but both getters are
    // fixed.
    EXPECT_EQ(h.AdEndLevelStartFrom(), 4);
    EXPECT_EQ(h.BallSpeed(), 25.0f);
    EXPECT_EQ(h.EndLevelDelay(), 1.5f);
    EXPECT_FALSE(h.BallSpawnDelay());
    EXPECT_EQ(h.InterstageDelay(), 3.5f);
    EXPECT_EQ(h.EndLevelTimer(), 12.0f);
    EXPECT_EQ(h.IndicatorMinimum(), 0.25f);
    EXPECT_EQ(h.IndicatorMaximum(), 1.2f);
    EXPECT_EQ(h.PayCrystalsAmount(), 90);
    EXPECT_EQ(h.TrajectoryWidth(), 0.2f);
    EXPECT_EQ(h.TrajectoryLength(), 11.0f);
    EXPECT_EQ(h.BallMassZeroTimer(), 0.3f);
    EXPECT_EQ(h.DominosLeftCount(), 2);
    EXPECT_TRUE(h.PayCrystalsOnLoose());
    EXPECT_EQ(h.BallOpenPrices(), (IntList{900, 1100}));
    EXPECT_EQ(h.PlanetPrices(), (IntList{100, 200, 300}));
    EXPECT_EQ(h.CrystalsMultFactor(), 3);
    EXPECT_EQ(h.CrystalsMultFrom(), 12);
    EXPECT_EQ(h.LevelsWithRate(), (IntList{4, 20}));
    EXPECT_EQ(h.NotifyHour(), 18);
    EXPECT_EQ(h.MinLevelForRateUs(), 3);
    EXPECT_EQ(h.MusicVolume(), 0.75f);
    EXPECT_EQ(h.LocNewsHeaders(), (TextList{"Hi", "What’s new?"}));
    EXPECT_EQ(h.LocNewsTexts(), (TextList{"A", "B"}));
    EXPECT_EQ(h.LocDailyHeaders(), (TextList{"Gift"}));
    EXPECT_EQ(h.LocDailyTexts(), (TextList{"Open it"}));
    EXPECT_EQ(h.PresentNames(), (TextList{"c50", "Soccer"}));
    EXPECT_EQ(h.SpecPresentNames(), (TextList{"c300"}));
    EXPECT_EQ(h.PresentMinutes(), (IntList{5, 10}));
    EXPECT_EQ(h.RewardCrystals(), (IntList{60, 70}));
}

// Every change message of the pass starts with one of these.
const std::vector<std::string> CHANGE_MESSAGES = {"planet prices updated",
                                                  "ball open prices updated!",
                                                  "Ball speed updated!",
                                                  "end level delay updated!",
                                                  "ball spawn delay updated!",
                                                  "interstage delay updated!",
                                                  "end level timer updated!",
                                                  "indicator minimum updated!",
                                                  "indicator maximum updated!",
                                                  "pay crystals updated!",
                                                  "trajectory width changed!",
                                                  "music volume updated:",
                                                  "trajectory length updated!",
                                                  "ball mass zero timer updated!",
                                                  "dominos left count updated!",
                                                  "continue ad type updated!",
                                                  "level end ad type updated!",
                                                  "keys reward ad type updated!",
                                                  "crystals mult ad type updated!",
                                                  "Inter timeout updated!",
                                                  "Reward timeout updated!",
                                                  "AD level start from updated!",
                                                  "pay crystals on loose updated!",
                                                  "Ball open price updated!",
                                                  "Crystals mult factor updated!",
                                                  "Crystals mult from updated!",
                                                  "levels with rate updated!",
                                                  "notify hour updated!",
                                                  "min levels for rate us",
                                                  "present names updated!",
                                                  "special present names updated!",
                                                  "present minutes updated!",
                                                  "reward crystals updated!",
                                                  "news headers updated!",
                                                  "news text updated!",
                                                  "daily headers updated!",
                                                  "daily texts updated!"};

// Gathers the lines message by message, so the result follows the order of the table and not that
// of the log. A line is added once for each message it starts with, so no entry of the table may
// be the beginning of another, or the counts in the restart test would come out too high.
std::vector<std::string> ChangeLines(const LogCapture& logs) {
    std::vector<std::string> lines;
    for (const std::string& message : CHANGE_MESSAGES)
        for (std::string& line : logs.DevLinesStartingWith(message))
            lines.push_back(std::move(line));
    return lines;
}

// Three readings of one folder, each in its own scope: the run that receives the values, a bare
// store opened on what that run left behind, and a new run. Closing the first run before the store
// is opened makes sure the file is what gets read.
TEST(RemoteSettingsHandlerRestart, EveryChangedValueIsReadBackFromTheStore) {
    TempDataFolder folder;
    folder.Write(RemoteFile, ChangedDocument);
    {
        LogCapture logs;
        Start first(folder.Path());
        ExpectChangedValues(first.handler);
        // The document changes 40 values and the table has 37 messages: the market watch reward,
        // the gift ball interval and the test group change without one. A new value that logs its
        // change needs an entry in the table as well.
        EXPECT_EQ(ChangeLines(logs).size(), CHANGE_MESSAGES.size()) << "each value announces its change once";
        EXPECT_TRUE(logs.Has("planet prices updated"));
        EXPECT_TRUE(logs.Has("trajectory length updated!"));
        EXPECT_TRUE(logs.Has("min levels for rate us 3"));
    }
    {
        // What the file holds, in the stored encodings.
        KeyValueStore store(folder.Path());
        EXPECT_EQ(store.GetInt("rewardCrystalsOnWatchInMarket"), 650);
        EXPECT_EQ(store.GetString("ab_test_group"), "B");
        EXPECT_EQ(store.GetFloat("ballSpeed"), 30.0f);
        EXPECT_EQ(store.GetString("ballSpawnDelay"), "False");
        EXPECT_EQ(store.GetString("payCrystalsOnLoose"), "True");
        // The handler check above skips this value, so the store is where it is verified.
        EXPECT_EQ(store.GetInt("ballOpenPrice"), 1750);
        EXPECT_EQ(store.GetString("planetPrices"), "100,200,300");
        EXPECT_EQ(store.GetString("levelsWithRate"), "4,20");
        EXPECT_EQ(store.GetString("loc_notification_news_headers"), "Hi,What’s new?");
        EXPECT_EQ(store.GetFloat("musicVolume_2"), 0.75f);
    }
    LogCapture logs;
    // The same document is still in the folder, so this run compares equal values throughout. A
    // value whose stored form did not read back as the same value would show up as a new change
    // line.
    Start second(folder.Path());
    ExpectChangedValues(second.handler);
    // The stored copies already held the remote values: nothing is announced as changed.
    EXPECT_EQ(ChangeLines(logs), std::vector<std::string>{});
}

TEST(RemoteSettingsHandlerUpdate, BallSpeedChangeIsAnnouncedAndStoredWhileThePropertyStaysFixed) {
    TempDataFolder folder;
    Start start(folder.Path());
    std::vector<float> announced;
    const RemoteSettingsHandler* sender = nullptr;
    start.handler.BallSpeedChanged.Subscribe([&](const RemoteSettingsHandler& h, float speed) {
        sender = &h;
        announced.push_back(speed);
    });
    // Lets the answer to the read made at creation arrive first. The listener is already
    // subscribed, so a ball speed change announced here would add a second entry and fail the
    // check below.
    start.Frame();
    folder.Write(RemoteFile, R"({"ballSpeed":31.5})");
    start.remote.UpdateNow();
    start.Frame();
    // The update runs two passes. The first finds 31.5 against the stored 12.5, stores it and
    // announces it; the second then compares 31.5 with 31.5. The listener gets the received speed,
    // not the property's fixed 25.
    EXPECT_EQ(announced, std::vector<float>{31.5f}) << "the second pass of the same answer finds no change";
    EXPECT_EQ(sender, &start.handler);
    EXPECT_EQ(start.store.GetFloat("ballSpeed"), 31.5f);
    EXPECT_EQ(start.handler.BallSpeed(), 25.0f);
}

// With no document at the start, the eight default amounts are in use until the update brings
// three. The new list replaces the old one whole, so items from the fourth on must not linger.
TEST(RemoteSettingsHandlerUpdate, ListsAreReplacedNotEdited) {
    TempDataFolder folder;
    Start start(folder.Path());
    const IntList kept = start.handler.RewardCrystals();
    folder.Write(RemoteFile, R"({"reward_crystals":"1,2,3"})");
    start.remote.UpdateNow();
    start.Frame();
    EXPECT_EQ(start.handler.RewardCrystals(), (IntList{1, 2, 3}));
    EXPECT_EQ(kept, (IntList{50, 75, 100, 150, 200, 250, 300, 350}));
}

TEST(RemoteSettingsHandlerBadInput, IntListItemThatIsNoIntKeepsThePreviousListAndTheRestOfThePassRuns) {
    TempDataFolder folder;
    folder.Write(RemoteFile, ChangedDocument);
    Start start(folder.Path());
    start.Frame();
    int passes = 0;
    // Subscribed after the first Frame, so the passes of the first answer are not in the count.
    start.handler.OnUpdate.Subscribe([&] { ++passes; });

    LogCapture logs;
    std::string document = ChangedDocument;
    // The numbers are the lengths of the texts being replaced, quotes included: 7, 13 and 20. They
    // must be changed together with the texts, or the result is no longer the intended JSON. If a
    // text is gone from ChangedDocument, find returns npos and replace throws, which stops the
    // test.
    document.replace(document.find("\"60,70\""), 7, "\"60,x7,70\"");
    document.replace(document.find("\"100,200,300\""), 13, "\"\"");
    // A good change placed beside the two bad lists, to show that they do not end the pass early.
    document.replace(document.find("\"endLevelDelay\": 1.5"), 20, "\"endLevelDelay\": 2.5");
    folder.Write(RemoteFile, document);
    start.remote.UpdateNow();
    start.Frame();

    // One bad item refuses the whole list: 60 and 70 are readable in the new text too, but what is
    // kept is the previous list and not the items that could be read.
    EXPECT_EQ(start.handler.RewardCrystals(), (IntList{60, 70}));
    EXPECT_EQ(start.handler.PlanetPrices(), (IntList{100, 200, 300}))
        << "an empty int list is a bad item too";
    EXPECT_EQ(start.handler.EndLevelDelay(), 2.5f) << "the pass goes on after a bad list";
    EXPECT_EQ(passes, 2);
    // Items that are not ints are warned about again in each pass, so two passes give two
    // warnings. This differs from values out of range, which are reported once however often they
    // are seen.
    EXPECT_EQ(logs.Warnings({"\"reward_crystals\"", "\"x7\"", "not a decimal int"}).size(), 2u)
        << "once per pass";
    EXPECT_EQ(logs.Warnings({"\"planetPrices\"", "item \"\""}).size(), 2u);

    // A second store on the same folder sees what has reached the disk, so the refused texts were
    // not written there either, while the good delay was.
    KeyValueStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetString("reward_crystals"), "60,70");
    EXPECT_EQ(reopened.GetString("planetPrices"), "100,200,300");
    EXPECT_EQ(reopened.GetFloat("endLevelDelay"), 2.5f);
}

TEST(RemoteSettingsHandlerBadInput, DamagedStoredListFallsBackToTheBuiltInList) {
    TempDataFolder folder;
    {
        KeyValueStore earlier(folder.Path());
        // The first and last items are fine, but a stored list is refused as a whole just like a
        // remote one. The built-in list takes its place, and the single pass of creation gives a
        // single warning.
        earlier.SetString("present_minutes", "6,thirty,180");
        ASSERT_TRUE(earlier.Flush());
    }
    LogCapture logs;
    Start start(folder.Path());
    EXPECT_EQ(start.handler.PresentMinutes(), (IntList{6, 30, 180}));
    EXPECT_EQ(logs.Warnings({"\"present_minutes\"", "\"thirty\""}).size(), 1u);
}

TEST(RemoteSettingsHandlerBadInput, DamagedDocumentChangesNothingNowOrAtTheNextStart) {
    TempDataFolder folder;
    folder.Write(RemoteFile, ChangedDocument);
    const fs::path file = folder.Path() / RemoteFile;
    {
        Start start(folder.Path());
        start.Frame();
        int passes = 0;
        start.handler.OnUpdate.Subscribe([&] { ++passes; });
        LogCapture logs;
        // Cut off after a colon, so the text as a whole does not parse. The complete ballSpeed
        // before the cut must not be picked out and used: a document is taken entirely or not at
        // all.
        folder.Write(RemoteFile, R"({"ballSpeed": 30, "endLevelDelay": )");
        start.remote.UpdateNow();
        start.Frame();
        ExpectChangedValues(start.handler);
        EXPECT_EQ(passes, 0) << "an answer that is not from the server runs no pass";
        EXPECT_FALSE(start.remote.WasLastUpdatedFromServer());
        ASSERT_EQ(logs.Warnings({file.string(), "not valid JSON", "keeping the previous values"}).size(), 1u);
    }
    LogCapture logs;
    // The broken file is still in the folder at this start. If it were treated like a missing
    // document, the remote defaults would differ from the stored copies and overwrite them, as in
    // the first start without remote values. No change line may appear, so the last good values
    // have to stand in for the unreadable ones.
    Start next(folder.Path());
    ExpectChangedValues(next.handler);
    EXPECT_EQ(ChangeLines(logs), std::vector<std::string>{});
    EXPECT_EQ(logs.Warnings({file.string(), "not valid JSON"}).size(), 1u);
}

TEST(RemoteSettingsHandlerBadInput, ValueOfTheWrongKindKeepsThePreviousValue) {
    TempDataFolder folder;
    folder.Write(RemoteFile, ChangedDocument);
    Start start(folder.Path());
    start.Frame();
    LogCapture logs;
    // Each value is valid JSON of a kind its key does not accept: text for an int, an array and a
    // bare number for lists kept as text, a bool for a float, a number for the group and a word
    // for a bool. No conversion is attempted.
    folder.Write(RemoteFile, R"({"payCrystalsAmount":"lots","ballOpenPrices":[1,2],"indicatorMinimum":true,
        "ab_test_group":5,"payCrystalsOnLoose":"yes","levelsWithRate":4})");
    start.remote.UpdateNow();
    start.Frame();
    EXPECT_EQ(start.handler.PayCrystalsAmount(), 90);
    EXPECT_EQ(start.handler.BallOpenPrices(), (IntList{900, 1100}));
    EXPECT_EQ(start.handler.IndicatorMinimum(), 0.25f);
    EXPECT_EQ(start.handler.ABTestGroup(), "B");
    EXPECT_TRUE(start.handler.PayCrystalsOnLoose());
    EXPECT_EQ(start.handler.LevelsWithRate(), (IntList{4, 20}));
    const std::string file = (folder.Path() / RemoteFile).string();
    // A warning must name both the file and the key. How many there are is left open, since the
    // update runs more than one pass.
    for (const char* key : {"\"payCrystalsAmount\"", "\"ballOpenPrices\"", "\"indicatorMinimum\"",
                            "\"ab_test_group\"", "\"payCrystalsOnLoose\"", "\"levelsWithRate\""})
        EXPECT_FALSE(logs.Warnings({file, key}).empty()) << key;
    // Keys left out of the new document are back at their remote defaults.
    EXPECT_EQ(start.handler.CrystalsMultFactor(), 5);
}

// Values outside what the game can play with are not taken: the default stays, with one warning naming
// the key, however many passes see the same value.
TEST(RemoteSettingsHandlerBadInput, ValuesOutOfRangeKeepTheDefaultWithOneWarning) {
    // The two indicator values are each inside their own range here; they are refused because the
    // minimum 2 is above the maximum 1.5, and then both fall back. 3e38 still fits a float, so it
    // is the range of 0 to 60 that stops it.
    TempDataFolder folder;
    folder.Write(RemoteFile, R"({"indicatorMinimum":2,"indicatorMaximum":1.5,"endLevelDelay":3e38,
        "payCrystalsAmount":-50,"crystalsMultFactor":-4,"musicVolume_2":7,"interstageDelay":-1,
        "notify_Hour":25,"dominosLeftCount":-3,"ballOpenPrices":"1000,-5","reward_crystals":"-1",
        "present_minutes":"5,-10","levelsWithRate":"-2","ad_InterTimeout":1e9})");
    LogCapture logs;
    Start start(folder.Path());
    // One pass at creation and two for each of the two answers make five passes over the same
    // values, which is what the single warning per key is measured against.
    start.Frame();
    start.remote.UpdateNow();
    start.Frame();
    const RemoteSettingsHandler& h = start.handler;
    EXPECT_EQ(h.IndicatorMinimum(), 0.3f);
    EXPECT_EQ(h.IndicatorMaximum(), 1.08f);
    EXPECT_EQ(h.EndLevelDelay(), 1.0f);
    EXPECT_EQ(h.PayCrystalsAmount(), 120);
    EXPECT_EQ(h.CrystalsMultFactor(), 5);
    EXPECT_EQ(h.MusicVolume(), 0.0f);
    EXPECT_EQ(h.InterstageDelay(), 2.0f);
    EXPECT_EQ(h.NotifyHour(), 20);
    EXPECT_EQ(h.DominosLeftCount(), 0);
    EXPECT_EQ(h.BallOpenPrices(), (IntList{1000, 1250, 1500, 2000, 2500}));
    EXPECT_EQ(h.RewardCrystals(), (IntList{50, 75, 100, 150, 200, 250, 300, 350}));
    EXPECT_EQ(h.PresentMinutes(), (IntList{6, 30, 180}));
    // A refused value falls back to the built-in list, which starts with 3, and not to the remote
    // default that starts with 2. In the other lists too, one item out of range is enough: 1000 is
    // fine, but the -5 after it discards both.
    EXPECT_EQ(h.LevelsWithRate(), (IntList{3, 15, 100}));
    EXPECT_EQ(h.AdInterTimeout(), 30.0f);
    // The texts are fragments of the warnings, long enough to pin down the key and, for most, the
    // value. The indicator pair shares one warning that names both keys.
    for (const char* key :
         {"\"indicatorMinimum\" 2 is above \"indicatorMaximum\" 1.5", "\"endLevelDelay\" 3e+38 is outside",
          "\"payCrystalsAmount\" -50 is outside", "\"crystalsMultFactor\" -4 is outside",
          "\"musicVolume_2\" 7 is outside", "\"interstageDelay\" -1 is outside",
          "\"notify_Hour\" 25 is outside", "\"dominosLeftCount\" -3 is outside",
          "\"ballOpenPrices\" \"1000,-5\" has an item outside", "\"reward_crystals\"", "\"present_minutes\"",
          "\"levelsWithRate\"", "\"ad_InterTimeout\""})
        EXPECT_EQ(logs.Warnings({"remote settings: ", key}).size(), 1u) << key;
    // Nothing out of range was stored for the next start.
    EXPECT_FALSE(start.store.HasKey("endLevelDelay") && start.store.GetFloat("endLevelDelay") > 60.0f);
    // Missing keys pass both checks: HasKey guards the delay, and the fallback of 0 stands in for
    // the amount.
    EXPECT_GE(start.store.GetInt("payCrystalsAmount", 0), 0);
}

// Every ranged value at each end of its range: one step beyond is refused with its range and default
// named, the end itself is taken.
TEST(RemoteSettingsHandlerBadInput, EachRangeEndsWhereItSays) {
    // The texts are used as they stand, both as JSON and inside the expected warning, so list
    // values carry their own quotes and numbers are spelled the way the warning prints them.
    struct Row {
        const char* key;
        // Written as low..high, the form the warning uses; the test also cuts it in two to get the
        // end values.
        const char* range;
        const char* builtIn;
        const char* below; // nothing: no value of the kind lies beyond
        const char* above;
        bool list = false;
    };
    // Where the upper end is 2147483647, the largest 32-bit int, a number above it would not be an
    // int at all, so those rows have nothing above. The default for ballSpeed is the 12.5 that
    // gets stored, not the 25 the property answers.
    const std::vector<Row> rows = {
        {"rewardCrystalsOnWatchInMarket", "0..2147483647", "500", "-1", nullptr},
        {"giftBallLevelsInterval", "1..2147483647", "9", "0", nullptr},
        {"ballSpeed", "0..1000", "12.5", "-1", "1001"},
        {"endLevelDelay", "0..60", "1", "-1", "61"},
        {"interstageDelay", "0..60", "2", "-0.5", "60.5"},
        {"endLevelTimer", "0..600", "10", "-1", "601"},
        {"indicatorMinimum", "0..10", "0.3", "-1", "11"},
        {"indicatorMaximum", "0.01..10", "1.08", "0", "11"},
        {"payCrystalsAmount", "0..2147483647", "120", "-1", nullptr},
        {"trajectoryWidth", "0..10", "0.1", "-1", "11"},
        {"musicVolume_2", "0..1", "0", "-0.1", "1.5"},
        {"trajectoryLength", "0..100", "9", "-1", "101"},
        {"ballMassZeroTimer", "0..60", "0.1", "-1", "61"},
        {"dominosLeftCount", "0..50000", "0", "-1", "50001"},
        {"ad_InterTimeout", "0..600", "30", "-1", "601"},
        {"ad_RewardTimeout", "0..600", "45", "-1", "601"},
        {"ad_EndLevelStartFrom", "0..2147483647", "2", "-1", nullptr},
        {"ballOpenPrice", "0..2147483647", "1500", "-1", nullptr},
        {"crystalsMultFactor", "1..1000", "5", "0", "1001"},
        {"crystalsMultFrom", "0..2147483647", "10", "-1", nullptr},
        {"notify_Hour", "0..23", "20", "-1", "24"},
        {"minLevelForRateUs", "0..2147483647", "2", "-1", nullptr},
        {"planetPrices", "0..2147483647", "\"2500,3000,3500,900,2500,3500,4000,5000,6000\"", "\"1,-1\"",
         nullptr, true},
        {"ballOpenPrices", "0..2147483647", "\"1000,1250,1500,2000,2500\"", "\"-1\"", nullptr, true},
        {"present_minutes", "0..525600", "\"6,30,180\"", "\"-1,5\"", "\"5,525601\"", true},
        {"reward_crystals", "0..2147483647", "\"50,75,100,150,200,250,300,350\"", "\"-1\"", nullptr, true},
    };
    // One document of every row's value that `pick` gives, leaving out the empty ones.
    const auto document = [&](const std::function<std::string(const Row&)>& pick) {
        // The first value written opens the object and later ones start with a comma. Testing the
        // text for being empty, and not the row's index, keeps this right when the first rows are
        // left out.
        std::string text;
        for (const Row& row : rows)
            if (const std::string value = pick(row); !value.empty())
                text += (text.empty() ? "{\"" : ",\"") + std::string(row.key) + "\":" + value;
        return text + "}";
    };
    const auto refusals = [&](const std::string& json) {
        // A new folder for each document, so that values stored from one do not become the stored
        // copies of the next. The capture starts before creation, as most refusals are expected in
        // that first pass, and the Frame adds two passes that must not repeat them.
        TempDataFolder folder;
        folder.Write(RemoteFile, json);
        LogCapture logs;
        Start start(folder.Path());
        start.Frame();
        return logs.Warnings({"remote settings: "});
    };
    for (const bool low : {true, false}) {
        SCOPED_TRACE(low ? "below" : "above");
        // Gives an empty text for a row with nothing beyond this end, which drops the row from the
        // document and from the expected warnings alike.
        const auto beyond = [&](const Row& row) {
            const char* value = low ? row.below : row.above;
            return std::string(value ? value : "");
        };
        std::vector<std::string> expected;
        // The whole line is built, so range and default are checked along with the key. For the
        // ball speed from below it reads: remote settings: "ballSpeed" -1 is outside 0..1000;
        // using the default 12.5.
        for (const Row& row : rows)
            if (const std::string value = beyond(row); !value.empty())
                expected.push_back("remote settings: \"" + std::string(row.key) + "\" " + value +
                                   (row.list ? " has an item outside " : " is outside ") + row.range +
                                   "; using the default " + row.builtIn);
        const std::vector<std::string> seen = refusals(document(beyond));
        // Counting each expected line catches missing and repeated ones; comparing the sizes
        // afterwards catches warnings nobody expected.
        for (const std::string& line : expected)
            EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 1) << line;
        EXPECT_EQ(seen.size(), expected.size());

        // The end itself is taken.
        const std::vector<std::string> atEnd = refusals(document([&](const Row& row) {
            const std::string range = row.range;
            // Looks for two dots in a row, so the decimal point in 0.01..10 is passed over and the
            // ends come out as 0.01 and 10.
            const std::size_t dots = range.find("..");
            const std::string end = low ? range.substr(0, dots) : range.substr(dots + 2);
            // A list is tested with the end value as its one item.
            return row.list ? "\"" + end + "\"" : end;
        }));
        // The indicator pair must hold at the ends as well: 0 with 0.01 from below, and 10 with 10
        // from above. Equal values draw no warning, so the minimum is refused only when it is
        // strictly greater.
        EXPECT_EQ(atEnd, std::vector<std::string>{});
    }
}

// A stored copy out of range (left by a build that took any remote value) is not played with either.
TEST(RemoteSettingsHandlerBadInput, StoredValuesOutOfRangeAreReplacedByTheBuiltInOnes) {
    // The document repeats the built-in values, so the first pass has no remote novelty to apply
    // and the bad numbers can come from the store alone.
    TempDataFolder folder;
    {
        KeyValueStore earlier(folder.Path());
        earlier.SetFloat("endLevelDelay", 3e38f);
        earlier.SetInt("crystalsMultFactor", -4);
        // Each of these two is within its own range; it is the minimum 1 above the maximum 0.5
        // that makes the pair unusable, and both are replaced.
        earlier.SetFloat("indicatorMinimum", 1.0f);
        earlier.SetFloat("indicatorMaximum", 0.5f);
        earlier.SetString("planetPrices", "-1,2");
        ASSERT_TRUE(earlier.Flush());
    }
    // A remote document that holds none of them: the stored copies are what the game plays with.
    folder.Write(RemoteFile, R"({"endLevelDelay":1,"crystalsMultFactor":5,"indicatorMinimum":0.3,
        "indicatorMaximum":1.08,"planetPrices":"2500,3000,3500,900,2500,3500,4000,5000,6000"})");
    LogCapture logs;
    Start start(folder.Path());
    EXPECT_EQ(start.handler.EndLevelDelay(), 1.0f);
    EXPECT_EQ(start.handler.CrystalsMultFactor(), 5);
    EXPECT_EQ(start.handler.IndicatorMinimum(), 0.3f);
    EXPECT_EQ(start.handler.IndicatorMaximum(), 1.08f);
    // The stored text began with -1. The 2 after it was fine, but it is given up with the rest of
    // that list.
    EXPECT_EQ(start.handler.PlanetPrices()[0], 2500);
    // The prefix separates these from refusals of remote values. The crossed pair is looked up by
    // its minimum's key, so the maximum has no entry of its own here.
    for (const char* key :
         {"\"endLevelDelay\"", "\"crystalsMultFactor\"", "\"indicatorMinimum\"", "\"planetPrices\""})
        EXPECT_EQ(logs.Warnings({"stored settings: ", key}).size(), 1u) << key;
}

} // namespace
