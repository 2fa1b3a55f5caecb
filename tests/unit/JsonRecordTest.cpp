/*
 * Checks that floats and small records keep their values from memory to compact JSON text and
 * back, and that JsonReader is lenient about absent data but strict about data of the wrong kind.
 * Text goes through ParseJson into an OrderedJson, and a JsonReader walks that document by member
 * and element. The source name given at the start and the path walked come back in a JsonError.
 */
#include "platform/json/JsonRecord.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {
using namespace Platform;

// Sends a float through the writer, the parser and the reader in turn, so a digit lost in any of
// them changes the result.
float ThroughText(float value) {
    const OrderedJson parsed = ParseJson(DumpCompact(OrderedJson(JsonFloat(value))), "float");
    return JsonReader(parsed, "float").AsFloat();
}

TEST(JsonRecordTest, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.8f must come out as 0.8, not as the longer decimal of its widened double, 0.8000000119.
    // Whole numbers keep a ".0".
    const Case cases[] = {{0.8f, "0.8"},
                          {0.1f, "0.1"},
                          {-0.48f, "-0.48"},
                          {1.0f, "1.0"},
                          {1e-45f, "1e-45"},
                          {3.4028235e38f, "3.4028235e+38"},
                          {16777216.0f, "16777216.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(DumpCompact(OrderedJson(JsonFloat(c.value))), c.text);
}

TEST(JsonRecordTest, FloatsReadBackBitForBitAcrossTheRange) {
    // A spread of bit patterns over every exponent, both signs.
    for (std::uint64_t bits = 0; bits < 0x7f800000u; bits += 262147) {
        // The bound 0x7f800000 is the pattern of infinity, so the values stay finite. One exponent
        // spans 2^23 patterns and the step is 2^18 + 3, which gives about 32 samples per exponent
        // with varying low bits.
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const std::uint32_t pattern = static_cast<std::uint32_t>(bits) | sign;
            const float value = std::bit_cast<float>(pattern);
            // Bits are compared because -0.0f == 0.0f would hide a lost sign; the first round of
            // the outer loop tests that pair.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(ThroughText(value)), pattern) << std::hex << pattern;
        }
    }
    // The one float whose shortest decimal, read as a double, rounds to its neighbour.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ThroughText(std::bit_cast<float>(0x15ae43fdu))), 0x15ae43fdu);
}

TEST(JsonRecordTest, RecordsUseTheirMemberNamesInOrder) {
    EXPECT_EQ(DumpCompact(ToJson(Vector3{1.5f, -2.0f, 0.25f})), R"({"x":1.5,"y":-2.0,"z":0.25})");
    EXPECT_EQ(DumpCompact(ToJson(Color{0.8f, 0.5f, 0.0f, 1.0f})), R"({"r":0.8,"g":0.5,"b":0.0,"a":1.0})");
    EXPECT_EQ(DumpCompact(ToJson(Quaternion{0.0f, 0.5f, 0.0f, 0.8660254f})),
              R"({"x":0.0,"y":0.5,"z":0.0,"w":0.8660254})");
}

TEST(JsonRecordTest, RecordsReadBackLeniently) {
    const OrderedJson doc = ParseJson(R"({"v":{"x":1,"z":3},"c":{"r":0.8,"a":1},"q":{"y":1}})", "doc.json");
    const JsonReader root(doc, "doc.json");

    const Vector3 v = ReadVector3(root.Member("v"));
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 3.0f);
    const Color c = ReadColor(root.Member("c"));
    EXPECT_EQ(c.r, 0.8f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    const Quaternion q = ReadQuaternion(root.Member("q"));
    EXPECT_EQ(q.y, 1.0f);
    // A quaternion that is present but lacks w gets 0 there; the identity's w of 1, checked next,
    // is for a record missing as a whole.
    EXPECT_EQ(q.w, 0.0f);

    const Quaternion none = ReadQuaternion(root.Member("missing"));
    EXPECT_EQ(none.w, 1.0f);
    EXPECT_EQ(ReadColor(root.Member("missing")).a, 0.0f);
    EXPECT_EQ(ReadVector3(root.Member("missing")).SqrMagnitude(), 0.0f);
}

TEST(JsonReaderTest, MissingAndNullMembersReadAsEmptyValues) {
    const OrderedJson doc = ParseJson(R"({"n":null,"o":{}})", "doc.json");
    const JsonReader root(doc, "doc.json");
    for (const char* name : {"n", "absent"}) {
        EXPECT_FALSE(root.Has(name));
        EXPECT_TRUE(root.Member(name).IsMissing());
        EXPECT_EQ(root.ReadFloat(name), 0.0f);
        EXPECT_EQ(root.ReadInt(name), 0);
        EXPECT_FALSE(root.ReadBool(name));
        EXPECT_EQ(root.ReadString(name), "");
        EXPECT_EQ(root.Member(name).Size(), 0u);
        EXPECT_TRUE(root.Member(name).Member("deeper").IsMissing());
    }
    EXPECT_TRUE(root.Has("o"));
    EXPECT_TRUE(root.ReadList<int>("absent", [](const JsonReader&) { return 1; }).empty());
}

TEST(JsonReaderTest, WholeNumbersMustFitThirtyTwoBits) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // 4.0 passes because it has no fraction. 18446744073709551615 is 2^64 - 1, whose low 32 bits
    // alone would read as -1, so the range must be checked before narrowing.
    const Case cases[] = {
        {"7", true, 7},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"4.0", true, 4},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"18446744073709551615", false, 0},
        {"0.5", false, 0},
        {"\"3\"", false, 0},
    };
    for (const Case& c : cases) {
        const OrderedJson doc = ParseJson(std::string(R"({"n":)") + c.text + "}", "n.json");
        const JsonReader root(doc, "n.json");
        if (c.ok) {
            EXPECT_EQ(root.ReadInt("n"), c.value) << c.text;
        } else {
            EXPECT_THROW(root.ReadInt("n"), JsonError) << c.text;
        }
    }
}

