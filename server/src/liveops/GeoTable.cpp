/*
 * Answers two questions about an address: which country its range carries, and which address a
 * request came from when proxies stand in between. FromJson checks the range entries and sorts the
 * table by prefix length, and Lookup counts on that order to stop at the first hit.
 * TrustedProxies::ClientAddress walks a forwarded header from its nearest hop and uses IsTrusted
 * to decide where to stop.
 */
#include "liveops/GeoTable.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace LiveOps {
namespace {

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

GeoTable GeoTable::FromJson(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("ranges") || !document["ranges"].is_array())
        throw std::invalid_argument("expected an object with a \"ranges\" array");
    GeoTable table;
    std::size_t index = 0;
    for (const auto& entry : document["ranges"]) {
        const std::string where = "ranges[" + std::to_string(index++) + "]";
        if (!entry.is_object() || !entry.contains("cidr") || !entry["cidr"].is_string() ||
            !entry.contains("country") || !entry["country"].is_string() || !entry.contains("countryCode") ||
            !entry["countryCode"].is_string())
            throw std::invalid_argument(where +
                                        ": needs the texts \"cidr\", \"country\" and \"countryCode\"");
        const auto range = IpRange::Parse(entry["cidr"].get<std::string>());
        if (!range)
            throw std::invalid_argument(where + ": \"" + entry["cidr"].get<std::string>() +
                                        "\" is no address range");
        std::string code = entry["countryCode"].get<std::string>();
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])))
            throw std::invalid_argument(where + ": \"countryCode\" must be two letters");
        // Letters of either case are accepted and stored in upper case: "de" becomes "DE".
        for (char& c : code)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string country = entry["country"].get<std::string>();
        if (country.empty() || country.size() > 64)
            throw std::invalid_argument(where + ": \"country\" must be 1 to 64 bytes");
        table._entries.push_back({*range, {country, code}});
    }
    // IPv4 prefixes count 96 bits more, so a /16 is 112 and comes before a /8 at 104. The sort is
    // stable: of two entries with the same range, the one listed first wins.
    std::stable_sort(table._entries.begin(), table._entries.end(),
                     [](const Entry& a, const Entry& b) { return a.range.prefixBits > b.range.prefixBits; });
    return table;
}

std::optional<GeoTable::Place> GeoTable::Lookup(const IpAddress& address) const {
    for (const Entry& entry : _entries)
        if (entry.range.Contains(address)) return entry.place;
    return std::nullopt;
}

bool TrustedProxies::IsTrusted(const IpAddress& address) const {
    return std::any_of(_ranges.begin(), _ranges.end(),
                       [&](const IpRange& range) { return range.Contains(address); });
}

// With P a trusted proxy, "A, B, P" from a trusted peer skips P and returns B if B is not trusted;
// A is not looked at, because B itself may have supplied it. If all hops are trusted, the
// left-most is returned.
std::string TrustedProxies::ClientAddress(const std::string& peer, const std::string& forwardedFor) const {
    const auto peerAddress = IpAddress::Parse(peer);
    // The header counts only when the peer is a trusted proxy, since a direct caller could write
    // anything into it; a peer that does not parse is returned as it came.
    if (!peerAddress || forwardedFor.empty() || !IsTrusted(*peerAddress)) return peer;
    // Walk from the right: each hop was appended by the proxy in front of it.
    std::string_view rest = forwardedFor;
    std::string candidate = peer;
    while (!rest.empty()) {
        const std::size_t comma = rest.rfind(',');
        const std::string hop = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        const auto address = IpAddress::Parse(hop);
        if (!address) return candidate; // a garbled entry: trust nothing left of it
        candidate = hop;
        if (!IsTrusted(*address)) return hop;
    }
    return candidate;
}

} // namespace LiveOps
