/*
 * Checks the text forms of lists, whole numbers and booleans, pairing each writer with its reader
 * so that what is written reads back the same.
 */
#include "util/ListText.h"
#include "util/BoolText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {
using namespace Util;

// Splitting gives one item more than there are commas, so empty text is one empty item, and blanks
// stay in their item.
TEST(ListText, SplitKeepsEveryItem) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(ListText::Split(""), Items{""});
    EXPECT_EQ(ListText::Split(","), (Items{"", ""}));
    EXPECT_EQ(ListText::Split("a,,b "), (Items{"a", "", "b "}));
    EXPECT_EQ(ListText::Split("What’s up?!,x"), (Items{"What’s up?!", "x"}));
    for (const char* text : {"", "a", ",a,", "What’s,,up"})
        EXPECT_EQ(ListText::Join(ListText::Split(text)), text);
    EXPECT_EQ(ListText::Join(std::vector<std::int32_t>{50, -75}), "50,-75");
    EXPECT_EQ(ListText::Join(std::vector<std::int32_t>{}), "");
}

TEST(ListText, DecimalInts) {
    // The smallest value is written as -2147483647 - 1 because the minus is applied after the
    // literal, and 2147483648 does not fit an int.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"120", 120},
        {"-4", -4},
        {"+7", 7},
        {" 15 ", 15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1.5", std::nullopt},
        {"x7", std::nullopt},
        {"7x", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [item, value] : cases)
        EXPECT_EQ(ListText::ParseInt(item), value) << '"' << item << '"';

    std::string bad;
    // One bad item makes the whole list fail, and the second argument then holds that item's text.
    EXPECT_EQ(ListText::ParseInts("1,2,3", &bad), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(ListText::ParseInts("1,,3", &bad), std::nullopt);
    EXPECT_EQ(bad, "");
    EXPECT_EQ(ListText::ParseInts("1,two", &bad), std::nullopt);
    EXPECT_EQ(bad, "two");
}

TEST(BoolText, TextForm) {
    EXPECT_EQ(BoolText::ToText(true), "True");
    EXPECT_EQ(BoolText::ToText(false), "False");
    EXPECT_TRUE(BoolText::Parse(BoolText::ToText(true)));
    EXPECT_FALSE(BoolText::Parse(BoolText::ToText(false)));
    // Letter case and a trailing newline are ignored, while other text such as "truthy" reads as
    // false and not as an error.
    EXPECT_TRUE(BoolText::Parse("tRuE\n"));
    EXPECT_FALSE(BoolText::Parse("truthy"));
}

} // namespace
