/*
 * Turns booleans into their stored text and back, ignoring case and outer white space when
 * reading.
 */
#include "util/BoolText.h"

#include "util/StringExt.h"

namespace Util::BoolText {

bool Parse(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    // A non-blank character exists here, so the second search also succeeds.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    return StringExt::ToLower(text) == "true";
}

std::string ToText(bool value) {
    return value ? "True" : "False";
}

} // namespace Util::BoolText
