#include "economy/KeysService.h"
#include "economy/BallItem.h"
#include "economy/BallReward.h"
#include "economy/CrystalService.h"
#include "economy/IKeysPlay.h"
#include "economy/RewardRecords.h"
#include "economy/RewardService.h"
#include "economy/ShoppingService.h"

#include "platform/core/IRandom.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using Economy::KeysService;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// Draws given one by one (each the offset in its range); then the lowest value.
class ScriptedRandom : public Platform::IRandom {
public:
    std::deque<int> draws;
    float Value() override { return 0.0f; }
    int Range(int minInclusive, int maxExclusive) override {
        if (draws.empty()) return minInclusive;
        const int d = draws.front();
        draws.pop_front();
        return std::min(minInclusive + d, maxExclusive - 1);
    }
};

// Where play stands for the keys, and what they asked of the stages.
class Play : public Economy::IKeysPlay {
public:
    int level = 0;
    bool paused = false;
    std::vector<bool> placed; // every ClearKeys: keys kept on one stage?
    int got = 0, lost = 0;
    std::int32_t LevelIndex() const override { return level; }
    bool IsPaused() const override { return paused; }
    void ClearKeys(bool keep) override { placed.push_back(keep); }
    void GetKey(int, int, int, int, int) override { ++got; }
    void LostKey(int, int, int, int, int) override { ++lost; }
};

class KeysServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // A new process over the same folder.
    void Start() {
        _keys.reset();
        _crystals.reset();
        _settings.reset();
        _remoteSettings.reset();
        _store = std::make_unique<Platform::KeyValueStore>(_folder.Path());
        _remoteSettings =
            std::make_unique<Platform::FileRemoteSettings>(_folder.Path() / "remote.json", _dispatcher);
        _settings = std::make_unique<Remote::RemoteSettingsHandler>(*_remoteSettings, *_store);
        _crystals = std::make_unique<Economy::CrystalService>(*_settings, *_store);
        _keys = std::make_unique<KeysService>(*_store, _random, *_crystals);
        _keys->Init(_play);
        _events.clear();
        _keys->OnKeyCollected.Subscribe([this](std::int32_t e) { _events.push_back(e); });
    }

    TempDataFolder _folder;
    LogCapture _logs;
    Platform::MainThreadDispatcher _dispatcher;
    ScriptedRandom _random;
    Play _play;
    std::unique_ptr<Platform::KeyValueStore> _store;
    std::unique_ptr<Platform::FileRemoteSettings> _remoteSettings;
    std::unique_ptr<Remote::RemoteSettingsHandler> _settings;
    std::unique_ptr<Economy::CrystalService> _crystals;
    std::unique_ptr<KeysService> _keys;
    std::vector<std::int32_t> _events;
};

// With c keyless levels behind, a level gets keys when the draw in [0, 9) is at most c: after eight
// keyless levels always; a game start counts as no level passed.
TEST_F(KeysServiceTest, ALevelGetsKeysWhenTheKeylessLevelsReachTheDraw) {
    _random.draws = {1};
    _keys->ClearKeys(true); // the level shown at start, draw 1 > 0
    EXPECT_EQ(_keys->LevelsPassedFromKey(), 0) << "the start's level is not counted";
    for (int level = 1; level <= 8; ++level) {
        _play.level = level;
        _random.draws = {8};
        _keys->ClearKeys(false);
    }
    EXPECT_EQ(_keys->LevelsPassedFromKey(), 8) << "eight keyless levels";
    _play.level = 9;
    _random.draws = {8};
    _keys->ClearKeys(false); // the highest draw meets them: keys
    _play.level = 10;
    _random.draws = {1};
    _keys->ClearKeys(false); // back to none behind: the next needs a draw of 0
    EXPECT_EQ(_play.placed, std::vector<bool>({false, false, false, false, false, false, false, false, false,
                                               true, false}));
    EXPECT_EQ(_keys->LevelsPassedFromKey(), 1);
}

// Two keys on one level, then a restart after a loss: both go back with one event, the level is
// marked as lost (no keys there again at a start), one entry of it stays among the levels with keys.
TEST_F(KeysServiceTest, ARetryTakesBackTheLevelsKeysAndTheStateSurvivesARestart) {
    _play.level = 4;
    _keys->CollectKey();
    _keys->CollectKey();
    EXPECT_TRUE(_keys->KeysOnLevel());
    _random.draws = {0};
    _keys->LooseKeys();
    EXPECT_EQ(_keys->KeysCollected(), 0);
    EXPECT_EQ(_events, std::vector<std::int32_t>({1, 2, -1}));
    EXPECT_EQ(_play.lost, 1);
    EXPECT_EQ(_play.placed, std::vector<bool>({false})) << "keys were taken on it: none offered again";
    EXPECT_FALSE(_keys->KeysOnLevel());
    EXPECT_EQ(_keys->LevelsWithKeysCollected(), std::vector<std::int32_t>({4}));

    _play.level = 5;
    _keys->CollectKey();
    _store->Flush(); // as the game does when the next level loads
    Start();
    EXPECT_EQ(_keys->KeysCollected(), 1);
    EXPECT_EQ(_store->GetString(KeysService::LEVELS_LOOSED), "4");
    EXPECT_EQ(_store->GetString(KeysService::KEYS_LEVELS), "5");
    EXPECT_EQ(_store->GetString(KeysService::LEVELS_WITH_KEYS), "4,5");
    _play.level = 4;
    _keys->ClearKeys(true);
    _play.level = 5;
    _random.draws = {0};
    _keys->ClearKeys(false);
    EXPECT_EQ(_play.placed, std::vector<bool>({false, false, false}))
        << "neither a lost level nor one that gave its key gets keys";
}

