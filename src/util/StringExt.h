#pragma once

#include <string>
#include <string_view>

namespace Util::StringExt {

// Removes every shortest run from `begin` to the next `end` (both included). An unclosed `begin` stays.
std::string RemoveBetween(std::string_view s, char begin, char end);

// Removes every occurrence of `what`.
std::string RemoveAll(std::string_view s, std::string_view what);

std::string ToLower(std::string_view s);
std::string TrimEnd(std::string_view s);

} // namespace Util::StringExt
