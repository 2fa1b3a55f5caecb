#include "app/StoredThrows.h"
#include "levels/LevelCatalogue.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/LocalisationTable.h"
#include "platform/services/desktop/FileRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "playfield/DominoTemplate.h"
#include "playfield/LevelDocument.h"
#include "playfield/PlayfieldTemplates.h"
#include "support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// `depth` lists or objects inside each other, holding 1 at the bottom.
std::string Nested(int depth, bool objects) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += objects ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += objects ? "}" : "]";
    return text;
}

// A document whose member after a deep one makes the ordered object grow, which copies the deep member
// member by member: the copy recursed once per level, and 100,000 levels overflowed the stack.
std::string DeepDocument() {
    return R"({"cells":[],"deep":)" + Nested(100000, false) + R"(,"levels":[],"after":1})";
}

TEST(DeepDocumentTest, NestingIsRefusedBeyondSixtyFourLevels) {
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "lists");
        EXPECT_NO_THROW(Platform::ParseJson(Nested(Platform::MAX_JSON_DEPTH, objects), "fits.json"));
        try {
            Platform::ParseJson(Nested(Platform::MAX_JSON_DEPTH + 1, objects), "deep.json");
            ADD_FAILURE() << "no error";
        } catch (const Platform::JsonError& e) {
            EXPECT_EQ(std::string(e.what()), "deep.json: nested deeper than 64 levels");
        }
    }
}

// Every reader of outside JSON takes a document nested 100,000 deep as damaged, says so naming its
// source, and goes on with what it has.
TEST(DeepDocumentTest, EveryReaderReportsADeepDocumentAndGoesOn) {
    const std::string deep = DeepDocument();
    const TempDataFolder folder;
    struct Case {
        const char* reader;
        std::function<bool()> goesOn; // true when it ended as it does with any damaged document
        bool logs = true;             // false: it throws, and the caller says what is wrong
    };
    const Case cases[] = {
        {"stage document",
         [&] {
             try {
                 Playfield::ParseLevelDocument(deep, "deep.json");
             } catch (const Playfield::LevelDocumentError& e) {
                 return std::string(e.what()).find("deep.json: nested deeper") == 0;
             }
             return false;
         },
         false},
        {"catalogue",
         [&] { return Levels::LevelCatalogue::Parse(deep, folder.Path() / "deep.json").empty(); }},
        {"stored solutions", [&] { return App::StoredThrows::Parse(deep, "deep.json").Count() == 0; }},
        {"localisation table",
         [&] {
             return !Platform::LocalisationTable::Parse(
                 deep, "deep.json", "Deep", [](const std::string& line) { Platform::Log::Warning(line); });
         }},
        {"domino template", [&] { return Playfield::DominoTemplate::Parse(deep, "deep.json").mass == 2.0f; }},
        {"piece templates",
         [&] { return Playfield::PieceRecords::Parse(deep, "deep.json").tables.size() == 1; }},
        {"remote settings and their cache",
         [&] {
             folder.Write("remote.json", deep);
             folder.Write("cache.json", deep);
             Platform::MainThreadDispatcher dispatcher;
             Platform::FileRemoteSettings remote(folder.Path() / "remote.json", dispatcher,
                                                 folder.Path() / "cache.json");
             dispatcher.Tick();
             return !remote.HasKey("after");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const LogCapture log;
        EXPECT_TRUE(c.goesOn());
        if (c.logs) {
            EXPECT_FALSE(log.Warnings({"deep.json", "nested deeper than 64 levels"}).empty() &&
                         log.Warnings({"remote.json", "nested deeper than 64 levels"}).empty());
        }
    }
}

// The saved progress itself: a deep member makes the file damaged, so the backup is used.
TEST(DeepDocumentTest, AStoreFileNestedTooDeepIsDamagedAndTheBackupIsUsed) {
    const TempDataFolder folder;
    {
        Platform::KeyValueStore store(folder.Path());
        store.SetInt("levelsPassed", 7);
        ASSERT_TRUE(store.Flush());
        store.SetInt("levelsPassed", 8);
        ASSERT_TRUE(store.Flush());
    }
    // The deep member first: adding the next one copies it.
    folder.Write("prefs.json",
                 R"({"deep":)" + Nested(100000, true) + R"(,"version":1,"values":{"levelsPassed":{"i":9}}})");
    const LogCapture log;
    const Platform::KeyValueStore store(folder.Path());
    EXPECT_EQ(store.GetInt("levelsPassed", -1), 7);
    EXPECT_FALSE(log.Warnings({"prefs.json is damaged", "nested deeper than 64 levels"}).empty());
    EXPECT_FALSE(log.Warnings({"using the backup"}).empty());
}

} // namespace
