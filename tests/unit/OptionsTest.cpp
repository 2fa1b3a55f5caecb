/*
 * Checks the command line parser: which options are accepted, the values they leave in Options,
 * and that a bad or missing value rejects the whole command line with nullopt. Each test runs a
 * table of argument lists through one helper that builds argc and argv.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<App::Options> Parse(std::vector<std::string> args) {
    // Takes the place of the program name in argv[0]. It must go in before the pointers are
    // collected, because inserting moves the strings they point to.
    args.insert(args.begin(), "krevolt");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return App::Options::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(OptionsTest, LevelAndCatalogue) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int startLevel;
        std::string catalogue;
    };
    // "--autoplay 13 --level 1" gives start level 1, so the number after --autoplay does not leak
    // into it. Levels start at 1 when given, and 0 in the result means that no level was asked
    // for.
    const std::vector<Case> cases = {
        {{}, true, 0, ""},
        {{"--level", "7", "--catalogue", "levels/other.json"}, true, 7, "levels/other.json"},
        {{"--autoplay", "13", "--level", "1"}, true, 1, ""},
        {{"--level", "0"}, false, 0, ""},
        {{"--level", "-2"}, false, 0, ""},
        {{"--level", "two"}, false, 0, ""},
        {{"--level"}, false, 0, ""},
        {{"--catalogue"}, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto o = Parse(c.args);
        // Has to be fatal: the lines after it read the parsed options. Rejected cases stop at the
        // next line.
        ASSERT_EQ(o.has_value(), c.ok);
        if (!o) continue;
        EXPECT_EQ(o->startLevel, c.startLevel);
        EXPECT_EQ(o->catalogue, c.catalogue);
    }
}

TEST(OptionsTest, StoreFaultsAndBuy) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string faults;
        std::string buy;
    };
    // "none" is accepted but stored as an empty string, the same as leaving the option out, while
    // an unknown fault name is an error.
    const std::vector<Case> cases = {
        {{"--store-faults", "crash-before-finish", "--buy", "no_ads"}, true, "crash-before-finish", "no_ads"},
        {{"--store-faults", "pending"}, true, "pending", ""},
        {{"--store-faults", "none"}, true, "", ""},
        {{"--store-faults", "explode"}, false, "", ""},
        {{"--store-faults"}, false, "", ""},
        {{"--buy"}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto o = Parse(c.args);
        ASSERT_EQ(o.has_value(), c.ok);
        if (!o) continue;
        EXPECT_EQ(o->storeFaults, c.faults);
        EXPECT_EQ(o->buy, c.buy);
    }
}

TEST(OptionsTest, ClockOffset) {
    // nullopt marks a command line that must be rejected. "6m" fails although it starts with a
    // digit, so the whole value must be a number, and the 14-digit value is refused as out of
    // range even though it fits in 64 bits. Negative offsets are allowed.
    const std::pair<std::vector<std::string>, std::optional<std::int64_t>> cases[] = {
        {{}, 0},
        {{"--clock-offset", "40"}, 40},
        {{"--clock-offset", "-1440"}, -1440},
        {{"--clock-offset", "6m"}, std::nullopt},
        {{"--clock-offset", "99999999999999"}, std::nullopt},
        {{"--clock-offset"}, std::nullopt},
    };
    for (const auto& [args, minutes] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const auto o = Parse(args);
        ASSERT_EQ(o.has_value(), minutes.has_value());
        if (o) {
            EXPECT_EQ(o->clockOffsetMinutes, *minutes);
        }
    }
}

} // namespace
