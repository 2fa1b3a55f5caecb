#include "platform/json/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Platform {

double JsonFloat(float value) {
    // to_chars without a precision gives the shortest round-trip form; "nan" and "inf" parse back too.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    // Rounding the decimal to a double and then to a float can land on the neighbouring float (it does
    // for 7.038531e-26); the exact widening always reads back, at the cost of a longer text.
    if (std::isfinite(result) && static_cast<float>(result) != value) return static_cast<double>(value);
    return result;
}

std::optional<float> NarrowToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float: from here on rounding gives infinity.
    constexpr double roundsToInfinity = largest + 0x1p103;
    if (!std::isfinite(value) || std::fabs(value) <= largest) return static_cast<float>(value);
    if (std::fabs(value) < roundsToInfinity) return static_cast<float>(std::copysign(largest, value));
    return std::nullopt;
}

OrderedJson ToJson(const Vector3& v) {
    OrderedJson node = OrderedJson::object();
    node["x"] = JsonFloat(v.x);
    node["y"] = JsonFloat(v.y);
    node["z"] = JsonFloat(v.z);
    return node;
}

OrderedJson ToJson(const Color& c) {
    OrderedJson node = OrderedJson::object();
    node["r"] = JsonFloat(c.r);
    node["g"] = JsonFloat(c.g);
    node["b"] = JsonFloat(c.b);
    node["a"] = JsonFloat(c.a);
    return node;
}

OrderedJson ToJson(const Quaternion& q) {
    OrderedJson node = OrderedJson::object();
    node["x"] = JsonFloat(q.x);
    node["y"] = JsonFloat(q.y);
    node["z"] = JsonFloat(q.z);
    node["w"] = JsonFloat(q.w);
    return node;
}

Vector3 ReadVector3(const JsonReader& node) {
    return {node.ReadFloat("x"), node.ReadFloat("y"), node.ReadFloat("z")};
}

Color ReadColor(const JsonReader& node) {
    return {node.ReadFloat("r"), node.ReadFloat("g"), node.ReadFloat("b"), node.ReadFloat("a")};
}

Quaternion ReadQuaternion(const JsonReader& node) {
    if (node.IsMissing()) return Quaternion::Identity();
    return {node.ReadFloat("x"), node.ReadFloat("y"), node.ReadFloat("z"), node.ReadFloat("w")};
}

namespace {
// Whether lists and objects nest deeper than `limit` outside strings. What is not JSON may be misjudged,
// but the parser refuses it anyway: for a document it accepts, this is its depth.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
} // namespace

OrderedJson ParseJson(std::string_view text, std::string_view source) {
    // The parser itself keeps its own stack, but an ordered object copies its members recursively when
    // it grows, and writing and comparing documents recurse too: a deep enough document overflows the
    // stack. Judged by a scan first, not by the parser's callback: with a callback, the parser looks
    // through a list's members at each member's end, which takes time quadratic in a list's length.
    if (NestsDeeperThan(text, MAX_JSON_DEPTH))
        throw JsonError(source, {}, "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
    try {
        return OrderedJson::parse(text);
    } catch (const OrderedJson::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where and why.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); !what.empty() && what.front() == '[' && end != what.npos)
            what.remove_prefix(end + 2);
        throw JsonError(source, {}, std::string("not valid JSON: ") + std::string(what));
    }
}

std::string DumpCompact(const OrderedJson& document) {
    return document.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

} // namespace Platform
