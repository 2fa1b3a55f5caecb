#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lists kept as one text: items joined by a single comma, no escaping. Splitting cuts at every comma,
// so empty items survive and the empty text is a list of one empty item.
namespace Util::ListText {

std::vector<std::string> Split(std::string_view text);

std::string Join(const std::vector<std::string>& items);
std::string Join(const std::vector<std::int32_t>& items);

// A decimal int with an optional sign, white space around it allowed; nothing when the item is not one
// or does not fit 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view item);

// Every item parsed with ParseInt; nothing when one fails, with that item put in `badItem`.
std::optional<std::vector<std::int32_t>> ParseInts(std::string_view text, std::string* badItem = nullptr);

} // namespace Util::ListText
