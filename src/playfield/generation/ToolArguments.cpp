/*
 * Sorts command-line tokens into plain arguments and options, and turns single values into
 * numbers, points and colours. The constructor does the sorting once and keeps the values as text;
 * callers look an option up with Find and pass its values to the static parsers. These report bad
 * input as an empty optional and don't throw for it. Point and the comma form of ParseColor build
 * on Split and Number, so they share their strictness.
 */
#include "playfield/generation/ToolArguments.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace Playfield::Generation {

namespace {

// std::getline yields no empty last field, so it is added by hand: "1,2," gives "1", "2" and "",
// and Number then refuses the "". An empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

} // namespace

ToolArguments::ToolArguments(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) {
        // A lone "--" and a negative value such as "-1,0" are plain tokens. Each repeat of an
        // option gets its own entry, with its own values.
        if (IsOption(t))
            _options.push_back({t.substr(2), {}});
        else if (_options.empty())
            _positional.push_back(t);
        else
            _options.back().values.push_back(t);
    }
}

// Searches from the back, so a repeated option overrides the earlier ones. The pointer leads into
// _options and lasts no longer than this object.
const ToolArguments::Option* ToolArguments::Find(const std::string& name) const {
    for (auto it = _options.rbegin(); it != _options.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::optional<float> ToolArguments::Number(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // std::from_chars takes a minus but no leading plus.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up, so "1.5m" fails. std::from_chars also reads "inf" and "nan",
    // which the last test refuses.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Unlike Number, this refuses a leading plus. A value too large for int gives none.
std::optional<int> ToolArguments::Integer(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Platform::Vector3> ToolArguments::Point(const std::string& text, bool onTable) {
    const auto parts = Split(text, ',');
    std::vector<float> v;
    for (const auto& p : parts) {
        auto n = Number(p);
        if (!n) return std::nullopt;
        v.push_back(*n);
    }
    // "1,2" becomes (1, 0, 2): the second number is z. Three numbers are accepted whatever onTable
    // says.
    if (v.size() == 2 && onTable) return Platform::Vector3{v[0], 0.0f, v[1]};
    if (v.size() == 3) return Platform::Vector3{v[0], v[1], v[2]};
    return std::nullopt;
}

std::optional<Platform::Color> ToolArguments::ParseColor(const std::string& text) {
    // A comma selects the float form, whose values are taken as they are, without clamping.
    if (text.find(',') != std::string::npos) {
        std::vector<float> v;
        for (const auto& p : Split(text, ',')) {
            auto n = Number(p);
            if (!n) return std::nullopt;
            v.push_back(*n);
        }
        if (v.size() == 3) return Platform::Color{v[0], v[1], v[2], 1.0f};
        if (v.size() == 4) return Platform::Color{v[0], v[1], v[2], v[3]};
        return std::nullopt;
    }
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // Checked before parsing, so the value fits in 32 bits.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || ptr != hex.data() + hex.size()) return std::nullopt;
    if (hex.size() == 6) return Platform::Color::FromHex(value);
    // The lowest byte is alpha: FF800080 splits into FF8000 and 0x80, which is 128 / 255, about
    // 0.5.
    return Platform::Color::FromHex(value >> 8, static_cast<float>(value & 0xFF) / 255.0f);
}

} // namespace Playfield::Generation
