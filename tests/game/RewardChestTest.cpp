#include "LevelRig.h"

#include "app/ScreenPilot.h"
#include "economy/BallReward.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "economy/RewardService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "playfield/Key.h"
#include "screens/KeysPanel.h"
#include "screens/LoosePanel.h"
#include "screens/PanelsController.h"
#include "screens/StartPanel.h"
#include "screens/VictoryPanel.h"
#include "screens/reward/RewardElement.h"
#include "screens/reward/RewardPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using Economy::KeysService;
using Screens::Reward::RewardPanel;
using TestSupport::LevelRig;

struct Stored {
    int levelsPassed = 0;
    int keys = 0;
    int prizesOpen = 0;
    int balance = 100;
};

std::function<void(const std::filesystem::path&)> Prepare(Stored s) {
    return [s](const std::filesystem::path& dir) {
        Platform::KeyValueStore store(dir);
        store.SetInt("levelsPassed", s.levelsPassed);
        store.SetInt(KeysService::KEYS_COLLECTED, s.keys);
        store.SetInt(Economy::RewardService::PRIZES_OPEN, s.prizesOpen);
        store.SetInt("collected", s.balance);
        store.Flush();
    };
}

// What a kill leaves: the other game's folder as it is on disk now.
std::function<void(const std::filesystem::path&)> CopyOf(const std::filesystem::path& from) {
    return [from](const std::filesystem::path& dir) {
        std::filesystem::copy(from, dir,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(dir / "cache");
    };
}

Screens::PanelsController& Panels(LevelRig& rig) {
    return rig.Session().Composition().Ui()->Panels();
}

// The level's keys placed on its stage, and the first one reached as the ball would reach it.
void TakeKeyOnTable(LevelRig& rig) {
    rig.Levels().ClearKeys(true);
    for (Playfield::Obstacle* o : rig.Levels().CurrentGrid()->Obstacles())
        if (auto* key = dynamic_cast<Playfield::Key*>(o); key && key->Object().ActiveInHierarchy()) {
            key->Activate(Playfield::ObstacleTouch::BALL);
            return;
        }
    ADD_FAILURE() << "no key on the stage";
}

// Plays the chest to its end as the autoplay does; the pilot's lines.
std::vector<std::string> PlayChest(LevelRig& rig, bool watchAds,
                                   const std::function<void(RewardPanel&)>& packed = {}) {
    App::ScreenPilot pilot(rig.Session(), App::Options::ConsentAnswer::Accept, watchAds);
    RewardPanel& chest = Panels(rig).GetPanel<RewardPanel>();
    bool seen = false, wasPacked = false;
    for (int i = 0; i < 60 * 90; ++i) {
        pilot.Frame();
        rig.Session().Frame();
        seen = seen || chest.IsOpen();
        if (chest.IsOpen() && chest.Packed() && !wasPacked) {
            wasPacked = true;
            if (packed) packed(chest);
        }
        if (seen && !chest.IsOpen()) break;
    }
    EXPECT_TRUE(seen) << "the chest opened";
    EXPECT_FALSE(chest.IsOpen()) << "the chest was played to its end";
    std::vector<std::string> lines = pilot.Ads().AllLines();
    std::erase_if(lines, [](const std::string& l) {
        return l.find("LevelStart") != std::string::npos || l.find("Banner") != std::string::npos;
    });
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return std::regex_match(l, re); }));
}

int CrystalsIn(const std::vector<std::string>& lines) {
    int sum = 0;
    const std::regex re("reward=chest got=crystals:([0-9]+)");
    std::smatch m;
    for (const std::string& l : lines)
        if (std::regex_match(l, m, re)) sum += std::stoi(m[1]);
    return sum;
}

std::vector<const Economy::RewardBase*> PackedPrizes(const RewardPanel& chest) {
    std::vector<const Economy::RewardBase*> prizes;
    for (const Screens::Reward::RewardElement* box : chest.GetParts().elements)
        prizes.push_back(box->Reward());
    return prizes;
}

} // namespace

