/*
 * Feeds well-formed and broken server answers to the parsers and checks that bad input comes back
 * as a failed result with a reason where there is one, not as half-read data.
 */
#include "platform/services/liveops/LiveOpsAnswers.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Platform::LiveOps;

// The second argument names the member that holds the values. Numbers, texts and booleans are
// kept; arrays, objects and null are dropped, and their keys are listed in skipped.
TEST(LiveOpsAnswersTest, DocumentAnswersKeepTheirScalarMembersOnly) {
    const DocumentAnswer good = ParseDocumentAnswer(
        R"({"group":"B","values":{"a":1,"b":"x","c":true,"d":[1],"e":{"f":1},"g":null}})", "values");
    ASSERT_TRUE(good.members) << good.problem;
    EXPECT_EQ(good.members->dump(), R"({"a":1,"b":"x","c":true})");
    EXPECT_EQ(good.group, "B");
    EXPECT_EQ(good.skipped, "d, e, g");

    struct Case {
        std::string body;
        std::string problem;
    };
    // Forty brackets opened and closed again are valid JSON, so this body can be refused only for
    // its depth.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const Case broken[] = {
        {"", "not valid JSON"},
        {R"({"values":{"a":1})", "not valid JSON"},
        {"[1,2]", "expected an object"},
        {R"({"fields":{"a":1}})", "no object \"values\""},
        {R"({"values":[1]})", "no object \"values\""},
        {R"({"values":{"a":)" + deep + "}}", "nested more than"},
        {"\xff\xfe{}", "not valid JSON"},
    };
    // On failure members is empty and problem says why, so a caller can test members first.
    for (const Case& c : broken) {
        const DocumentAnswer answer = ParseDocumentAnswer(c.body, "values");
        EXPECT_FALSE(answer.members) << c.body;
        EXPECT_NE(answer.problem.find(c.problem), std::string::npos) << c.body << " -> " << answer.problem;
    }
}

TEST(LiveOpsAnswersTest, TheCollectorsAnswerNeedsBothCounts) {
    const EventsAnswer good = ParseEventsAnswer(
        R"({"stored":2,"duplicates":1,"rejected":[{"seq":4,"code":"bad_request","message":"bad name"}]})");
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.stored, 2);
    EXPECT_EQ(good.duplicates, 1);
    // The rejected list comes back as its length, with the message of its first entry.
    EXPECT_EQ(good.rejected, 1);
    EXPECT_EQ(good.firstRejection, "bad name");
    // A count that is absent, negative or given as text fails the whole answer, and so does a
    // rejected member that is no list.
    for (const char* body :
         {"", "{}", R"({"stored":1})", R"({"stored":-1,"duplicates":0})", R"({"stored":"1","duplicates":0})",
          R"({"stored":1,"duplicates":0,"rejected":3})", "null"})
        EXPECT_FALSE(ParseEventsAnswer(body).ok) << body;
}

TEST(LiveOpsAnswersTest, ErrorAnswersAndContentTypes) {
    EXPECT_EQ(ParseErrorAnswer(R"({"error":{"code":"rate_limited","message":"slow down"}})"),
              "rate_limited: slow down");
    EXPECT_FALSE(ParseErrorAnswer("<html>"));
    EXPECT_FALSE(ParseErrorAnswer(R"({"error":"x"})"));

    struct Case {
        const char* type;
        bool json;
    };
    // Letter case, blanks and quotes around the charset make no difference, but the type must
    // match in full: "application/jsonp" is refused despite its beginning.
    const Case cases[] = {{"application/json", true},
                          {"application/json; charset=utf-8", true},
                          {"Application/JSON;Charset=\"UTF-8\"", true},
                          {"application/json; charset=latin1", false},
                          {"text/html; charset=utf-8", false},
                          {"application/jsonp", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsJsonContentType(c.type), c.json) << c.type;
}

} // namespace
