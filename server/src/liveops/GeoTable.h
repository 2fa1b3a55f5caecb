#pragma once

#include "liveops/IpAddress.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace LiveOps {

// The IP-geolocation table of the data folder: address ranges with a country each. The longest
// matching prefix wins.
class GeoTable {
public:
    struct Place {
        std::string country;
        std::string countryCode; // ISO 3166-1 alpha-2, upper case
    };

    // {"ranges": [{"cidr": "127.0.0.0/8", "country": "Germany", "countryCode": "DE"}, ...]}.
    // Throws std::invalid_argument naming the entry that is wrong.
    static GeoTable FromJson(const nlohmann::json& document);

    std::optional<Place> Lookup(const IpAddress& address) const;
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        IpRange range;
        Place place;
    };
    std::vector<Entry> _entries; // longest prefix first
};

// The caller's address for an answer: the peer, or, when the peer is a trusted proxy, the right-most
// address of its X-Forwarded-For that is not itself a trusted proxy.
class TrustedProxies {
public:
    TrustedProxies() = default;
    explicit TrustedProxies(std::vector<IpRange> ranges) : _ranges(std::move(ranges)) {}

    bool IsTrusted(const IpAddress& address) const;
    std::string ClientAddress(const std::string& peer, const std::string& forwardedFor) const;

private:
    std::vector<IpRange> _ranges;
};

} // namespace LiveOps