// A key taken on the table is held and stored at once; the loss screen tells that it goes with a
// restart, and the restart takes it back (and the level gives no key at the next start).
TEST(RewardChest, AKeyIsHeldStoredShownOnTheLossScreenAndTakenBackByARestart) {
    LevelRig rig(Prepare({.levelsPassed = 0, .keys = 1}));
    ASSERT_TRUE(rig.Session().WaitForUi());
    rig.Frames(240);
    Economy::KeysService& keys = rig.Scene().Keys();
    EXPECT_EQ(keys.KeysCollected(), 1) << "stored from the last run";
    TakeKeyOnTable(rig);
    EXPECT_EQ(keys.KeysCollected(), 2);
    EXPECT_TRUE(Panels(rig).IsOpen<Screens::KeysPanel>()) << "the indicator shows the new key";
    rig.Frames(60 * 4 + 30);
    EXPECT_FALSE(Panels(rig).IsOpen<Screens::KeysPanel>()) << "it goes by itself during play";
    rig.Store().Flush();
    {
        LevelRig again(CopyOf(rig.DataFolder()));
        EXPECT_EQ(again.Scene().Keys().KeysCollected(), 2) << "stored across a restart";
        EXPECT_TRUE(again.Scene().Keys().KeysOnLevel());
    }

    rig.Flow().StageLoose();
    rig.Frames(30);
    const auto& loose = Panels(rig).GetPanel<Screens::LoosePanel>();
    ASSERT_TRUE(loose.IsOpen());
    EXPECT_TRUE(loose.GetParts().tapText->Object().ActiveSelf()) << "the key version of the tap text";
    EXPECT_FALSE(loose.GetParts().tapTextNoKey->Object().ActiveSelf());
    rig.Frames(60 * 5);
    EXPECT_TRUE(Panels(rig).IsOpen<Screens::KeysPanel>()) << "it stays with the loss screen";
    rig.Session().Composition().Ui()->FlowController().TryAgain();
    rig.Flow().TryAgain();
    rig.Frames(120);
    EXPECT_EQ(keys.KeysCollected(), 1) << "the level's key is taken back";
    EXPECT_FALSE(keys.KeysOnLevel());
    EXPECT_EQ(rig.Store().GetString(KeysService::LEVELS_LOOSED), "0");
    EXPECT_EQ(rig.Store().GetInt(KeysService::KEYS_COLLECTED), 1);
}

// The third key of a won level opens the chest instead of the victory screen. The first chest: the
// "Marble" ball as its super prize, crystals only in the boxes, the second box opened yields Marble;
// with the advertisement watched twice all nine boxes open, and the victory screen follows.
TEST(RewardChest, TheFirstChestAfterTheThirdKeyWithTwoRoundsByAdvertisement) {
    LevelRig rig(Prepare({.levelsPassed = 0, .keys = 2, .prizesOpen = 0, .balance = 100}));
    ASSERT_TRUE(rig.Session().WaitForUi());
    rig.Frames(240);
    TakeKeyOnTable(rig);
    ASSERT_EQ(rig.Scene().Keys().KeysCollected(), 3);
    rig.Flow().StageWin();
    EXPECT_FALSE(Panels(rig).IsOpen<Screens::VictoryPanel>()) << "the chest comes first";
    const int before = rig.Session().Composition().Crystals()->CollectedCount();
    const std::vector<std::string> lines = PlayChest(rig, true, [](RewardPanel& chest) {
        ASSERT_NE(chest.BestReward(), nullptr);
        EXPECT_EQ(chest.BestReward()->AsBall()->BallName(), "Marble") << "the super prize";
        for (const Economy::RewardBase* prize : PackedPrizes(chest)) {
            ASSERT_NE(prize, nullptr) << "every box holds a prize";
            EXPECT_TRUE(prize->IsCrystals()) << "no ball packed in the first chest";
        }
    });
    ASSERT_EQ(Count(lines, "reward=chest got=.*"), 9) << "all nine boxes";
    EXPECT_EQ(lines[1], "reward=chest got=ball:Marble") << "the second box ever opened";
    EXPECT_EQ(Count(lines, "reward=chest got=ball:.*"), 1);
    EXPECT_EQ(Count(lines, "ad=Rewarded reason=KeysReward result=watched paid=keys:3"), 2);
    EXPECT_EQ(rig.Scene().Keys().KeysCollected(), 0);
    EXPECT_EQ(rig.Scene().Rewards().PrizesOpen(), 9);
    EXPECT_EQ(rig.Session().Composition().Crystals()->CollectedCount(), before + CrystalsIn(lines));
    EXPECT_TRUE(rig.Scene().Shopping().IsOpened("Marble"));
    EXPECT_TRUE(Panels(rig).IsOpen<Screens::VictoryPanel>());
}

