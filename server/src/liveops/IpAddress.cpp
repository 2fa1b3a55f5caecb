/*
 * Brings IPv4 and IPv6 text to one 16-byte form and tests addresses against prefixes of it, so
 * Contains needs no case per family.
 */
#include "liveops/IpAddress.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>

namespace LiveOps {

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    if (text.empty() || text.size() > 45) return std::nullopt;
    // inet_pton wants a terminated C string, which a string_view does not promise.
    const std::string copy(text);
    IpAddress address;
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
        address.bytes[10] = 0xff;
        address.bytes[11] = 0xff;
        std::memcpy(address.bytes.data() + 12, &v4, 4);
        return address;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, copy.c_str(), &v6) == 1) {
        std::memcpy(address.bytes.data(), &v6, 16);
        return address;
    }
    return std::nullopt;
}

std::optional<IpRange> IpRange::Parse(std::string_view text) {
    const std::size_t slash = text.find('/');
    const auto base = IpAddress::Parse(text.substr(0, slash));
    if (!base) return std::nullopt;
    const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
    // Kept when there is no slash: a single address is a full-length range.
    int bits = v4 ? 32 : 128;
    if (slash != std::string_view::npos) {
        const std::string_view digits = text.substr(slash + 1);
        // The whole text after the slash has to be the number, so "/", "/8x" and an IPv4 "/33" are
        // refused.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || bits < 0 ||
            bits > (v4 ? 32 : 128))
            return std::nullopt;
    }
    // An IPv4 address sits in the last 4 of the 16 bytes, so /8 becomes 96 + 8 = 104.
    IpRange range{*base, v4 ? bits + 96 : bits};
    // Clear the host bits, so "10.1.2.3/8" means 10.0.0.0/8.
    for (int bit = range.prefixBits; bit < 128; ++bit)
        range.base.bytes[static_cast<std::size_t>(bit / 8)] &=
            static_cast<std::uint8_t>(~(0x80u >> (bit % 8)));
    return range;
}

bool IpRange::Contains(const IpAddress& address) const {
    const int whole = prefixBits / 8;
    if (std::memcmp(base.bytes.data(), address.bytes.data(), static_cast<std::size_t>(whole)) != 0)
        return false;
    const int rest = prefixBits % 8;
    // For a full prefix whole is 16, one past the last byte, so this return must precede the
    // indexing below.
    if (rest == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xffu << (8 - rest));
    return (base.bytes[static_cast<std::size_t>(whole)] & mask) ==
           (address.bytes[static_cast<std::size_t>(whole)] & mask);
}

} // namespace LiveOps
