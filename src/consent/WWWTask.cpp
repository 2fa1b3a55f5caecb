/*
 * Runs the consent check and hands each outcome the client reports to the caller as a
 * GdprResponse, parsed from the body or made by AskAnyway. One request is outstanding per task at
 * most.
 */
#include "consent/WWWTask.h"

#include "platform/core/Log.h"

namespace Consent {

// Nulling the shared slot tells a callback that still arrives that the task is gone.
WWWTask::~WWWTask() {
    if (_request) _http.Cancel(_request);
    *_self = nullptr;
}

void WWWTask::WebRequest(const std::string& url, std::function<void(const GdprResponse&)> onResponse) {
    if (_request) _http.Cancel(_request);
    Platform::HttpRequest request;
    request.method = Platform::HttpRequest::Method::Get;
    request.url = url;
    request.timeoutSeconds = TIMEOUT_SECONDS;
    request.maxResponseBytes = 64 * 1024;
    request.retry.attempts = 2;
    if (url.empty()) {
        // No check address: there is nobody to ask, so the player is asked.
        Platform::Log::Warning("consent: no check address is given; the dialog is shown");
        request.url = "invalid:";
    }
    std::weak_ptr<WWWTask*> self = _self;
    const int minAge = _minAge;
    _request = _http.Send(std::move(request), [self, url, minAge, done = std::move(onResponse)](
                                                  const Platform::HttpResponse& response) {
        // Cleared before `done` runs, so a WebRequest made from inside the callback does not
        // cancel an id that has already finished.
        if (auto alive = self.lock(); alive && *alive) (*alive)->_request = 0;
        if (url.empty()) return done(GdprResponse::AskAnyway(minAge));
        if (!response.Ok()) {
            Platform::Log::Warning("consent: " + url + ": " + response.Describe() + "; the dialog is shown");
            return done(GdprResponse::AskAnyway(minAge));
        }
        done(GdprResponse::Parse(response.body, url, minAge));
    });
}

} // namespace Consent