TEST(JsonReaderTest, ErrorsCarryTheSourceAndTheMemberPath) {
    const OrderedJson doc = ParseJson(R"({"list":[{"a":{"b":"text"}}],"flag":"yes","num":3})", "doc.json");
    const JsonReader root(doc, "doc.json");
    try {
        root.Member("list").Element(0).Member("a").ReadFloat("b");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Source(), "doc.json");
        EXPECT_EQ(e.Path(), "list[0].a.b");
        EXPECT_STREQ(e.what(), "doc.json: list[0].a.b: expected a number, found a string");
    }
    EXPECT_THROW(root.ReadBool("flag"), JsonError);
    // Looking inside a number is an error, while looking inside a missing member is not. An index
    // past the end of the list also counts as missing.
    EXPECT_THROW(root.Member("num").Member("x"), JsonError);
    EXPECT_THROW(root.Member("flag").Size(), JsonError);
    EXPECT_TRUE(root.Member("list").Element(5).IsMissing());
}

TEST(JsonReaderTest, TextThatIsNotJsonNamesTheSourceWithoutLibraryNoise) {
    try {
        ParseJson("{\"a\":", "broken.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Source(), "broken.json");
        // With position 0, rfind matches at the start or not at all, so a result of 0 means the
        // text begins with this prefix.
        EXPECT_EQ(std::string(e.what()).rfind("broken.json: not valid JSON: ", 0), 0u) << e.what();
        EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
    }
    // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308.
    EXPECT_THROW(ParseJson("1e400", "huge.json"), JsonError);
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsStillWritten) {
    OrderedJson doc = OrderedJson::object();
    // The byte 0xff cannot occur in UTF-8. The check covers the text before it and leaves open
    // what is written in its place.
    doc["name"] = std::string("bad\xff");
    std::string text;
    EXPECT_NO_THROW(text = DumpCompact(doc));
    EXPECT_EQ(text.rfind(R"({"name":"bad)", 0), 0u);
}

} // namespace
