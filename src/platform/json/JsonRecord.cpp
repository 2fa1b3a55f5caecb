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

OrderedJson ParseJson(std::string_view text, std::string_view source) {
    // The parser itself keeps its own stack, but an ordered object copies its members recursively when
    // it grows, and writing and comparing documents recurse too: a deep enough document overflows the
    // stack. The callback sees every list and object open with the number of containers around it.
    const OrderedJson::parser_callback_t depthLimit = [source](int depth, OrderedJson::parse_event_t event,
                                                               OrderedJson&) {
        const bool opens = event == OrderedJson::parse_event_t::object_start ||
                           event == OrderedJson::parse_event_t::array_start;
        if (opens && depth >= MAX_JSON_DEPTH)
            throw JsonError(source, {}, "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        return true;
    };
    try {
        return OrderedJson::parse(text, depthLimit);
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
