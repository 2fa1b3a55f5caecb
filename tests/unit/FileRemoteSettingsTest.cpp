/*
 * Checks the settings service that reads its values from a local JSON document and reports like a
 * remote one, with a server flag, a changed flag and a response code. Values are read as soon as
 * the service opens, while the events wait in the dispatcher until its next tick, which the tests
 * run as a frame. The fixture records these events, and the tests rewrite, remove or damage the
 * document between updates. Good values also go into a cache file, from which a later service
 * starts when the document is unusable.
 */
#include "platform/services/desktop/FileRemoteSettings.h"

#include "platform/core/MainThreadDispatcher.h"
#include "support/TempDataFolder.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Platform::FileRemoteSettings;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// The arguments of one completed event, comparable as a whole. The tests expect response 200 for a
// file that was read, 404 for none and 0 for one that cannot be read.
struct Completed {
    bool fromServer;
    bool changed;
    int response;
    bool operator==(const Completed&) const = default;
};

// The service on a temporary data folder, with a record of the events it raised.
class FileRemoteSettingsTest : public ::testing::Test {
protected:
    fs::path File() const { return _folder.Path() / "remote-settings.json"; }
    fs::path Cache() const { return _folder.Path() / "remote-settings.cache.json"; }
    void Write(std::string_view text) { _folder.Write("remote-settings.json", text); }

    FileRemoteSettings& Open() {
        // The events of the first read are still queued when the constructor returns, so the
        // subscriptions below are in time to record them.
        _service = std::make_unique<FileRemoteSettings>(File(), _dispatcher, Cache());
        _service->OnUpdated().Subscribe([this] { _events.push_back("updated"); });
        _service->OnCompleted().Subscribe([this](bool fromServer, bool changed, int response) {
            _events.push_back("completed");
            _completed.push_back({fromServer, changed, response});
        });
        return *_service;
    }
    void Frame() { _dispatcher.Tick(); }
    // Drops what was recorded so far, so that the next checks see only later events. The service
    // keeps its values.
    void Forget() {
        _events.clear();
        _completed.clear();
    }

    TempDataFolder _folder;
    Platform::MainThreadDispatcher _dispatcher;
    // Declared after the folder and the dispatcher, so it is destroyed before the two things it
    // works with.
    std::unique_ptr<FileRemoteSettings> _service;
    std::vector<std::string> _events;
    std::vector<Completed> _completed;
};

TEST_F(FileRemoteSettingsTest, TypedReads) {
    // The numbers probe the limits: 120.0 and 1e3 are whole and can be read as int, 3000000000 is
    // above the 32-bit maximum of 2147483647, and 1e300 is too large for a float.
    Write(R"({"count":7,"whole":120.0,"exp":1e3,"big":3000000000,"negative":-4,"speed":12.5,
              "on":true,"name":"B","list":"1,2,3","huge":1e300})");
    LogCapture logs;
    FileRemoteSettings& s = Open();
    struct Read {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        bool asBool;
        const char* asText;
    };
    // Defaults: -1, -1.0, false, "-": a read of the wrong kind gives the default.
    const Read reads[] = {
        {"count", 7, 7.0f, false, "-"},      {"whole", 120, 120.0f, false, "-"},
        {"exp", 1000, 1000.0f, false, "-"},  {"big", -1, 3e9f, false, "-"},
        {"negative", -4, -4.0f, false, "-"}, {"speed", -1, 12.5f, false, "-"},
        {"on", -1, -1.0f, true, "-"},        {"name", -1, -1.0f, false, "B"},
        {"list", -1, -1.0f, false, "1,2,3"}, {"huge", -1, -1.0f, false, "-"},
        {"absent", -1, -1.0f, false, "-"},
    };
    // Each key is read as all four types, so every wrong kind of read is tried as well.
    for (const Read& r : reads) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(s.GetInt(r.key, -1), r.asInt);
        EXPECT_EQ(s.GetFloat(r.key, -1.0f), r.asFloat);
        EXPECT_EQ(s.GetBool(r.key, false), r.asBool);
        EXPECT_EQ(s.GetString(r.key, "-"), r.asText);
    }
    EXPECT_TRUE(s.HasKey("name"));
    EXPECT_FALSE(s.HasKey("absent"));
    // Asks with true, since a false answer could also come from a missing value being read as
    // false.
    EXPECT_TRUE(s.GetBool("absent", true));
    EXPECT_TRUE(logs.Warnings({"\"absent\""}).empty()) << "an absent key is no fault";
    EXPECT_EQ(logs.Warnings({File().string(), "\"name\"", "not an int"}).size(), 1u);
    EXPECT_EQ(logs.Warnings({File().string(), "\"huge\"", "not a float"}).size(), 1u);
}

