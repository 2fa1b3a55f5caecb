/*
 * Checks loading of scheme records, the colours, sky and name postfixes that give a level its
 * look, and what happens when they are broken or incomplete. The shipped records are loaded first,
 * then single texts go through Parse, and a temporary folder tests loading with a broken default.
 * LogCapture collects warnings, and most checks count those that contain given words, so the
 * warning texts are part of what is tested. The last test links schemes to object templates: plain
 * templates get registered under a scheme's postfix where it has no version of its own.
 */
#include "levels/SchemeLibrary.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/ObstaclePrefabs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Levels::Scheme;
using Levels::SchemeLibrary;
using TestSupport::LogCapture;

// A complete record that parses without warnings. Tests use it as it is or change one part of it.
const char* const GOOD = R"({"background": "skies/Night.png", "lightIntense": 0.6,
    "lightColor": {"r": 0.7, "g": 0.75, "b": 1, "a": 1}, "reflectionProbe": "",
    "indicatorColor": {"r": 0.4, "g": 0.85, "b": 0.9, "a": 1}, "tablePostfix": "Night",
    "obstaclesPostfix": "Night"})";

std::filesystem::path Textures() {
    return Platform::AssetPaths::Resolve("textures");
}

// Turns a colour into a string so that it can go into a set and be compared for equality with the
// others.
std::string Text(Platform::Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The built object bears the template's name, which lets a test see which template really made it.
// The name is captured by value because the function outlives this call.
Platform::ObjectTemplate Named(const std::string& name) {
    return Platform::ObjectTemplate(
        name, [name](Platform::Engine& e, Platform::SceneObject* parent) -> Platform::SceneObject& {
            return e.CreateObject(name, parent);
        });
}

} // namespace

TEST(SchemeLibrary, TheGameSchemesAreAllThereAndEachLooksItsOwn) {
    LogCapture log;
    const SchemeLibrary library =
        SchemeLibrary::Load(Platform::AssetPaths::Resolve("records/schemes"), Textures());
    // The text after the check is only evaluated when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    // Sets drop duplicates, so each reaches four entries only if no two of the four schemes share
    // that value.
    std::set<std::string> tables, lights, indicators;
    std::set<std::vector<std::uint8_t>> skies;
    for (const char* name : {"Default", "Sunset", "Mint", "Night"}) {
        SCOPED_TRACE(name);
        const Scheme* s = library.Find(name);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->Background(), nullptr);
        EXPECT_GT(s->Background()->Height(), 2) << "a painted sky, not the plain stand-in";
        EXPECT_GT(s->LightIntense(), 0.3f);
        tables.insert(s->TablePostfix());
        lights.insert(Text(s->LightColor()));
        indicators.insert(Text(s->IndicatorColor()));
        skies.insert(s->Background()->Pixels());
    }
    EXPECT_EQ(tables.size(), 4u);
    EXPECT_EQ(lights.size(), 4u);
    EXPECT_EQ(indicators.size(), 4u);
    EXPECT_EQ(skies.size(), 4u);
    // Only the default daylight asks for the start screen's green background; its obstacles are the
    // plain ones through the lookup's "Bright" fallback.
    for (const auto& [name, scheme] : library.All())
        EXPECT_EQ(scheme.ObstaclesPostfix() == "Bright", name == "Default") << name;
}

TEST(SchemeLibrary, BrokenRecordsAreReportedByFileAndLeftOut) {
    struct Case {
        const char* text;
        const char* reported;
    } cases[] = {
        {"not json", "scheme"},
        {"[1, 2]", "not a scheme record"},
        {R"({"background": "skies/Night.png", "lightIntense": 0.6, "indicatorColor": {"r": 1}})",
         "lightColor"},
        {R"({"lightIntense": 0.6, "lightColor": {}, "indicatorColor": {}})", "background"},
        {R"({"background": "skies/Night.png", "lightIntense": -1, "lightColor": {}, "indicatorColor": {}})",
         "lightIntense"},
        {R"({"background": "skies/Night.png", "lightIntense": "bright", "lightColor": {},
             "indicatorColor": {}})",
         "lightIntense"},
        {R"({"background": 3, "lightIntense": 1, "lightColor": {}, "indicatorColor": {}})", "background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_FALSE(SchemeLibrary::Parse(c.text, "schemes/Broken.json", Textures()));
        // Exactly one warning must hold both the file name and the reported word, so a person can
        // find the record and the fault in it.
        EXPECT_EQ(log.Warnings({"Broken.json", c.reported}).size(), 1u);
    }
    LogCapture log;
    const auto good = SchemeLibrary::Parse(GOOD, "schemes/Night.json", Textures());
    ASSERT_TRUE(good);
    EXPECT_TRUE(log.Warnings().empty());
    // The record has no name field. The name comes from the file name, here "Night" from
    // schemes/Night.json.
    EXPECT_EQ(good->name, "Night");
    EXPECT_FLOAT_EQ(good->LightColor().g, 0.75f);
    EXPECT_EQ(good->TablePostfix(), "Night");
}

