/*
 * Exercises the conversion between a SerializedGrid and its JSON text in both directions.
 * WriteLevelDocument is pinned to an exact string first, then text is sent through
 * ParseLevelDocument and back to show that no value drifts, down to the bits of single floats. The
 * remaining tests feed hand-written text to the reader and separate three outcomes: absent members
 * take defaults, malformed text or wrong types throw LevelDocumentError, and well-typed values out
 * of range are logged, then replaced or skipped. Each test builds its own grid or text, so they
 * can run in any order.
 */
#include "playfield/LevelDocument.h"
#include "support/TempDataFolder.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {
using Platform::Color;
using Platform::Quaternion;
using Platform::Vector3;
using Playfield::LevelDocumentError;
using Playfield::ParseLevelDocument;
using Playfield::SerializedGrid;
using Playfield::WriteLevelDocument;

// Fills every list and both top-level values, so a round trip passes through each kind of record.
// The broken-document test also cuts its text in half to get truncated input.
SerializedGrid SampleGrid() {
    SerializedGrid grid;
    grid.cells.push_back(
        {{1.0f, 2.0f, 0.5f}, {0.8f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 90.0f, true});
    // Differs from the first cell in sign, fraction and flag: negative coordinates, a negative
    // angle and false for colorAfterFall, so neither a lost minus sign nor a flag stuck at true
    // would go unnoticed.
    grid.cells.push_back(
        {{-3.25f, -0.1f, 0.0f}, {0.2f, 0.4f, 0.6f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, -45.5f, false});
    // The rotation is a quarter turn about y and already of unit length. That matters because the
    // reader normalises rotations: a quaternion of another length would come back changed and the
    // second text would differ from the first.
    grid.obstacles.push_back({{4.0f, 0.5f, -1.0f},
                              {1.0f, 2.0f, 1.0f},
                              {0.0f, 0.70710677f, 0.0f, 0.70710677f},
                              {0.1f, 0.2f, 0.3f, 0.4f},
                              3.0f,
                              "KeyBright"});
    grid.crystals.push_back({{0.0f, 0.3f, 1.5f}, {0.0f, 1.0f, 1.0f, 1.0f}});
    // Two points rather than one, so the order within a trajectory is checked as well; the
    // round-trip test looks for z = 2 at index 1.
    grid.trajectories.push_back({{{{10.0f, -0.48f, 0.0f}}, {{5.0f, -0.48f, 2.0f}}}});
    grid.tryCount = 3;
    grid.tablePrefab = "TableMain";
    return grid;
}

// Compares the whole text, so member order, the absence of whitespace and the form of numbers are
// all fixed here. Adding, renaming or moving a member in the writer must be matched in the
// expected string.
TEST(LevelDocumentTest, WritesCompactTextWithEveryMemberInRecordOrder) {
    SerializedGrid grid;
    grid.cells.emplace_back();
    grid.cells[0].coords = {1.0f, 2.0f, 0.5f};
    grid.cells[0].color = {0.8f, 0.0f, 0.0f, 1.0f};
    grid.cells[0].angle = 90.0f;
    grid.cells[0].colorAfterFall = true;
    // Left at its defaults on purpose: the expected text then shows that a fresh obstacle has time
    // 3.0 and the identity rotation with w = 1.0, while its other numbers are zero.
    grid.obstacles.emplace_back();
    grid.crystals.emplace_back();
    grid.trajectories.push_back({{{{1.0f, 0.0f, 0.0f}}}});
    grid.tryCount = 3;

    // Whole floats keep a ".0", unlike the integer tryCount, which is expected as a plain 3.
    const std::string zero3 = R"({"x":0.0,"y":0.0,"z":0.0})";
    const std::string clear = R"({"r":0.0,"g":0.0,"b":0.0,"a":0.0})";
    const std::string expected =
        R"({"cells":[{"coords":{"x":1.0,"y":2.0,"z":0.5},"color":{"r":0.8,"g":0.0,"b":0.0,"a":1.0},)"
        R"("emission":)" +
        clear +
        R"(,"angle":90.0,"colorAfterFall":true}],)"
        R"("obstacles":[{"position":)" +
        zero3 + R"(,"scale":)" + zero3 + R"(,"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"color":)" + clear +
        R"(,"time":3.0,"prefabName":""}],)"
        R"("crystals":[{"position":)" +
        zero3 + R"(,"color":)" + clear +
        "}],"
        R"("trajectories":[{"points":[{"pos":{"x":1.0,"y":0.0,"z":0.0}}]}],)"
        R"("tryCount":3,"tablePrefab":""})";
    EXPECT_EQ(WriteLevelDocument(grid), expected);
}

TEST(LevelDocumentTest, WriteParseWriteGivesIdenticalText) {
    const std::string first = WriteLevelDocument(SampleGrid());
    const SerializedGrid parsed = ParseLevelDocument(first, "sample.json");
    EXPECT_EQ(WriteLevelDocument(parsed), first);

    // Equal texts alone would not reveal a member that the writer leaves out both times, so
    // selected values are also compared with those in SampleGrid. The sizes are asserted first
    // because the indexing below would be out of bounds on a short list.
    ASSERT_EQ(parsed.cells.size(), 2u);
    EXPECT_EQ(parsed.cells[1].angle, -45.5f);
    EXPECT_FALSE(parsed.cells[1].colorAfterFall);
    ASSERT_EQ(parsed.obstacles.size(), 1u);
    EXPECT_EQ(parsed.obstacles[0].prefabName, "KeyBright");
    EXPECT_EQ(parsed.obstacles[0].rotation.w, 0.70710677f);
    ASSERT_EQ(parsed.trajectories.size(), 1u);
    ASSERT_EQ(parsed.trajectories[0].points.size(), 2u);
    EXPECT_EQ(parsed.trajectories[0].points[1].pos.z, 2.0f);
    EXPECT_EQ(parsed.tryCount, 3);
    EXPECT_EQ(parsed.tablePrefab, "TableMain");
}

TEST(LevelDocumentTest, EightTenthsRedIsWrittenShortAndReadBackExactly) {
    SerializedGrid grid;
    grid.cells.push_back({{}, {0.8f, 0.0f, 0.0f, 1.0f}, {}, 0.0f, false});
    const std::string text = WriteLevelDocument(grid);
    // The comma belongs to the search: it proves the digits stop after 0.8, where the float
    // widened to a double would print as 0.800000011920929.
    EXPECT_NE(text.find(R"("r":0.8,)"), std::string::npos) << text;

    const SerializedGrid parsed = ParseLevelDocument(text, "red.json");
    ASSERT_EQ(parsed.cells.size(), 1u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed.cells[0].color.r), std::bit_cast<std::uint32_t>(0.8f));
}

