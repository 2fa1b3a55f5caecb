/*
 * Asks the live-ops server for an advertisement and hands the outcome to the caller's callback.
 * RequestFill builds the request from the endpoint and sends it; the response handler sorts it
 * into a failed request, a body of the wrong type or an answer for ParseAdFillAnswer. The three
 * ways meet at one place that logs the problem and calls `done`.
 */
#include "platform/services/liveops/LiveOpsAdFills.h"

#include "platform/core/Log.h"
#include "platform/services/liveops/AdFillAnswer.h"
#include "platform/services/liveops/LiveOpsAnswers.h"

namespace Platform::LiveOps {

namespace {

const char* FormatParameter(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::Banner:
        return "banner";
    }
    // Reached only by a value outside the enumerators, so the query still names a format.
    return "interstitial";
}

} // namespace

LiveOpsAdFills::LiveOpsAdFills(IHttpClient& http, LiveOpsEndpoint endpoint)
    : _http(http), _endpoint(std::move(endpoint)) {}

LiveOpsAdFills::~LiveOpsAdFills() {
    *_alive = false;
}

// `done` is called from the response handler, with an unfilled AdFill on failure. If this object
// is gone by then, `done` is not called at all.
void LiveOpsAdFills::RequestFill(AdFormat format, std::function<void(const AdFill&)> done) {
    const std::string path = std::string("/v1/ad-fill?format=") + FormatParameter(format);
    HttpRequest request = _endpoint.Request(HttpRequest::Method::Get, path);
    request.timeoutSeconds = 5.0;
    request.maxResponseBytes = 16 * 1024;
    std::weak_ptr<bool> alive = _alive;
    const std::string url = _endpoint.BaseUrl() + path;
    _http.Send(std::move(request), [this, alive, url, done = std::move(done)](const HttpResponse& response) {
        // `alive` expires with the object's own `_alive`. This test has to come before any use of
        // `this`.
        if (alive.expired()) return;
        std::string problem;
        AdFill fill;
        if (!response.Ok()) {
            problem = response.Describe();
            // The server's own code and message go to the log only; the fill's error keeps the
            // plain description.
            if (const auto error = ParseErrorAnswer(response.body)) problem += " (" + *error + ")";
            fill.error = "ad server: " + response.Describe();
        } else if (!IsJsonContentType(response.Header("content-type").value_or(""))) {
            problem = "not JSON";
            fill.error = "bad answer from the ad server";
        } else {
            fill = ParseAdFillAnswer(response.body, problem);
        }
        if (!problem.empty() && problem != _lastProblem)
            Log::Warning("ad fills: " + url + ": " + problem + "; no advertisement this time");
        // A good answer stores an empty problem here, so a fault that comes back after a success
        // is logged again.
        _lastProblem = problem;
        done(fill);
    });
}

} // namespace Platform::LiveOps
