/*
 * Looks up response headers without regard to case, reads Retry-After through that lookup, and
 * turns results and methods into text.
 */
#include "platform/services/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Platform {

namespace {
bool SameName(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters from b as a has. The
    // casts matter because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return std::nullopt;
}

std::optional<double> HttpResponse::RetryAfterSeconds() const {
    const auto text = Header("retry-after");
    if (!text) return std::nullopt;
    long seconds = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    // The whole text must be one non-negative number: "120" gives 120.0, while "120s", "-1", an
    // empty value, an HTTP date or a number too big for long gives nothing.
    if (ec != std::errc() || end != text->data() + text->size() || seconds < 0) return std::nullopt;
    return static_cast<double>(seconds);
}

std::string HttpResponse::Describe() const {
    switch (error) {
    case Error::None:
        return "HTTP " + std::to_string(status);
    case Error::Offline:
        return "offline";
    case Error::Timeout:
        return "timed out" + (problem.empty() ? std::string() : " (" + problem + ")");
    case Error::TooLarge:
        return "answer too large" + (problem.empty() ? std::string() : " (" + problem + ")");
    // Leaves the switch for the shared "no answer" text below, which also covers values outside
    // the enum.
    case Error::Network:
        break;
    }
    return "no answer" + (problem.empty() ? std::string() : " (" + problem + ")");
}

const char* HttpMethodName(HttpRequest::Method method) {
    switch (method) {
    case HttpRequest::Method::Get:
        return "GET";
    case HttpRequest::Method::Head:
        return "HEAD";
    case HttpRequest::Method::Post:
        return "POST";
    }
    return "GET";
}

} // namespace Platform
