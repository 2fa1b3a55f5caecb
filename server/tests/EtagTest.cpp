/*
 * Checks that a tag follows the exact bytes of a body, and that an If-None-Match header is read as
 * a list of quoted tags, weak ones included, or as a star.
 */
#include "liveops/Etag.h"

#include <gtest/gtest.h>

namespace {

TEST(Etag, TheSameBodyKeepsItsTagAndAnotherBodyGetsAnother) {
    EXPECT_EQ(LiveOps::Etag("{}"), LiveOps::Etag("{}"));
    // Both bodies are the same JSON value; the single space is enough for another tag.
    EXPECT_NE(LiveOps::Etag("{}"), LiveOps::Etag("{ }"));
    EXPECT_EQ(LiveOps::Etag("").size(), 18u); // 16 hex digits in quotes
}

TEST(Etag, IfNoneMatchNamesTheTagInAnyOfItsForms) {
    const std::string tag = "\"00000000000000ab\"";
    struct Case {
        const char* header;
        bool matches;
    } cases[] = {
        {"\"00000000000000ab\"", true},
        {"W/\"00000000000000ab\"", true},
        {"\"x\", \"00000000000000ab\"", true},
        {"  \"00000000000000ab\"  ,\"y\"", true},
        {"*", true},
        {"", false},
        {"\"00000000000000ac\"", false},
        {"00000000000000ab", false}, // unquoted: not the same validator
        {",,,", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveOps::EtagMatches(c.header, tag), c.matches) << c.header;
}

} // namespace