TEST(LevelDocumentTest, FloatsSurviveAWriteAndReadBitForBit) {
    const std::uint32_t patterns[] = {
        0x3f4ccccd, // 0.8
        0x80000000, // -0
        0x00000001, // smallest subnormal
        0x007fffff, // largest subnormal
        0x7f7fffff, // largest finite
        0x3eaaaaab, // 1/3
        0x15ae43fd, // 7.038531e-26: its shortest decimal rounds to the neighbouring float through a double
        0xc2f6e979, // -123.456
    };
    // Each pattern gets a fresh grid with one crystal, so a failure points to a single value; the
    // message prints its bits in hex.
    for (std::uint32_t bits : patterns) {
        SerializedGrid grid;
        // A colour, as the one kind of value any finite float is in range for.
        grid.crystals.push_back({{}, {std::bit_cast<float>(bits), 0.0f, 0.0f, 1.0f}});
        const SerializedGrid parsed = ParseLevelDocument(WriteLevelDocument(grid), "floats.json");
        ASSERT_EQ(parsed.crystals.size(), 1u);
        // Bits are compared instead of floats because -0 == 0 holds for floats, so a lost sign on
        // 0x80000000 would pass an ordinary comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed.crystals[0].color.r), bits) << std::hex << bits;
    }
}

