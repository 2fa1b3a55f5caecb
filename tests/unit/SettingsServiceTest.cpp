/*
 * Checks how three on/off switches for sound, music and vibration are read from stored text,
 * written back and announced. Start() stands in for launching the program: it flushes the old
 * store, then builds a new store, haptics and service on the same folder, so switch state crosses
 * a restart through the disk alone. Sound and music changes land in _events as short texts, which
 * lets a test compare their number and order. The first test builds its own objects for each case,
 * because the text has to be planted before the service loads it.
 */
#include "economy/SettingsService.h"

#include "platform/services/NullHaptics.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
using Platform::KeyValueStore;
using Platform::NullHaptics;
using Economy::SettingsService;
using TestSupport::TempDataFolder;

class SettingsServiceTest : public ::testing::Test {
protected:
    // A new process on the same folder, after a flush of the previous one.
    SettingsService& Start() {
        if (_store) _store->Flush();
        // The old service goes before the store and haptics it was built on are replaced.
        _service.reset();
        _store = std::make_unique<KeyValueStore>(_folder.Path());
        _haptics = std::make_unique<NullHaptics>();
        _service = std::make_unique<SettingsService>(*_store, *_haptics);
        _service->Initialize();
        // Subscribed after Initialize(), so anything raised while loading is not recorded. _events
        // is not cleared on a restart.
        _service->SoundUpdated.Subscribe(
            [this](bool on) { _events.push_back(on ? "sound on" : "sound off"); });
        _service->MusicUpdated.Subscribe(
            [this](bool on) { _events.push_back(on ? "music on" : "music off"); });
        return *_service;
    }

    TempDataFolder _folder;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<NullHaptics> _haptics;
    std::unique_ptr<SettingsService> _service;
    std::vector<std::string> _events;
};

TEST_F(SettingsServiceTest, StoredTextsReadAsSwitches) {
    struct Case {
        std::optional<std::string> stored; // nothing: no key
        bool on;
    };
    // A missing key means on. A stored text is on when it spells "true" in whatever letter case,
    // with outer spaces ignored; "1", "on", "yes" and the empty text are off.
    const Case cases[] = {
        {std::nullopt, true}, {"True", true},   {"true", true},   {"TRUE", true},   {" True ", true},
        {"False", false},     {"FALSE", false}, {"false", false}, {"fAlSe", false}, {"yes", false},
        {"1", false},         {"", false},      {"on", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        TempDataFolder folder;
        if (c.stored) {
            KeyValueStore earlier(folder.Path());
            for (const char* key : {"sound", "music", "vibration"})
                earlier.SetString(key, *c.stored);
            ASSERT_TRUE(earlier.Flush());
        }
        KeyValueStore store(folder.Path());
        NullHaptics haptics;
        SettingsService s(store, haptics);
        s.Initialize();
        EXPECT_EQ(s.IsSoundOn(), c.on);
        EXPECT_EQ(s.IsMusicOn(), c.on);
        EXPECT_EQ(s.IsVibrationOn(), c.on);
        EXPECT_EQ(haptics.IsEnabled(), c.on);
        EXPECT_EQ(store.HasKey("sound"), c.stored.has_value()) << "loading writes nothing";
    }
}

TEST_F(SettingsServiceTest, SwitchesSurviveARestartAsText) {
    SettingsService& s = Start();
    s.SoundOn(false);
    s.VibrationOn(false);
    EXPECT_EQ(_store->GetString("sound"), "False");
    EXPECT_EQ(_store->GetString("music"), "True");
    EXPECT_EQ(_store->GetString("vibration"), "False");
    // This destroys the service that s refers to, so use again from here on.
    SettingsService& again = Start();
    EXPECT_FALSE(again.IsSoundOn());
    EXPECT_TRUE(again.IsMusicOn());
    EXPECT_FALSE(again.IsVibrationOn());
    EXPECT_FALSE(_haptics->IsEnabled()) << "the switch reaches the haptics at start";
}

TEST_F(SettingsServiceTest, SoundAndMusicActOnlyOnAChange) {
    SettingsService& s = Start();
    // The folder is empty, so both switches are already on and these calls change nothing.
    s.SoundOn(true);
    s.MusicOn(true);
    EXPECT_TRUE(_events.empty());
    EXPECT_FALSE(_store->HasKey("sound"));
    EXPECT_FALSE(_store->HasUnsavedChanges());

    s.MusicOn(false);
    EXPECT_EQ(_events, (std::vector<std::string>{"music off"}));
    EXPECT_FALSE(s.IsMusicOn());
    EXPECT_EQ(_store->GetString("music"), "False");
    EXPECT_EQ(_store->GetString("sound"), "True") << "all three are written together";
    s.SoundOn(false);
    s.SoundOn(true);
    EXPECT_EQ(_events, (std::vector<std::string>{"music off", "sound off", "sound on"}));
}

TEST_F(SettingsServiceTest, VibrationIsWrittenAndAppliedEvenWithoutAChange) {
    SettingsService& s = Start();
    s.VibrationOn(true);
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(_store->GetString("vibration"), "True");
    EXPECT_EQ(_store->GetString("sound"), "True");
    EXPECT_EQ(_store->GetString("music"), "True");

    s.VibrationOn(false);
    // Dropped, not queued: after switching on again, Selection is the one entry played.
    _haptics->HeavyImpact();
    EXPECT_TRUE(_haptics->Played().empty()) << "requests are dropped while the switch is off";
    s.VibrationOn(true);
    _haptics->Selection();
    EXPECT_EQ(_haptics->Played(), std::vector<Platform::HapticKind>{Platform::HapticKind::Selection});
}

} // namespace
