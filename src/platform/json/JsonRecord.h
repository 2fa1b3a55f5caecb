#pragma once

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/json/JsonReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The double denoted by the shortest decimal that reads back as `value`. Handing this double to the
// writer (which prints doubles in their shortest form) makes 0.8f appear as 0.8, not 0.800000011920929.
double JsonFloat(float value);

// The 32-bit float a parsed number stands for; nothing when it is too large to be one. Numbers just
// above the largest float (such as its shortest text, 3.4028235e+38) still round to it.
std::optional<float> NarrowToFloat(double value);

// Plain-record forms: {"x","y","z"}, {"r","g","b","a"} and {"x","y","z","w"}, members in that order.
OrderedJson ToJson(const Vector3& v);
OrderedJson ToJson(const Color& c);
OrderedJson ToJson(const Quaternion& q);

// Lenient readers: a missing component reads as 0. A missing quaternion member reads as the identity,
// which is what an absent rotation means; the other kinds read all zeros.
Vector3 ReadVector3(const JsonReader& node);
Color ReadColor(const JsonReader& node);
Quaternion ReadQuaternion(const JsonReader& node);

// Lists and objects nested in each other beyond this are refused: no document of the game's comes near.
inline constexpr int MAX_JSON_DEPTH = 64;

// Parses a whole document; anything that is not JSON, or nested deeper than MAX_JSON_DEPTH, throws a
// JsonError naming `source`. Every reader of outside JSON goes through here.
OrderedJson ParseJson(std::string_view text, std::string_view source);

// Compact text with no white space. Text that is not valid UTF-8 is written with replacement characters
// rather than failing.
std::string DumpCompact(const OrderedJson& document);

} // namespace Platform