TEST(LevelDocumentTest, MissingMembersReadAsEmptyOrZero) {
    const SerializedGrid empty = ParseLevelDocument("{}", "empty.json");
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_TRUE(empty.obstacles.empty());
    EXPECT_TRUE(empty.crystals.empty());
    EXPECT_TRUE(empty.trajectories.empty());
    EXPECT_EQ(empty.tryCount, 0);
    EXPECT_EQ(empty.tablePrefab, "");

    // Hand-written: partial records, nulls, and members this version does not know.
    const SerializedGrid grid = ParseLevelDocument(
        R"({"cells":[{"coords":{"x":2,"comment":"left"}},{}],"obstacles":[{"prefabName":"Bomb","scale":null}],)"
        R"("crystals":[{"color":{"g":1}}],"trajectories":[{}, {"points":[{}]}],"tryCount":4,"editor":{"zoom":[1,2]}})",
        "hand.json");
    // The second cell is written as {} and still counts as a record with every member at its
    // default; it is not dropped.
    ASSERT_EQ(grid.cells.size(), 2u);
    EXPECT_EQ(grid.cells[0].coords.x, 2.0f);
    EXPECT_EQ(grid.cells[0].coords.y, 0.0f);
    EXPECT_EQ(grid.cells[1].angle, 0.0f);
    EXPECT_FALSE(grid.cells[1].colorAfterFall);
    EXPECT_EQ(grid.cells[1].emission.a, 0.0f);
    ASSERT_EQ(grid.obstacles.size(), 1u);
    EXPECT_EQ(grid.obstacles[0].prefabName, "Bomb");
    // The squared length is zero only if x, y and z all are, so one check covers the vector. The
    // document gives scale as null, which reads the same as an absent member.
    EXPECT_EQ(grid.obstacles[0].scale.SqrMagnitude(), 0.0f);
    EXPECT_EQ(grid.obstacles[0].time, 3.0f) << "an absent time is the obstacle's default";
    // An absent rotation is no rotation rather than an all-zero quaternion.
    EXPECT_EQ(grid.obstacles[0].rotation.w, 1.0f);
    ASSERT_EQ(grid.crystals.size(), 1u);
    EXPECT_EQ(grid.crystals[0].color.g, 1.0f);
    EXPECT_EQ(grid.crystals[0].color.a, 0.0f);
    ASSERT_EQ(grid.trajectories.size(), 2u);
    // A trajectory without a points member stays in the list with no points, so the one after it
    // keeps index 1.
    EXPECT_TRUE(grid.trajectories[0].points.empty());
    ASSERT_EQ(grid.trajectories[1].points.size(), 1u);
    EXPECT_EQ(grid.tryCount, 4);
}

TEST(LevelDocumentTest, ABrokenDocumentNamesTheSourceAndTheMember) {
    struct Case {
        const char* text;
        const char* path;    // empty when the problem is the whole document
        const char* problem; // start of the problem text
    };
    const std::string valid = WriteLevelDocument(SampleGrid());
    // Half the text ends before the closing braces, so it can't be complete JSON. The string is a
    // named local because the table stores only its c_str() pointer, which must stay valid through
    // the loop.
    const std::string truncated = valid.substr(0, valid.size() / 2);
    // Paths join members with dots and give list positions from zero in brackets, so the fifth
    // cell is cells[4]. The numeric limits are those of the target types: 1e39 exceeds the largest
    // float, about 3.4e38, and 3000000000 exceeds the largest 32-bit int, 2147483647.
    const Case cases[] = {
        {"not json at all", "", "not valid JSON"},
        {"", "", "not valid JSON"},
        {truncated.c_str(), "", "not valid JSON"},
        {"[1,2]", "", "expected an object at the top level"},
        {R"({"cells":{}})", "cells", "expected a list"},
        {R"({"cells":[{},{},{},{},{"coords":{"x":"1"}}]})", "cells[4].coords.x", "expected a number"},
        {R"({"cells":[{"coords":[1,2,3]}]})", "cells[0].coords", "expected an object"},
        {R"({"cells":[{"colorAfterFall":1}]})", "cells[0].colorAfterFall", "expected true or false"},
        {R"({"cells":[7]})", "cells[0]", "expected an object"},
        {R"({"obstacles":[{"prefabName":7}]})", "obstacles[0].prefabName", "expected a string"},
        {R"({"obstacles":[{"rotation":{"w":true}}]})", "obstacles[0].rotation.w", "expected a number"},
        {R"({"crystals":[{"position":{"y":1e39}}]})", "crystals[0].position.y", "number too large"},
        {R"({"trajectories":[{"points":[{"pos":{"z":"a"}}]}]})", "trajectories[0].points[0].pos.z",
         "expected a number"},
        {R"({"tryCount":2.5})", "tryCount", "expected a whole number"},
        {R"({"tryCount":3000000000})", "tryCount", "number out of range"},
        {R"({"tablePrefab":["TableMain"]})", "tablePrefab", "expected a string"},
    };
    for (const Case& c : cases) {
        try {
            ParseLevelDocument(c.text, "stage_03.json");
            // Reached only when parsing returns normally; without it, a document wrongly accepted
            // would pass in silence.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LevelDocumentError& e) {
            EXPECT_EQ(e.Source(), "stage_03.json");
            EXPECT_EQ(e.Path(), c.path) << c.text;
            // Calling rfind with position 0 can match only at the start, so this is a prefix test.
            // The table can hold just the opening words and the reader may add detail after them.
            EXPECT_EQ(e.Problem().rfind(c.problem, 0), 0u) << e.what();
            // The message is source, path, problem, separated by ": ". When the path is empty its
            // part is left out along with its separator, giving "stage_03.json: not valid JSON"
            // and not two separators in a row.
            const std::string prefix =
                std::string("stage_03.json: ") + (*c.path ? std::string(c.path) + ": " : "");
            EXPECT_EQ(std::string(e.what()).rfind(prefix + c.problem, 0), 0u) << e.what();
        }
    }
}

