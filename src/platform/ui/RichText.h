#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A run of plain text with one style. Offsets are bytes into RichTextResult::text.
struct RichSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool hasColor = false;
    Color color;
    float size = 0.0f; // 0: the text's own size
    int link = -1;     // index into RichTextResult::links, -1 for none
};

struct RichLink {
    std::string id;
    std::uint32_t begin = 0; // byte range of the link's text in RichTextResult::text
    std::uint32_t end = 0;
};

struct RichTextResult {
    std::string text;            // the markup with the recognised tags removed
    std::vector<RichSpan> spans; // cover the text in order, adjacent spans differ in style
    std::vector<RichLink> links; // in the order they open
    void Clear() {
        text.clear();
        spans.clear();
        links.clear();
    }
};

// The markup subset the screens use:
//   <color=#RRGGBB>…</color> (also #RRGGBBAA, quotes allowed), <size=N>…</size>, <link="id">…</link>
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything else that looks like a
// tag (unknown names, bad values, a closing tag with nothing open, a '<' without '>') stays in the
// text as written. Tags left open run to the end of the text.
class RichText {
public:
    static void Parse(std::string_view markup, RichTextResult& out);
    // "#RRGGBB" or "#RRGGBBAA".
    static bool ParseColor(std::string_view value, Color& color);
};

} // namespace Platform
