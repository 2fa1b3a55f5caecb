/*
 * Computes a tag from nothing but a body's bytes and tests a client's If-None-Match list against
 * it; tags are compared with their quotes on.
 */
#include "liveops/Etag.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace LiveOps {

std::string Etag(std::string_view body) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[24];
    // Padded to 16 hex digits, so text needs 19 bytes with quotes and terminator.
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

bool EtagMatches(std::string_view ifNoneMatch, std::string_view etag) {
    std::size_t at = 0;
    while (at <= ifNoneMatch.size()) {
        // Without a further comma, end is the header's size, at becomes size + 1 and the loop
        // ends.
        const std::size_t end = std::min(ifNoneMatch.find(',', at), ifNoneMatch.size());
        std::string_view candidate = ifNoneMatch.substr(at, end - at);
        while (!candidate.empty() && candidate.front() == ' ')
            candidate.remove_prefix(1);
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.remove_suffix(1);
        if (candidate.starts_with("W/")) candidate.remove_prefix(2);
        if (candidate == "*" || candidate == etag) return true;
        at = end + 1;
    }
    return false;
}

} // namespace LiveOps
