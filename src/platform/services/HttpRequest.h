#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// How often a request is tried again after a network failure, a 429 or a 5xx answer: attempts in all,
// and the back-off between them (see Backoff).
struct HttpRetryPolicy {
    int attempts = 1;
    double firstDelaySeconds = 0.5;
    double maxDelaySeconds = 8.0;
};

struct HttpRequest {
    enum class Method { Get, Head, Post };
    Method method = Method::Get;
    std::string url;
    HttpHeaders headers;
    std::string body; // sent with Post
    // The whole exchange (connection, sending, the answer) of one attempt.
    double timeoutSeconds = 10.0;
    double connectTimeoutSeconds = 5.0;
    // A body that grows past this is cut off and the request fails with TooLarge.
    std::size_t maxResponseBytes = 1 << 20;
    HttpRetryPolicy retry;
};

struct HttpResponse {
    enum class Error {
        None,     // an answer came (any status)
        Offline,  // the client refuses every request (--offline)
        Network,  // no answer: refused, reset, a cut-off body, a bad address
        Timeout,  // no whole answer in time
        TooLarge, // the body passed the request's limit
    };
    Error error = Error::Network;
    int status = 0;
    HttpHeaders headers; // names in lower case
    std::string body;
    std::string problem; // why it failed, for log lines
    int attempts = 0;

    bool Answered() const { return error == Error::None; }
    // A 2xx answer.
    bool Ok() const { return error == Error::None && status >= 200 && status < 300; }
    // Worth trying again later: no answer, a 429 or a 5xx.
    bool Retryable() const {
        return error == Error::Network || error == Error::Timeout || status == 429 || status >= 500;
    }
    // The first header of that name (case-insensitive), or nothing.
    std::optional<std::string> Header(std::string_view name) const;
    // Retry-After in whole seconds, when the answer carries one.
    std::optional<double> RetryAfterSeconds() const;
    // A short text for log lines: "HTTP 500", "timed out after 10 s", ...
    std::string Describe() const;
};

const char* HttpMethodName(HttpRequest::Method method);

} // namespace Platform
