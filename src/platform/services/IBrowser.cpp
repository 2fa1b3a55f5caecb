/*
 * Tests an address as plain text: its length, a lower-case scheme, the character after it, then
 * every byte.
 */
#include "platform/services/IBrowser.h"

#include <algorithm>

namespace Platform {

bool IBrowser::IsWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // The cast keeps bytes of 0x80 and up from comparing as negative numbers where char is signed.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

} // namespace Platform
