/*
 * Text helpers that return a new string and leave the viewed input unchanged.
 */
#include "util/StringExt.h"

#include <cctype>

namespace Util::StringExt {

std::string RemoveBetween(std::string_view s, char begin, char end) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == begin) {
            // The search starts after the opening character, so `begin` and `end` may be the same.
            // With round brackets, "a(b)c(d" becomes "ac(d".
            size_t close = s.find(end, i + 1);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

std::string RemoveAll(std::string_view s, std::string_view what) {
    std::string out(s);
    // An empty pattern would match at the same place forever.
    if (what.empty()) return out;
    size_t pos = 0;
    // The search resumes at the cut, so a match formed across it stays: removing "ab" from "aabb"
    // leaves "ab".
    while ((pos = out.find(what, pos)) != std::string::npos)
        out.erase(pos, what.size());
    return out;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string TrimEnd(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && std::isspace(static_cast<unsigned char>(s[n - 1])))
        --n;
    return std::string(s.substr(0, n));
}

} // namespace Util::StringExt
