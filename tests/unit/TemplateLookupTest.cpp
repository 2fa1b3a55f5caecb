#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/ColorMatcher.h"
#include "playfield/ObstaclePrefabs.h"
#include "playfield/PlayfieldTemplates.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {
ObjectTemplate Named(const std::string& name) {
    return ObjectTemplate(name, [name](Engine& e, SceneObject* parent) -> SceneObject& {
        return e.CreateObject(name, parent);
    });
}
} // namespace

TEST(ObstaclePrefabs, LooksUpIgnoringCaseWithBrightFallback) {
    ObjectTemplate table = Named("TableMain"), tableDark = Named("TableMainDark"), wall = Named("Wall"),
                   wallBright = Named("WallBright"), later = Named("wall");
    Playfield::ObstaclePrefabs prefabs({&table, &tableDark, &wall, &wallBright});
    struct Case {
        const char* asked;
        const ObjectTemplate* expected;
    } cases[] = {
        {"TableMain", &table},       {"tablemain", &table}, {"TABLEMAINDARK", &tableDark},
        {"TableMainBright", &table}, // no bright table: falls back to the plain one
        {"WallBright", &wallBright}, // an exact template wins over the fallback
        {"MissingBright", nullptr},  {"", nullptr},
    };
    for (auto c : cases)
        EXPECT_EQ(prefabs.PrefabByName(c.asked), c.expected) << c.asked;

    Playfield::ObstaclePrefabs collide({&wall, &later});
    EXPECT_EQ(collide.PrefabByName("WALL"), &later) << "when two names collide the later one wins";
}

TEST(ColorMatcher, ReplacesPureRedsWithThePaletteRed) {
    Playfield::ColorMatcher m;
    struct Case {
        Color in, out;
    } cases[] = {
        {{0.9f, 0.05f, 0.05f, 1.0f}, {0.7f, 0.0f, 0.0f, 1.0f}},
        {{0.8f, 0.0f, 0.0f, 0.5f}, {0.7f, 0.0f, 0.0f, 0.5f}}, // 0.8f widened to double is above 0.8
        {{0.8f, 0.1f, 0.0f, 1.0f}, {0.8f, 0.1f, 0.0f, 1.0f}}, // green must be below 0.1
        {{0.79f, 0.0f, 0.0f, 1.0f}, {0.79f, 0.0f, 0.0f, 1.0f}},
        {{1.0f, 0.0f, 0.1f, 1.0f}, {1.0f, 0.0f, 0.1f, 1.0f}},
        {{0.2f, 0.4f, 0.9f, 1.0f}, {0.2f, 0.4f, 0.9f, 1.0f}},
    };
    for (auto c : cases) {
        Color r = m.MatchWithPaletter(c.in);
        EXPECT_EQ(r.r, c.out.r);
        EXPECT_EQ(r.g, c.out.g);
        EXPECT_EQ(r.b, c.out.b);
        EXPECT_EQ(r.a, c.out.a);
    }
}

// Stages fall back to the default table, so the piece records always hold one: a templates file
// without "tables", or without "TableMain" among them, gets the built-in one with a warning.
TEST(PieceRecords, AlwaysHoldTheDefaultTable) {
    struct Case {
        const char* text;
        std::vector<std::string> tables;
        const char* warning; // empty: none
    } cases[] = {
        {R"({"crystal":{"radius":0.3}})", {"TableMain"}, "templates.json: no \"tables\"; the built-in table"},
        {R"({"tables":[]})", {"TableMain"}, "templates.json: no \"tables\""},
        {R"({"tables":[{"name":"TableMainNight"}]})",
         {"TableMainNight", "TableMain"},
         "templates.json: no table \"TableMain\"; the built-in table TableMain is added"},
        {R"({"tables":[{"name":"TableMain"},{"name":"TableMainNight"}]})",
         {"TableMain", "TableMainNight"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestSupport::LogCapture log;
        const Playfield::PieceRecords records = Playfield::PieceRecords::Parse(c.text, "templates.json");
        std::vector<std::string> names;
        for (const auto& t : records.tables)
            names.push_back(t.name);
        EXPECT_EQ(names, c.tables);
        if (*c.warning)
            EXPECT_EQ(log.Warnings({c.warning}).size(), 1u);
        else
            EXPECT_TRUE(log.Warnings().empty());
    }
}

// Sizes the physics cannot take: a crystal's measure out of range keeps the built-in one; a table or
// obstacle larger than a stage's scales may be makes the file refused, as any broken one.
TEST(PieceRecords, SizesOutOfRangeAreRefused) {
    const Playfield::PieceRecords builtIn = Playfield::PieceRecords::Parse("{}", "none.json");
    {
        TestSupport::LogCapture log;
        const Playfield::PieceRecords records = Playfield::PieceRecords::Parse(
            R"({"crystal":{"radius":-1,"height":1e30,"triggerRadius":0.5},"tables":[{"name":"TableMain"}]})",
            "templates.json");
        EXPECT_EQ(records.crystal.radius, builtIn.crystal.radius);
        EXPECT_EQ(records.crystal.height, builtIn.crystal.height);
        EXPECT_EQ(records.crystal.triggerRadius, 0.5f);
        EXPECT_EQ(log.Warnings({"templates.json: crystal.radius: not within 0..10"}).size(), 1u);
        EXPECT_EQ(log.Warnings({"templates.json: crystal.height: not within 0..10"}).size(), 1u);
    }
    for (const char* text :
         {R"({"tables":[{"name":"TableMain","size":{"x":1e15,"y":1,"z":8}}]})",
          R"({"tables":[{"name":"TableMain"}],"obstacles":[{"name":"Wall","size":{"x":1,"y":-1,"z":1}}]})"}) {
        SCOPED_TRACE(text);
        TestSupport::LogCapture log;
        const Playfield::PieceRecords records = Playfield::PieceRecords::Parse(text, "templates.json");
        EXPECT_TRUE(records.obstacles.empty());
        EXPECT_EQ(
            log.Warnings({"size: must be positive and at most 100", "the built-in pieces are used"}).size(),
            1u);
    }
}