TEST(SchemeLibrary, AMissingSkyKeepsTheRecordWithAPlainOne) {
    LogCapture log;
    std::string text = GOOD;
    // 15 is the length of "skies/Night.png". If that path in GOOD changes, find returns npos and
    // replace throws, so both must be changed together.
    text.replace(text.find("skies/Night.png"), 15, "skies/Gone.png");
    const auto scheme = SchemeLibrary::Parse(text, "schemes/Night.json", Textures());
    ASSERT_TRUE(scheme);
    ASSERT_NE(scheme->Background(), nullptr);
    EXPECT_EQ(log.Warnings({"Night.json", "Gone.png", "plain sky"}).size(), 1u);
}

TEST(SchemeLibrary, AnUnknownNameOrABrokenDefaultFallsBackWithAWarning) {
    TestSupport::TempDataFolder folder;
    folder.Write("Default.json", "{");
    folder.Write("Night.json", GOOD);
    folder.Write("notes.txt", "not a scheme");
    LogCapture log;
    const SchemeLibrary library = SchemeLibrary::Load(folder.Path(), Textures());
    EXPECT_EQ(log.Warnings({"Default.json"}).size(), 2u) << "broken, then missing";
    // Only Night is listed: the broken default was left out and notes.txt was not taken for a
    // record.
    EXPECT_EQ(library.All().size(), 1u);
    // Default() still answers when no default could be loaded, with a built-in scheme that has a
    // sky and an empty table postfix.
    const Scheme& builtIn = library.Default();
    EXPECT_EQ(builtIn.name, "Default");
    EXPECT_TRUE(builtIn.TablePostfix().empty());
    ASSERT_NE(builtIn.Background(), nullptr);

    // Drops the warnings from loading, so that the counts below cover only the lookups.
    log.Clear();
    EXPECT_EQ(&library.Get("Night"), library.Find("Night"));
    EXPECT_TRUE(log.Warnings().empty());
    // Addresses are compared: an unknown name gives the very same built-in object, not a copy, and
    // the warning names both the missing scheme and the one used instead.
    EXPECT_EQ(&library.Get("Autumn"), &builtIn);
    EXPECT_EQ(log.Warnings({"\"Autumn\"", "\"Default\""}).size(), 1u);
}

TEST(SchemeLibrary, PiecesASchemeDoesNotRestyleAreFoundUnderItsPostfix) {
    Platform::TemplateRegistry registry;
    // Night has its own table and wall but no key or trajectory, and Mint has nothing of its own,
    // so both partial and complete gaps are covered.
    for (const char* name : {"TableMain", "TableMainNight", "Wall", "WallNight", "Key", "Trajectory"})
        registry.Register(Named(name));
    SchemeLibrary library;
    for (auto [name, table, obstacles] :
         {std::tuple{"Night", "Night", "Night"}, {"Default", "", "Bright"}, {"Mint", "Mint", "MintBright"}}) {
        Scheme s;
        s.name = name;
        s.tablePostfix = table;
        s.obstaclesPostfix = obstacles;
        library.Add(s);
    }
    LogCapture log;
    library.RegisterPlainVariants(registry);
    EXPECT_EQ(log.Warnings({"Mint", "plain ones stand in"}).size(), 1u) << "nothing is restyled for Mint";
    EXPECT_TRUE(log.Warnings({"Night"}).empty());

    // Built from the registry after the variants are registered, so that the lookup can find them.
    Playfield::ObstaclePrefabs prefabs(registry.All());
    Platform::Engine engine;
    // Gives the name of the object that was built, which can differ from the name asked for:
    // "KeyNight" is found, but it builds a "Key".
    auto built = [&](const char* asked) {
        const Platform::ObjectTemplate* t = prefabs.PrefabByName(asked);
        return t ? t->Instantiate(engine).Name() : std::string("none");
    };
    struct Case {
        const char* asked;
        const char* builds;
    } cases[] = {
        {"WallNight", "WallNight"},           // the scheme's own variant stays
        {"KeyNight", "Key"},                  // a key looks the same in every scheme
        {"TableMainNight", "TableMainNight"}, //
        {"KeyBright", "Key"},                 // "Bright" is the lookup's fallback, not a variant
        {"WallMintBright", "Wall"},           // both rules together
        {"TableMainMint", "TableMain"},       //
        {"MissingNight", "none"},             // only registered templates get variants
    };
    for (const Case& c : cases)
        EXPECT_EQ(built(c.asked), c.builds) << c.asked;
    EXPECT_EQ(registry.Find("WallNightNight"), nullptr) << "a variant gets no variants of its own";
    // Asking the lookup for "KeyBright" gave a Key above, yet the registry has no such entry, so
    // that fallback belongs to the lookup.
    EXPECT_EQ(registry.Find("KeyBright"), nullptr);
}