// Three keys held at a start: the chest that was due when the game stopped is shown again (then the
// start screen). A later chest holds at most one ball; with the advertisement declined three boxes open.
// A stop in the middle of it leaves each opened box paid once on disk and the unspent keys kept.
TEST(RewardChest, AChestDueAtAStartIsShownAgainAndAStopInItPaysEachBoxOnce) {
    LevelRig rig(Prepare({.levelsPassed = 3, .keys = 3, .prizesOpen = 9, .balance = 100}));
    ASSERT_TRUE(rig.Session().WaitForUi());
    rig.Frames(30);
    RewardPanel& chest = Panels(rig).GetPanel<RewardPanel>();
    ASSERT_TRUE(chest.IsOpen()) << "the pending chest";
    EXPECT_FALSE(Panels(rig).IsOpen<Screens::StartPanel>());
    for (int i = 0; i < 60 * 10 && !chest.Packed(); ++i)
        rig.Frames(1);
    ASSERT_TRUE(chest.Packed());
    const std::vector<const Economy::RewardBase*> prizes = PackedPrizes(chest);
    EXPECT_LE(std::count_if(prizes.begin(), prizes.end(),
                            [](const Economy::RewardBase* p) { return p && p->AsBall(); }),
              1);
    const auto& boxes = chest.GetParts().elements;
    chest.ElementClicked(*boxes[0]);
    chest.ElementClicked(*boxes[0]); // a second tap on an opened box takes no key
    chest.ElementClicked(*boxes[7]);
    rig.Frames(5);
    const int paid = (prizes[0]->IsCrystals() ? boxes[0]->CrystalsCount() : 0) +
                     (prizes[7]->IsCrystals() ? boxes[7]->CrystalsCount() : 0);
    {
        Platform::KeyValueStore onDisk(rig.DataFolder());
        EXPECT_EQ(onDisk.GetInt(KeysService::KEYS_COLLECTED, -1), 1);
        EXPECT_EQ(onDisk.GetInt(Economy::RewardService::PRIZES_OPEN, -1), 11);
        EXPECT_EQ(onDisk.GetInt("collected", -1), 100 + paid) << "each box paid once, with its key";
    }
    {
        LevelRig after(CopyOf(rig.DataFolder()));
        ASSERT_TRUE(after.Session().WaitForUi());
        after.Frames(30);
        EXPECT_FALSE(Panels(after).IsOpen<RewardPanel>()) << "one key left: no chest";
        EXPECT_TRUE(Panels(after).IsOpen<Screens::StartPanel>());
        EXPECT_EQ(after.Session().Composition().Crystals()->CollectedCount(), 100 + paid);
    }

    const std::vector<std::string> lines = PlayChest(rig, false);
    EXPECT_EQ(Count(lines, "reward=chest got=.*"), 1) << "the last key's box, then the offer declined";
    EXPECT_EQ(Count(lines, "ad=.*KeysReward.*"), 0);
    EXPECT_EQ(rig.Scene().Keys().KeysCollected(), 0);
    EXPECT_TRUE(Panels(rig).IsOpen<Screens::StartPanel>())
        << "the start screen follows a chest shown at start";
}

// No advertisement for more keys: once three boxes are open the keys are spent and the chest offers
// only to go on, its button with the continue label, which closes it.
TEST(RewardChest, WithoutAnAdvertisementThreeBoxesThenContinue) {
    TestSupport::TempDataFolder data;
    Prepare({.levelsPassed = 2, .keys = 3, .prizesOpen = 9})(data.Path());
    App::Options o;
    o.headless = true;
    o.levels = true;
    o.ads = false;
    o.dataDir = data.Path().string();
    App::GameSession session(o);
    ASSERT_TRUE(session.WaitForUi());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            session.Frame();
    };
    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    RewardPanel& chest = panels.GetPanel<RewardPanel>();
    ASSERT_TRUE(chest.IsOpen()) << "three keys held: the chest due";
    for (int i = 0; i < 60 * 10 && !chest.Packed(); ++i)
        frames(1);
    ASSERT_TRUE(chest.Packed());
    const auto& parts = chest.GetParts();
    for (int i : {2, 3, 6})
        chest.ElementClicked(*parts.elements[static_cast<std::size_t>(i)]);
    chest.ElementClicked(*parts.elements[5]); // no key left: nothing
    frames(90);
    EXPECT_FALSE(parts.elements[5]->IsOpened());
    EXPECT_EQ(session.Composition().GameScene()->Keys().KeysCollected(), 0);
    EXPECT_FALSE(parts.videoButton->Object().ActiveSelf()) << "no offer without an advertisement";
    ASSERT_TRUE(parts.skipButton->Object().ActiveSelf());
    EXPECT_TRUE(parts.skipTextContinue->Object().ActiveSelf());
    EXPECT_FALSE(parts.skipText->Object().ActiveSelf());
    parts.skipButton->Click();
    frames(40);
    EXPECT_FALSE(chest.IsOpen());
    EXPECT_TRUE(panels.IsOpen<Screens::StartPanel>());
}
