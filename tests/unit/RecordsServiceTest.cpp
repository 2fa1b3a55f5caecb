/*
 * Checks the percentage shown for a level and the settings it is computed from. The figure is 100
 * times one minus the curve value, cut to a whole number, plus a random part, and it is then
 * capped by the figure the service showed before. Because of that memory, tests of single figures
 * make a new service for each case, while the test of the cap keeps one service through a run of
 * levels. The rest covers loading, falling back to built-in settings, and extreme numbers.
 */
#include "levels/RecordsService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/IRandom.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Levels::RecordsService;
using Levels::RecordsSettings;

// Always the top of the asked range: the random part at its largest.
class HighestRandom final : public Platform::IRandom {
public:
    float Value() override { return 0.999f; }
    // Range(0, 3) gives 2, and an empty range such as Range(0, 0) gives its lower bound.
    int Range(int minInclusive, int maxExclusive) override {
        return maxExclusive > minInclusive ? maxExclusive - 1 : minInclusive;
    }
};

// Levels 10..20, the curve rising 0 -> 1 over 0..4, so the position n / (e - s) is easy to read back.
RecordsSettings Settings(int randomFactor) {
    RecordsSettings s;
    // The level itself is divided by the span of 10, not its distance from the start, so level 10
    // reads the curve at 1 and level 20 at 2. Only the first half of the curve is reached.
    s.percentByLevel = Ball::PowerCurve({{0.0f, 0.0f}, {4.0f, 1.0f}});
    s.randomFactor = randomFactor;
    s.startLevel = 10;
    s.endLevel = 20;
    return s;
}

} // namespace

TEST(RecordsService, TheCurveIsReadAtTheLevelOverTheSpanAndHeldAboveTheEnd) {
    HighestRandom random;
    struct Case {
        int level;
        int expected;
    } cases[] = {
        {9, -1},   // below the start
        {10, 75},  // 10 / 10 = 1 -> 0.25 -> 75
        {15, 62},  // 1.5 -> 0.375 -> 62.5, truncated
        {20, 50},  // 2 -> 0.5
        {21, 50},  // above the end: read at the end
        {500, 50}, //
    };
    for (const Case& c : cases) {
        // A shared service would cap each figure by the one before, which could hide a result that
        // came out too high.
        RecordsService records(Settings(0), random);
        EXPECT_EQ(records.GetPercentForLevel(c.level), c.expected) << "level " << c.level;
    }
}

TEST(RecordsService, ARandomFactorOfZeroOrOneAddsNothing) {
    HighestRandom highest;
    for (int factor : {0, 1}) {
        RecordsService records(Settings(factor), highest);
        EXPECT_EQ(records.GetPercentForLevel(15), 62) << "factor " << factor;
    }
    // Level 15 gives 62 without a random part, and the highest pick below 3 adds 2, which makes
    // 64.
    RecordsService three(Settings(3), highest);
    EXPECT_EQ(three.GetPercentForLevel(15), 64) << "up to randomFactor - 1 is added";
}

TEST(RecordsService, TheFigureNeverRisesWithinARunAndLowLevelsLeaveItAlone) {
    Platform::SeededRandom random(7);
    RecordsService records(Settings(5), random);
    // Level 20 has the lowest base, 50, and a factor of 5 adds 0 to 4, so the first figure is at
    // most 54.
    const int first = records.GetPercentForLevel(20);
    EXPECT_GE(first, 50);
    EXPECT_LT(first, 55);
    int last = first;
    // Levels 12 and 11 would give at least 70 and 72 on their own, so they pass only if the
    // earlier figure caps them. Level 5 lies below the start and must leave that cap as it was.
    for (int level : {12, 11, 20, 13, 5, 19, 10}) {
        const int shown = records.GetPercentForLevel(level);
        if (level < 10) {
            EXPECT_EQ(shown, -1);
            EXPECT_EQ(records.LastShownValue(), last) << "a level below the start changes nothing";
            continue;
        }
        EXPECT_LE(shown, last) << "level " << level;
        last = shown;
    }
}

