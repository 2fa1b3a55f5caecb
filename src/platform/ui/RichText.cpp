/*
 * Converts markup into plain text plus style spans and link ranges, all addressed by byte offsets
 * into the output text. Parse scans for tags, flushes the text before each one, then lets the tag
 * change separate stacks of colours, sizes and links. The tops of those stacks form the style of
 * the next text appended. Tags that are not recognised or have bad values stay in the text as
 * written.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace Platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// "name=value" with the given name; the value without quotes.
bool TagValue(std::string_view tag, std::string_view name, std::string_view& value) {
    // The length test comes first so that reading the character after the name stays in bounds.
    if (tag.size() <= name.size() || tag.substr(0, name.size()) != name || tag[name.size()] != '=')
        return false;
    value = Unquote(tag.substr(name.size() + 1));
    return true;
}

// The style in force for a piece of text; size 0 means no size was set and link -1 means no link.
// The colour is compared only when one is set.
struct Style {
    bool hasColor = false;
    Color color;
    float size = 0.0f;
    int link = -1;
    bool operator==(const Style& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && size == o.size && link == o.link;
    }
};

} // namespace

// Accepts #RRGGBB or #RRGGBBAA, with alpha 255 when absent. #FF8000 gives bytes 255, 128, 0, 255.
// On failure the caller's colour is left untouched.
bool RichText::ParseColor(std::string_view value, Color& color) {
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < value.size(); i += 2) {
        int hi = HexDigit(value[i + 1]), lo = HexDigit(value[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    color = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    return true;
}

void RichText::Parse(std::string_view markup, RichTextResult& out) {
    out.Clear();
    // One stack per kind lets tags close in any order across kinds, while nested tags of one kind
    // restore the outer value.
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<int> links;

    auto current = [&] {
        Style s;
        if (!colors.empty()) {
            s.hasColor = true;
            s.color = colors.back();
        }
        if (!sizes.empty()) s.size = sizes.back();
        if (!links.empty()) s.link = links.back();
        return s;
    };
    auto append = [&](std::string_view chars) {
        if (chars.empty()) return;
        Style s = current();
        auto pos = static_cast<std::uint32_t>(out.text.size());
        out.text.append(chars);
        auto end = static_cast<std::uint32_t>(out.text.size());
        if (!out.spans.empty()) {
            RichSpan& last = out.spans.back();
            Style ls{last.hasColor, last.color, last.size, last.link};
            // Adjacent text of equal style extends the last span, so "a<size=5></size>b" yields
            // one span from 0 to 2.
            if (last.end == pos && ls == s) {
                last.end = end;
                return;
            }
        }
        out.spans.push_back({pos, end, s.hasColor, s.color, s.size, s.link});
    };
    // Applies a tag; false when it is not one of ours (it then stays as text).
    auto apply = [&](std::string_view tag) {
        std::string_view value;
        if (TagValue(tag, "color", value)) {
            Color c;
            if (!ParseColor(value, c)) return false;
            colors.push_back(c);
            return true;
        }
        if (TagValue(tag, "size", value)) {
            float size = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The whole value must be a number, so "12px" is refused; the negated comparison also
            // refuses NaN.
            if (ec != std::errc{} || ptr != value.data() + value.size() || !(size > 0)) return false;
            sizes.push_back(size);
            return true;
        }
        if (TagValue(tag, "link", value)) {
            auto at = static_cast<std::uint32_t>(out.text.size());
            // The range starts empty at the current end of the text. Spans and the stack refer to
            // a link by its index, which stays valid as the vector grows.
            out.links.push_back({std::string(value), at, at});
            links.push_back(static_cast<int>(out.links.size()) - 1);
            return true;
        }
        // A closing tag with nothing open falls through and remains as text.
        if (tag == "/color" && !colors.empty()) {
            colors.pop_back();
            return true;
        }
        if (tag == "/size" && !sizes.empty()) {
            sizes.pop_back();
            return true;
        }
        if (tag == "/link" && !links.empty()) {
            out.links[static_cast<size_t>(links.back())].end = static_cast<std::uint32_t>(out.text.size());
            links.pop_back();
            return true;
        }
        return false;
    };

    size_t i = 0, literalFrom = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        size_t close = markup.find('>', i + 1);
        size_t nextOpen = markup.find('<', i + 1);
        if (close == std::string_view::npos) break; // no more tags possible
        if (nextOpen < close) {                     // "<a <b>": the first '<' is plain text
            i = nextOpen;
            continue;
        }
        std::string_view before = markup.substr(literalFrom, i - literalFrom);
        std::string_view tag = markup.substr(i + 1, close - i - 1);
        // Text before the tag takes the style in force before it.
        append(before);
        // The tag counts as literal text until apply accepts it; a refused one is flushed with the
        // text that follows.
        literalFrom = i;
        if (apply(tag)) literalFrom = close + 1;
        i = close + 1;
    }
    // Flush the tail before closing links, since a link left open ends at the final text length.
    append(markup.substr(literalFrom));
    for (int l : links)
        out.links[static_cast<size_t>(l)].end = static_cast<std::uint32_t>(out.text.size());
}

} // namespace Platform
