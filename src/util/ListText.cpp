/*
 * Converts between comma-separated text and lists of strings or 32-bit integers. ParseInts cuts
 * the text with Split and passes each piece to ParseInt, giving up at the first piece that fails.
 */
#include "util/ListText.h"

#include <charconv>

namespace Util::ListText {

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // The rest after the last comma is always an item, even when empty: "a,,b" gives "a", ""
        // and "b", and "a," gives "a" and "".
        if (comma == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

namespace {
// An empty list and a list of one empty string both give the empty text, which Split reads back as
// one empty item.
template <class Items, class Append>
std::string JoinWith(const Items& items, Append append) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text.push_back(',');
        append(text, items[i]);
    }
    return text;
}
} // namespace

std::string Join(const std::vector<std::string>& items) {
    return JoinWith(items, [](std::string& text, const std::string& item) { text += item; });
}

std::string Join(const std::vector<std::int32_t>& items) {
    return JoinWith(items, [](std::string& text, std::int32_t item) { text += std::to_string(item); });
}

std::optional<std::int32_t> ParseInt(std::string_view item) {
    const auto first = item.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    // from_chars takes a minus but not a plus.
    if (item.size() > 1 && item.front() == '+' && item[1] != '-') item.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value, 10);
    // Checking `end` rejects partly numeric items: "12x" stops at the x. 2147483648 fails through
    // `error`, being one above the largest value.
    if (error != std::errc() || end != item.data() + item.size()) return std::nullopt;
    return value;
}

std::optional<std::vector<std::int32_t>> ParseInts(std::string_view text, std::string* badItem) {
    std::vector<std::int32_t> values;
    // Empty text is one empty item, so it gives no result rather than an empty list.
    for (const std::string& item : Split(text)) {
        const auto value = ParseInt(item);
        if (!value) {
            if (badItem != nullptr) *badItem = item;
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

} // namespace Util::ListText