TEST(RecordsService, TheGameRecordsLoadAndBrokenOnesAreReported) {
    TestSupport::LogCapture log;
    const RecordsSettings game = RecordsSettings::Load(Platform::AssetPaths::Resolve("records/records.json"));
    EXPECT_TRUE(log.Warnings().empty());
    // A start below the end keeps the span positive, and a curve that is higher at 1 than at 0
    // makes the figure fall as levels rise.
    EXPECT_LT(game.startLevel, game.endLevel);
    EXPECT_LT(game.percentByLevel.Evaluate(0.0f), game.percentByLevel.Evaluate(1.0f));

    const RecordsSettings builtIn;
    struct Case {
        const char* text;
        const char* reported;
    } cases[] = {
        {"{", "records"},
        {R"({"percentByLevel": {"keys": []}, "randomFactor": 1, "startLevel": 1, "endLevel": 9})", "no keys"},
        {R"({"percentByLevel": {"keys": [{"time": 0, "value": 1}]}, "startLevel": 1, "endLevel": 9})",
         "randomFactor"},
        {R"({"percentByLevel": {"keys": [{"time": 0, "value": 1}]}, "randomFactor": 1, "startLevel": 5,
             "endLevel": 5})",
         "endLevel"},
        {R"({"percentByLevel": {"keys": [{"time": 0, "value": 1}]}, "randomFactor": -2, "startLevel": 1,
             "endLevel": 9})",
         "randomFactor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exactly one warning is expected for each text, so those of the previous one have to go
        // first.
        log.Clear();
        const RecordsSettings s = RecordsSettings::Parse(c.text, "records/broken.json");
        EXPECT_EQ(log.Warnings({"broken.json", c.reported}).size(), 1u);
        // One bad field is enough to bring back the built-in values, even for fields that were
        // readable in the text.
        EXPECT_EQ(s.endLevel, builtIn.endLevel);
        EXPECT_EQ(s.randomFactor, builtIn.randomFactor);
    }
}

// Records far from the shipped one (found by the settings fuzzer): levels as far apart as ints go, a curve
// far outside 0..1 or overflowing between its keys, the largest random part. The figure stays a figure.
TEST(RecordsService, ExtremeRecordsGiveAFigureWithoutOverflowing) {
    HighestRandom random;
    struct Case {
        const char* name;
        RecordsSettings settings;
        int level;
        int expected;
    };
    RecordsSettings wide = Settings(0);
    // The span is 4294967295, too large for an int. Level 10 then reads the curve almost at 0,
    // which gives 100.
    wide.startLevel = std::numeric_limits<int>::min();
    wide.endLevel = std::numeric_limits<int>::max();
    RecordsSettings huge = Settings(0);
    // Level 15 reads at 1.5, past the last key, and 100 times 3e38 is more than a float holds; the
    // figure must stop at 0.
    huge.percentByLevel = Ball::PowerCurve({{0.0f, 1e37f}, {1.0f, 3e38f}});
    RecordsSettings overflowing = Settings(0);
    // The keys differ by 6e38, which is already beyond the largest float.
    overflowing.percentByLevel = Ball::PowerCurve({{0.0f, -3e38f}, {4.0f, 3e38f}});
    // The random part alone is one below the largest int, so adding the base of 75 must stop at
    // that limit instead of wrapping.
    RecordsSettings largestRandom = Settings(std::numeric_limits<int>::max());
    const Case cases[] = {
        {"levels as far apart as ints go", wide, 10, 100},
        {"a curve far above 1", huge, 15, 0},
        {"a curve overflowing between its keys", overflowing, 15, 0},
        {"the largest random part", largestRandom, 10, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsService service(c.settings, random);
        EXPECT_EQ(service.GetPercentForLevel(c.level), c.expected);
    }
}