TEST_F(KeysServiceTest, TheCountStaysWithinThreeAndDamagedStoredValuesAreHeldInRange) {
    for (int i = 0; i < 4; ++i)
        _keys->AddKey();
    EXPECT_EQ(_keys->KeysCollected(), 3);
    EXPECT_EQ(_events, std::vector<std::int32_t>({1, 1, 1}));
    _keys->CollectKey();
    EXPECT_EQ(_keys->KeysCollected(), 3) << "a fourth key is recorded, not counted";
    EXPECT_EQ(_keys->KeysLevels().size(), 1u);
    for (int i = 0; i < 4; ++i)
        _keys->RemoveLastKey();
    EXPECT_EQ(_keys->KeysCollected(), 0);
    _play.paused = true;
    _keys->CollectKey();
    EXPECT_EQ(_keys->KeysCollected(), 0) << "nothing is collected while the loss screen is up";

    _store->SetInt(KeysService::KEYS_COLLECTED, 77);
    _store->SetString(KeysService::KEYS_LEVELS, "3,,x,-2,5");
    _store->Flush();
    Start();
    EXPECT_EQ(_keys->KeysCollected(), 3);
    EXPECT_EQ(_keys->KeysLevels(), std::vector<std::int32_t>({3, 5}));
    EXPECT_FALSE(_logs.Warnings({"KeysLevels"}).empty());
    EXPECT_FALSE(_logs.Warnings({"KeysCollected"}).empty());
}

// The chest's prizes: the first chest holds crystals and, in its middle, the "Marble" ball while it is
// not owned; later chests at most one ball not owned; once every ball is owned none is drawn again.
TEST(RewardService, FirstChestCrystalsAndMarbleLaterAtMostOneBallNotOwned) {
    TempDataFolder folder;
    LogCapture logs;
    Platform::MainThreadDispatcher dispatcher;
    Platform::SeededRandom random{3};
    Platform::KeyValueStore store(folder.Path());
    Platform::FileRemoteSettings remote(folder.Path() / "remote.json", dispatcher);
    Remote::RemoteSettingsHandler settings(remote, store);
    Economy::CrystalService crystals(settings, store);
    std::vector<Economy::BallItem> balls{
        {"01-Classic", "Ball", "Classic", 0, true, Economy::ItemShopRecieveMethod::None},
        {"03-Marble", "MarbleBall", "Marble", 0, false, Economy::ItemShopRecieveMethod::None},
        {"04-Tennis", "TennisBall", "Tennis", 0, false, Economy::ItemShopRecieveMethod::None}};
    Economy::ShoppingService shop(settings, balls, crystals, store, random);
    shop.Initialize();
    std::vector<std::unique_ptr<Economy::RewardBase>> records;
    for (const char* text : {R"({"kind": "ball", "ball": "Marble"})", R"({"kind": "crystals"})",
                             R"({"kind": "ball", "ball": "Tennis"})", R"({"kind": "ball", "ball": "Nobody"})",
                             R"({"kind": "gems"})", "[1"})
        if (auto r = Economy::RewardRecords::Parse(text, "test", "r", crystals, shop))
            records.push_back(std::move(r));
    ASSERT_EQ(records.size(), 3u) << "an unknown ball, kind or broken text is left out";
    Economy::RewardService rewards(std::move(records), crystals, shop, store, random);
    rewards.Initialize();

    auto ballsIn = [](const std::vector<Economy::RewardBase*>& slots) {
        int n = 0;
        for (const Economy::RewardBase* r : slots)
            n += r && r->AsBall();
        return n;
    };
    const std::vector<Economy::RewardBase*> first = rewards.RandomRewards(9, true);
    ASSERT_EQ(first.size(), 9u);
    ASSERT_NE(first[4], nullptr);
    ASSERT_NE(first[4]->AsBall(), nullptr);
    EXPECT_EQ(first[4]->AsBall()->BallName(), "Marble");
    EXPECT_EQ(ballsIn(first), 1);
    for (int chest = 0; chest < 20; ++chest)
        EXPECT_LE(ballsIn(rewards.RandomRewards(9, false)), 1);

    shop.PresentBall("Marble");
    EXPECT_EQ(rewards.RandomRewards(9, true)[4], nullptr) << "an owned Marble leaves the middle slot empty";
    shop.PresentBall("Tennis");
    EXPECT_EQ(ballsIn(rewards.RandomRewards(9, false)), 0);
    EXPECT_EQ(rewards.RandomBall(), nullptr);
    shop.CloseBall("Tennis");
    EXPECT_EQ(rewards.RandomBall(), nullptr) << "none again until the game starts again";

    rewards.OpenPrize();
    rewards.OpenPrize();
    EXPECT_EQ(store.GetInt(Economy::RewardService::PRIZES_OPEN), 2);
}

} // namespace
