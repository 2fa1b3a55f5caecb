/*
 * Judges an address by its text alone, cheapest checks first; nothing is looked up or opened.
 */
#include "platform/services/IBrowser.h"

namespace Platform {

bool IBrowser::IsWebAddress(std::string_view url) {
    if (url.size() > 4096) return false;
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would count as below
    // 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace Platform