TEST(LevelDocumentTest, WholeNumberWrittenAsFloatIsATryCount) {
    // 5.0 has a fraction part in the text but none in value, so it is accepted, whereas 2.5 is an
    // error in the table above.
    EXPECT_EQ(ParseLevelDocument(R"({"tryCount":5.0})", "five.json").tryCount, 5);
}

// Values the physics cannot hold or the game cannot play are named with their member path: a piece out
// of place is skipped, a scale, angle or time keeps its default, a try count is held to its range, a
// zero rotation is none. The scale of 1e15 once broke the physics' broadphase.
TEST(LevelDocumentTest, ValuesOutOfRangeAreNamedAndReplacedOrSkipped) {
    struct Case {
        const char* document;
        const char* warning; // the start of the one warning
        // Records expected to survive the reading; points counts those of the first trajectory
        // only.
        std::size_t cells, obstacles, crystals, points;
    } cases[] = {
        {R"({"cells":[{"coords":{"x":1e30}},{"coords":{"x":1}}]})", "s.json: cells[0].coords: beyond 1000", 1,
         0, 0, 0},
        {R"({"obstacles":[{"position":{"y":-2000}}]})", "s.json: obstacles[0].position: beyond 1000", 0, 0, 0,
         0},
        {R"({"crystals":[{"position":{"z":1001}}]})", "s.json: crystals[0].position: beyond 1000", 0, 0, 0,
         0},
        {R"({"trajectories":[{"points":[{"pos":{"x":5}},{"pos":{"x":3e38}}]}]})",
         "s.json: trajectories[0].points[1].pos: beyond 1000", 0, 0, 0, 1},
        {R"({"obstacles":[{"scale":{"x":1e15,"y":1,"z":1}}]})",
         "s.json: obstacles[0].scale: beyond 100; the template's scale is used", 0, 1, 0, 0},
        {R"({"obstacles":[{"rotation":{"x":0,"y":0,"z":0,"w":0}}]})",
         "s.json: obstacles[0].rotation: a zero rotation; none is used", 0, 1, 0, 0},
        {R"({"obstacles":[{"time":-1}]})", "s.json: obstacles[0].time: not a time within 0..600 s", 0, 1, 0,
         0},
        {R"({"obstacles":[{"time":3e38}]})", "s.json: obstacles[0].time: not a time within 0..600 s", 0, 1, 0,
         0},
        {R"({"cells":[{"angle":1e20}]})", "s.json: cells[0].angle: beyond 3600 degrees; 0 is used", 1, 0, 0,
         0},
        {R"({"tryCount":-2147483648})", "s.json: tryCount: not within 0..1000; 0 is used", 0, 0, 0, 0},
        {R"({"tryCount":2147483647})", "s.json: tryCount: not within 0..1000; 1000 is used", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Created anew for each case, before parsing, so that the count below covers this
        // document's warnings alone.
        TestSupport::LogCapture log;
        const SerializedGrid grid = ParseLevelDocument(c.document, "s.json");
        const std::vector<std::string> warnings = log.Warnings();
        // Exactly one: a second warning for the same value would fail as surely as none. It also
        // guards the access to warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << warnings[0];
        EXPECT_EQ(grid.cells.size(), c.cells);
        EXPECT_EQ(grid.obstacles.size(), c.obstacles);
        EXPECT_EQ(grid.crystals.size(), c.crystals);
        // Most cases have no trajectory at all, so the first is looked at only when there is one.
        EXPECT_EQ(grid.trajectories.empty() ? 0u : grid.trajectories[0].points.size(), c.points);
        // What is read is in range: written and read again, it is taken without a word.
        log.Clear();
        EXPECT_EQ(WriteLevelDocument(ParseLevelDocument(WriteLevelDocument(grid), "again.json")),
                  WriteLevelDocument(grid));
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
    }
    // Puts several bad values in one document to check what replaces each: the obstacle and the
    // cell are kept, and only the offending members change. The angle of -4000 shows that the
    // limit of 3600 holds for negative turns too.
    const SerializedGrid replaced = ParseLevelDocument(
        R"({"obstacles":[{"scale":{"x":1e15,"y":1,"z":1},"rotation":{"x":0,"y":0,"z":0,"w":0},"time":-1}],
            "cells":[{"angle":-4000}],"tryCount":5000})",
        "s.json");
    EXPECT_EQ(replaced.obstacles[0].scale, Vector3()) << "zero: the template's own scale";
    EXPECT_EQ(replaced.obstacles[0].rotation, Quaternion::Identity());
    EXPECT_EQ(replaced.obstacles[0].time, Playfield::SerializedObstacle::DEFAULT_TIME);
    EXPECT_EQ(replaced.cells[0].angle, 0.0f);
    // Held to the nearer end of 0..1000, so 5000 becomes 1000, while a negative count becomes 0.
    EXPECT_EQ(replaced.tryCount, 1000);
    // Any other rotation is made a unit one.
    const Quaternion q = ParseLevelDocument(R"({"obstacles":[{"rotation":{"y":3e38,"w":3e38}}]})", "s.json")
                             .obstacles[0]
                             .rotation;
    // Two equal components normalise to 1/√2, about 0.7071. With 3e38 the squares overflow a
    // float, so the length can't be computed by plain float arithmetic without becoming infinite
    // and turning both results to 0.
    EXPECT_NEAR(q.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-6f);
}

// A stage holds at most MAX_STAGE_PIECES pieces; the records beyond are skipped with one warning.
TEST(LevelDocumentTest, PiecesBeyondTheCapAreSkippedWithOneWarning) {
    // Builds a document with exactly MAX_STAGE_PIECES empty cells, which are all kept, followed by
    // two crystals and a trajectory point that find no room left.
    std::string document = R"({"cells":[)";
    for (std::size_t i = 0; i < Playfield::MAX_STAGE_PIECES; ++i)
        document += i ? ",{}" : "{}";
    document += R"(],"crystals":[{},{}],"trajectories":[{"points":[{}]}]})";
    TestSupport::LogCapture log;
    const SerializedGrid grid = ParseLevelDocument(document, "big.json");
    EXPECT_EQ(grid.cells.size(), Playfield::MAX_STAGE_PIECES);
    EXPECT_TRUE(grid.crystals.empty());
    // The trajectory goes too, not just its point, so no empty one is left behind. Crystals and
    // trajectories count towards the same cap as cells.
    EXPECT_TRUE(grid.trajectories.empty());
    EXPECT_EQ(log.Warnings({"big.json: more than 50000 pieces; the rest is skipped"}).size(), 1u);
}

} // namespace
