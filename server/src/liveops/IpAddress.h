#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LiveOps {

// An IPv4 or IPv6 address, kept as 16 bytes (IPv4 as its IPv4-mapped IPv6 form, so one range table
// serves both), and address ranges in CIDR form.
struct IpAddress {
    std::array<std::uint8_t, 16> bytes{};

    // "192.0.2.1", "2001:db8::1", "::ffff:192.0.2.1"; nothing for anything else.
    static std::optional<IpAddress> Parse(std::string_view text);
    bool operator==(const IpAddress&) const = default;
};

struct IpRange {
    IpAddress base;
    int prefixBits = 0; // of the 128-bit form

    // "10.0.0.0/8", "::1/128", or a single address (a full-length prefix). Nothing when malformed.
    static std::optional<IpRange> Parse(std::string_view text);
    bool Contains(const IpAddress& address) const;
};

} // namespace LiveOps
