/*
 * Tests the crystal wallet on top of a key-value store and a settings file in a temporary folder.
 * The balance, the level count and the stage count change together when a crystal is collected,
 * but are reset, multiplied and saved by different calls. The fixture's Start builds the store,
 * the settings and the service in that order, and calling it again plays the part of a restart.
 * Announced balances are recorded, so the tests can check both the new balance and whether
 * listeners were told of it.
 */
#include "economy/CrystalService.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "remote/RemoteSettingsHandler.h"
#include "support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {
using Economy::CrystalService;
using Platform::FileRemoteSettings;
using Platform::KeyValueStore;
using Remote::RemoteSettingsHandler;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// The wallet on a temporary data folder, with a multiplier of 4 and a continue price of 30.
class CrystalServiceTest : public ::testing::Test {
protected:
    // The settings file is written first, so that it exists when the settings object is built. As
    // this already starts the service once, a test that calls Start again is on its second start
    // in the same folder.
    void SetUp() override {
        _folder.Write("remote-settings.json", R"({"crystalsMultFactor":4,"payCrystalsAmount":30})");
        Start();
    }

    // A new process on the same folder; unflushed writes are gone.
    void Start(std::optional<std::int32_t> storedBalance = std::nullopt) {
        // Taken down in the reverse order of building, as each object was built from the ones
        // released after it. The store goes last, when its replacement is assigned.
        _service.reset();
        _settings.reset();
        _remote.reset();
        _store = std::make_unique<KeyValueStore>(_folder.Path());
        // Set before the service exists, so that Initialize finds it as a saved balance. It is not
        // flushed here; a test that needs it on disk must flush the store itself.
        if (storedBalance) _store->SetInt("collected", *storedBalance);
        _remote = std::make_unique<FileRemoteSettings>(_folder.Path() / "remote-settings.json", _dispatcher);
        _settings = std::make_unique<RemoteSettingsHandler>(*_remote, *_store);
        _service = std::make_unique<CrystalService>(*_settings, *_store);
        _service->Initialize();
        // Drops what the previous service announced. Subscribing comes after Initialize, so only
        // later changes are recorded.
        _raised.clear();
        _service->OnCrystalCollected.Subscribe([this](std::int32_t balance) { _raised.push_back(balance); });
    }
    // Puts `count` crystals in the balance and on this level, as picked up in play.
    void Collect(int count) {
        for (int i = 0; i < count; ++i)
            _service->CollectCrystal();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // service goes before the settings and the store, and the folder goes after everything that
    // uses it.
    TempDataFolder _folder;
    LogCapture _logs;
    Platform::MainThreadDispatcher _dispatcher;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<FileRemoteSettings> _remote;
    std::unique_ptr<RemoteSettingsHandler> _settings;
    std::unique_ptr<CrystalService> _service;
    // The balances announced since the last Start or clear, oldest first.
    std::vector<std::int32_t> _raised;
};

// Each crystal is announced separately: from 10, three of them give 11, 12 and 13. A new stage
// clears only the stage count, so one more crystal makes 1 on the stage and 4 on the level. A new
// level clears the level count and leaves the balance at 14.
TEST_F(CrystalServiceTest, CollectingRaisesTheBalanceAndBothRunningCounts) {
    Start(10);
    Collect(3);
    EXPECT_EQ(_service->CollectedCount(), 13);
    EXPECT_EQ(_service->CollectedOnLevel(), 3);
    EXPECT_EQ(_service->CollectedOnStage(), 3);
    EXPECT_EQ(_raised, (std::vector<std::int32_t>{11, 12, 13}));
    _service->StageChanged();
    Collect(1);
    EXPECT_EQ(_service->CollectedOnStage(), 1);
    EXPECT_EQ(_service->CollectedOnLevel(), 4);
    _service->LevelChanged();
    EXPECT_EQ(_service->CollectedOnLevel(), 0);
    EXPECT_EQ(_service->CollectedCount(), 14);
}

// Only the crystals of this level are scaled, not the whole balance. With 100 stored and 5
// collected the balance is 105; the level's 5 become 20, the balance gains the difference of 15
// and reaches 120, announced once.
TEST_F(CrystalServiceTest, MultiplyScalesTheCrystalsOfThisLevel) {
    Start(100);
    Collect(5);
    _raised.clear();
    EXPECT_EQ(_service->MultiplyCoof(), 4);
    _service->Multiply();
    EXPECT_EQ(_service->CollectedCount(), 120);
    EXPECT_EQ(_service->CollectedOnLevel(), 20);
    EXPECT_EQ(_raised, (std::vector<std::int32_t>{120}));

    _service->LevelChanged();
    _raised.clear();
    _service->Multiply();
    EXPECT_EQ(_service->CollectedCount(), 120) << "nothing collected on this level";
    EXPECT_EQ(_raised, (std::vector<std::int32_t>{120})) << "announced all the same";
}

TEST_F(CrystalServiceTest, PayAndBuyAtAndAroundTheBalance) {
    struct Case {
        const char* name;
        std::int32_t balance;
        std::function<bool(CrystalService&)> spend;
        bool paid;
        std::int32_t balanceAfter;
        // Empty for a refusal, and also for PayCrystals when it does pay: that lowers the balance
        // without an announcement, so a listener that follows only the event does not learn of it.
        // Buy announces the new balance.
        std::vector<std::int32_t> raised;
    };
    const Case cases[] = {
        {"pay with too little", 29, [](CrystalService& c) { return c.PayCrystals(); }, false, 29, {}},
        {"pay with exactly enough", 30, [](CrystalService& c) { return c.PayCrystals(); }, true, 0, {}},
        {"pay with more", 100, [](CrystalService& c) { return c.PayCrystals(); }, true, 70, {}},
        {"buy one above the balance", 499, [](CrystalService& c) { return c.Buy(500); }, false, 499, {}},
        {"buy at the exact balance", 500, [](CrystalService& c) { return c.Buy(500); }, true, 0, {0}},
        {"buy below the balance", 800, [](CrystalService& c) { return c.Buy(500); }, true, 300, {300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.balance);
        EXPECT_EQ(c.spend(*_service), c.paid);
        EXPECT_EQ(_service->CollectedCount(), c.balanceAfter);
        EXPECT_EQ(_raised, c.raised);
    }
}

// Starting from 10 stored and 5 collected, a level change stores 15, a present saved at once
// stores 22, a purchase of 4 stores 11 and a reset stores 0. Collecting, a stage change, a present
// kept for later, multiplying and paying to continue change nothing in the store, so the old 10
// returns. Buy(16) is refused, since the balance is 15.
TEST_F(CrystalServiceTest, WhatSurvivesARestart) {
    struct Case {
        const char* name;
        std::function<void(CrystalService&)> play; // from a stored balance of 10, with 5 collected
        // False when the process ends before the store has written its values to disk.
        bool flushed;
        std::int32_t balanceAfterRestart;
    };
    const Case cases[] = {
        {"collected only", [](CrystalService&) {}, true, 10},
        {"level changed", [](CrystalService& c) { c.LevelChanged(); }, true, 15},
        {"level changed, no flush", [](CrystalService& c) { c.LevelChanged(); }, false, 10},
        {"stage changed", [](CrystalService& c) { c.StageChanged(); }, true, 10},
        {"present kept for later", [](CrystalService& c) { c.PresentCrystals(7, false); }, true, 10},
        {"present saved at once", [](CrystalService& c) { c.PresentCrystals(7, true); }, true, 22},
        {"multiplied", [](CrystalService& c) { c.Multiply(); }, true, 10},
        {"paid to continue", [](CrystalService& c) { c.PayCrystals(); }, true, 10},
        {"bought", [](CrystalService& c) { c.Buy(4); }, true, 11},
        {"refused purchase", [](CrystalService& c) { c.Buy(16); }, true, 10},
        {"bought, then collected more",
         [](CrystalService& c) {
             c.Buy(4);
             c.CollectCrystal();
         },
         true, 11},
        {"reset", [](CrystalService& c) { c.ResetData(); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(10);
        // The 10 must be on disk before play begins, or a case that saves nothing would restart
        // with whatever the previous case left in the folder.
        ASSERT_TRUE(_store->Flush());
        Collect(5);
        c.play(*_service);
        if (c.flushed) {
            ASSERT_TRUE(_store->Flush());
        }
        // No balance is passed, so the service starts with what the folder holds.
        Start();
        EXPECT_EQ(_service->CollectedCount(), c.balanceAfterRestart);
        EXPECT_EQ(_service->CollectedOnLevel(), 0);
        EXPECT_EQ(_service->CollectedOnStage(), 0);
    }
}

TEST_F(CrystalServiceTest, FirstStartHasNoCrystals) {
    EXPECT_EQ(_service->CollectedCount(), 0);
    EXPECT_FALSE(_store->HasKey("collected")) << "reading the balance adds no key";
}

TEST_F(CrystalServiceTest, SumsStopAtTheIntRange) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto cap = Platform::KeyValueStore::MAX_COUNT;
    Start(max - 1); // a stored balance beyond the cap is held to it on reading
    Collect(3);
    // The cap applies when the stored balance is read; collecting may go beyond it.
    EXPECT_EQ(_service->CollectedCount(), cap + 3);
    _service->PresentCrystals(max, false);
    EXPECT_EQ(_service->CollectedCount(), max);
    _service->Multiply();
    EXPECT_EQ(_service->CollectedCount(), max);
    // Three collected times 4: the present is in the balance but does not count as collected on
    // the level.
    EXPECT_EQ(_service->CollectedOnLevel(), 12);
    EXPECT_TRUE(_service->Buy(max));
    EXPECT_EQ(_service->CollectedCount(), 0);
}

} // namespace
