/*
 * Produces random secrets as hex text and compares secrets without stopping at the first
 * difference.
 */
#include "liveops/SecureRandom.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

namespace LiveOps {

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    std::size_t filled = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what is filled.
    while (filled < bytes) {
        const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the kernel's random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char byte : buffer) {
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 15]);
    }
    return text;
}

bool SecretEquals(const std::string& a, const std::string& b) {
    // A length difference has to be noted here: missing bytes count as 0 below, so a text and the
    // same text with a zero byte added would otherwise be equal.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are gathered and not returned at once, so the loop runs over the full longer
        // length.
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

} // namespace LiveOps
