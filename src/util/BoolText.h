#pragma once

#include <string>
#include <string_view>

// Booleans kept as text in the stored settings: written "True"/"False", read back case-insensitively.
namespace Util::BoolText {

// True only for "true" in any letter case (surrounding white space allowed); any other text is false.
bool Parse(std::string_view text);

// "True" or "False".
std::string ToText(bool value);

} // namespace Util::BoolText