TEST_F(FileRemoteSettingsTest, ValuesAreThereAtOnceAndTheEventsFollowOnTheNextFrame) {
    Write(R"({"a":1})");
    FileRemoteSettings& s = Open();
    EXPECT_EQ(s.GetInt("a", 0), 1);
    EXPECT_TRUE(s.WasLastUpdatedFromServer());
    // Nothing may be raised before the first frame, or a subscriber that came right after opening
    // would miss it.
    EXPECT_TRUE(_events.empty());
    Frame();
    EXPECT_EQ(_events, (std::vector<std::string>{"updated", "completed"}));
    EXPECT_EQ(_completed, (std::vector<Completed>{{true, true, 200}}));
}

TEST_F(FileRemoteSettingsTest, UpdateNowRereadsTheFileAndTellsWhetherAnythingChanged) {
    Write(R"({"a":1})");
    FileRemoteSettings& s = Open();
    Frame();
    // Removes the events of the opening, so only the answer to the update is counted.
    Forget();
    s.UpdateNow();
    s.UpdateNow(); // shares the answer of the first request
    EXPECT_TRUE(_events.empty());
    Frame();
    // One entry for two requests. The file is the same as before, so nothing has changed.
    EXPECT_EQ(_completed, (std::vector<Completed>{{true, false, 200}}));
    Write(R"({"a":2,"b":"x"})");
    s.UpdateNow();
    Frame();
    EXPECT_EQ(_completed.back(), (Completed{true, true, 200}));
    EXPECT_EQ(s.GetInt("a", 0), 2);
    EXPECT_EQ(s.GetString("b", ""), "x");
}

TEST_F(FileRemoteSettingsTest, NoFileMeansNoRemoteValuesAndNothingToRetry) {
    FileRemoteSettings& s = Open();
    Frame();
    // A missing file still counts as an answer from the server, but without an "updated" event,
    // since no value changed.
    EXPECT_EQ(_events, (std::vector<std::string>{"completed"}));
    EXPECT_EQ(_completed, (std::vector<Completed>{{true, false, 404}}));
    EXPECT_TRUE(s.WasLastUpdatedFromServer());

    Write(R"({"a":1})");
    s.UpdateNow();
    Frame();
    ASSERT_EQ(s.GetInt("a", 0), 1);
    Forget();
    fs::remove(File());
    s.UpdateNow();
    Frame();
    EXPECT_FALSE(s.HasKey("a")) << "removing the file brings the defaults back";
    // This time there was a value to lose, so the removal counts as a change and raises both
    // events.
    EXPECT_EQ(_events, (std::vector<std::string>{"updated", "completed"}));
    EXPECT_EQ(_completed, (std::vector<Completed>{{true, true, 404}}));
}

TEST_F(FileRemoteSettingsTest, UnusableDocumentsKeepThePreviousValues) {
    const std::tuple<const char*, const char*> damaged[] = {
        {"", "not valid JSON"},
        {R"({"a": 2, )", "not valid JSON"},
        {R"([1,2])", "expected an object"},
        {R"("text")", "expected an object"},
    };
    Write(R"({"a":1})");
    FileRemoteSettings& s = Open();
    Frame();
    for (const auto& [text, problem] : damaged) {
        SCOPED_TRACE(text);
        Forget();
        LogCapture logs;
        Write(text);
        // Each document is asked for twice: both requests get an answer, but the warning must come
        // only once.
        s.UpdateNow();
        Frame();
        s.UpdateNow();
        Frame();
        EXPECT_EQ(s.GetInt("a", 0), 1);
        EXPECT_FALSE(s.WasLastUpdatedFromServer());
        EXPECT_EQ(_events, (std::vector<std::string>{"completed", "completed"}));
        // The file could be read, hence 200, but its content was refused, so neither flag is set.
        EXPECT_EQ(_completed.front(), (Completed{false, false, 200}));
        EXPECT_EQ(logs.Warnings({File().string(), problem, "keeping the previous values"}).size(), 1u)
            << "a document that stays damaged is reported once";
        // A good document in between, so the next damage is news again.
        Write(R"({"a":1})");
        s.UpdateNow();
        Frame();
    }
}

