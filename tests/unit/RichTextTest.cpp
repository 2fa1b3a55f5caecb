/*
 * Checks how markup with colour, size and link tags is turned into plain text, styled spans and
 * link ranges. Table cases feed one string each to RichText::Parse and compare the text first,
 * then the spans, which Describe and Spans flatten into short strings so that a failed comparison
 * is readable. Offsets in spans and links count characters of the plain text, not of the markup,
 * so substrings are cut from the parsed text. Colour strings are also tested on their own through
 * ParseColor.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// A span written as "text|#rrggbb|size|link" with "-" for unset parts, for compact expectations.
std::string Describe(const RichTextResult& r, const RichSpan& s) {
    // The range is half open: end is one past the last character, so end minus begin is the
    // length.
    std::string out = r.text.substr(s.begin, s.end - s.begin) + "|";
    if (s.hasColor) {
        char buf[16];
        // Channels are floats from 0 to 1, and adding 0.5 rounds before the cast cuts off the
        // fraction. Without it 0x4C, stored as 76/255, could come back as 75.99 and print as 4B.
        // Alpha is not printed, which is why the #11223344 case expects only #112233.
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(s.color.r * 255 + 0.5f),
                      static_cast<int>(s.color.g * 255 + 0.5f), static_cast<int>(s.color.b * 255 + 0.5f));
        out += buf;
    } else {
        out += "-";
    }
    out += "|" + (s.size > 0 ? std::to_string(static_cast<int>(s.size)) : std::string("-"));
    // Zero is a valid link index and a negative one means no link. A link with an empty id prints
    // as nothing here, not as a dash.
    out += "|" + (s.link >= 0 ? r.links[static_cast<size_t>(s.link)].id : std::string("-"));
    return out;
}

std::vector<std::string> Spans(const RichTextResult& r) {
    std::vector<std::string> out;
    for (const RichSpan& s : r.spans)
        out.push_back(Describe(r, s));
    return out;
}

} // namespace

TEST(RichTextTest, ParsesTheSubsetTable) {
    struct Case {
        const char* markup;
        const char* text;
        std::vector<std::string> spans;
    };
    const Case cases[] = {
        {"plain", "plain", {"plain|-|-|-"}},
        {"", "", {}},
        {"a<color=#4CD964>b</color>c", "abc", {"a|-|-|-", "b|#4CD964|-|-", "c|-|-|-"}},
        {"<color=#4CD964><size=80>+5</size></color> gems", "+5 gems", {"+5|#4CD964|80|-", " gems|-|-|-"}},
        // Nested colours: the inner one wins, the outer comes back after it closes.
        {"<color=#FF0000>r<color=#0000FF>b</color>r</color>",
         "rbr",
         {"r|#FF0000|-|-", "b|#0000FF|-|-", "r|#FF0000|-|-"}},
        {"<color=\"#00FF00\">q</color>", "q", {"q|#00FF00|-|-"}},
        {"<color=#11223344>x</color>", "x", {"x|#112233|-|-"}},
        // Unknown tags, bad values and stray closings stay in the text.
        {"<b>bold</b>", "<b>bold</b>", {"<b>bold</b>|-|-|-"}},
        {"<color=red>x</color>", "<color=red>x</color>", {"<color=red>x</color>|-|-|-"}},
        {"<size=0>x</size>", "<size=0>x</size>", {"<size=0>x</size>|-|-|-"}},
        {"a</color>b", "a</color>b", {"a</color>b|-|-|-"}},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", {"1 < 2 and 3 > 2|-|-|-"}},
        {"x<y", "x<y", {"x<y|-|-|-"}},
        {"<<size=30>a</size>", "<a", {"<|-|-|-", "a|-|30|-"}},
        // Unclosed tags run to the end.
        {"a<size=50>b", "ab", {"a|-|-|-", "b|-|50|-"}},
        {"<color=#000000>dark", "dark", {"dark|#000000|-|-"}},
        // Tags that change nothing between runs leave one span.
        {"a<color=#FFFFFF></color>b", "ab", {"ab|-|-|-"}},
    };
    for (const Case& c : cases) {
        RichTextResult r;
        RichText::Parse(c.markup, r);
        EXPECT_EQ(r.text, c.text) << c.markup;
        EXPECT_EQ(Spans(r), c.spans) << c.markup;
    }
}

TEST(RichTextTest, LinkRangesPointIntoThePlainText) {
    struct Case {
        const char* markup;
        std::vector<std::string> ids;
        std::vector<std::string> linkedText;
    };
    // Links are listed in the order they open, so the outer one comes before the inner one even
    // though the inner one closes first.
    const Case cases[] = {
        {"See <link=\"terms\">terms</link> and <link=\"privacy\">privacy</link>.",
         {"terms", "privacy"},
         {"terms", "privacy"}},
        {"<link=id>un<color=#FF0000>quoted</color></link>", {"id"}, {"unquoted"}},
        {"<link=\"open\">to the end", {"open"}, {"to the end"}},
        {"<link=\"outer\">a<link=\"inner\">b</link>c</link>", {"outer", "inner"}, {"abc", "b"}},
        {"<link=\"\">empty id</link>", {""}, {"empty id"}},
        {"no links </link>", {}, {}},
    };
    for (const Case& c : cases) {
        RichTextResult r;
        RichText::Parse(c.markup, r);
        // This stops the test on a mismatch, because the loop below indexes the expected lists by
        // the number of parsed links.
        ASSERT_EQ(r.links.size(), c.ids.size()) << c.markup;
        for (size_t i = 0; i < r.links.size(); ++i) {
            EXPECT_EQ(r.links[i].id, c.ids[i]);
            EXPECT_EQ(r.text.substr(r.links[i].begin, r.links[i].end - r.links[i].begin), c.linkedText[i]);
        }
    }
    // The span inside the inner link belongs to it; the outer link's text around it to the outer one.
    RichTextResult r;
    // A span carries one link index, so "b" names only the inner link, while the outer link's own
    // range still covers all of "abc".
    RichText::Parse("<link=\"outer\">a<link=\"inner\">b</link>c</link>", r);
    EXPECT_EQ(Spans(r), (std::vector<std::string>{"a|-|-|outer", "b|-|-|inner", "c|-|-|outer"}));
}

TEST(RichTextTest, ColourValues) {
    Color c;
    EXPECT_TRUE(RichText::ParseColor("#4CD964", c));
    EXPECT_EQ(c, Color::FromHex(0x4CD964));
    EXPECT_TRUE(RichText::ParseColor("#ff000080", c));
    // The last two digits are alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    // The rejected strings cover a missing hash, 0, 5 and 7 digits, letters outside hex, and a
    // trailing space after an otherwise valid eight digits.
    for (const char* bad : {"", "#", "4CD964", "#4CD96", "#4CD9641", "#GGGGGG", "#12345678 "})
        EXPECT_FALSE(RichText::ParseColor(bad, c)) << bad;
}