TEST_F(FileRemoteSettingsTest, UnreadableFileKeepsThePreviousValues) {
    Write(R"({"a":1})");
    FileRemoteSettings& s = Open();
    fs::remove(File());
    fs::create_directory(File()); // exists, but is no file
    LogCapture logs;
    s.UpdateNow();
    Frame();
    Frame();
    EXPECT_EQ(s.GetInt("a", 0), 1);
    // No frame ran between opening and this update, so the record may also hold the answer of the
    // opening. Only the last one is checked.
    EXPECT_EQ(_completed.back(), (Completed{false, false, 0}));
    EXPECT_EQ(logs.Warnings({File().string(), "not a regular file"}).size(), 1u);
}

TEST_F(FileRemoteSettingsTest, MemberOfAnUnusableKindKeepsItsPreviousValue) {
    Write(R"({"a":1,"b":2})");
    FileRemoteSettings& s = Open();
    LogCapture logs;
    // One document with three unusable members and one good one: the bad ones must not keep "d"
    // from being taken over.
    Write(R"({"a":[3],"b":null,"c":{"x":1},"d":4})");
    s.UpdateNow();
    Frame();
    EXPECT_EQ(s.GetInt("a", 0), 1);
    EXPECT_EQ(s.GetInt("b", 0), 2);
    // Had no value before, so there is nothing to keep and the key stays absent.
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetInt("d", 0), 4);
    for (const char* key : {"\"a\"", "\"b\"", "\"c\""})
        EXPECT_EQ(logs.Warnings({File().string(), key, "keeping its previous value"}).size(), 1u) << key;
}

TEST_F(FileRemoteSettingsTest, LastGoodValuesOutliveARestartWithADamagedDocument) {
    Write(R"({"a":1,"name":"B"})");
    // Opened only so that the good values are stored in the cache.
    Open();
    // Ends the first service before the document is damaged, as a restart would.
    _service.reset();
    Write("{oops");
    LogCapture logs;
    FileRemoteSettings& s = Open();
    EXPECT_EQ(s.GetInt("a", 0), 1);
    EXPECT_EQ(s.GetString("name", ""), "B");
    // The values come from the cache, not from the document, so the flag is false.
    EXPECT_FALSE(s.WasLastUpdatedFromServer());
    EXPECT_EQ(logs.Warnings({File().string()}).size(), 1u);
}

TEST_F(FileRemoteSettingsTest, DamagedCacheIsReportedAndSkipped) {
    // Cut off in the middle, so the cache cannot be parsed. The good document must still be
    // loaded.
    _folder.Write("remote-settings.cache.json", "{\"a\":");
    Write(R"({"b":2})");
    LogCapture logs;
    FileRemoteSettings& s = Open();
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("b", 0), 2);
    EXPECT_EQ(logs.Warnings({Cache().string()}).size(), 1u);
}

TEST_F(FileRemoteSettingsTest, AHandlerThatAsksAgainOnEveryAnswerWaitsAFramePerAnswer) {
    FileRemoteSettings& s = Open();
    // Asks again from within the answer. If the new answer came in the same tick, that tick would
    // never end.
    s.OnCompleted().Subscribe([&](bool, bool, int) { s.UpdateNow(); });
    Frame();
    Frame();
    Frame();
    // One answer per frame, the first of them for the opening.
    EXPECT_EQ(_completed.size(), 3u);
}

TEST_F(FileRemoteSettingsTest, AnswersQueuedForAServiceThatIsGoneAreDropped) {
    Write(R"({"a":1})");
    Open().UpdateNow();
    // Answers are still waiting in the dispatcher, which outlives the service. The tick below must
    // not call into the destroyed object.
    _service.reset();
    Frame();
    EXPECT_TRUE(_events.empty());
}

TEST(FileRemoteSettingsPath, CommandLineOrDataFolder) {
    const fs::path data = "/data/krevolt";
    using Args = std::vector<std::string_view>;
    // Covers both spellings, with the path as the next argument or after an equals sign. An option
    // without a path falls back to the data folder.
    const std::tuple<Args, fs::path> cases[] = {
        {Args{}, data / "remote-settings.json"},
        {Args{"--headless"}, data / "remote-settings.json"},
        {Args{"--remote-settings", "/tmp/tuning.json"}, "/tmp/tuning.json"},
        {Args{"--headless", "--remote-settings=my.json"}, "my.json"},
        {Args{"--remote-settings"}, data / "remote-settings.json"},
        {Args{"--remote-settings="}, data / "remote-settings.json"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(FileRemoteSettings::DocumentPath(args, data), expected);
}

} // namespace
