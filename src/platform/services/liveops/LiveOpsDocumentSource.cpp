/*
 * Fetches one document from the live-ops server and turns the response into a RemoteDocument.
 * Fetch sends the request with the ETag of the last accepted copy, and Read sorts the response,
 * passing a 200 through the content type check and ParseDocumentAnswer. Only a copy that passes
 * them all replaces the stored ETag and group, so a failed fetch leaves both as they were.
 */
#include "platform/services/liveops/LiveOpsDocumentSource.h"

#include "platform/json/JsonRecord.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/liveops/LiveOpsAnswers.h"

namespace Platform::LiveOps {

// `_name` is built from the members, as the parameters have been moved from by then. Members are
// initialized in the order the class declares them, so `_name` has to stay declared after
// `_endpoint` and `_path`.
LiveOpsDocumentSource::LiveOpsDocumentSource(IHttpClient& http, LiveOpsEndpoint endpoint, std::string path,
                                             std::string membersName)
    : _http(http), _endpoint(std::move(endpoint)), _path(std::move(path)),
      _membersName(std::move(membersName)), _name(_endpoint.BaseUrl() + _path),
      _self(std::make_shared<LiveOpsDocumentSource*>(this)) {}

LiveOpsDocumentSource::~LiveOpsDocumentSource() = default;

void LiveOpsDocumentSource::Fetch(Callback done) {
    HttpRequest request = _endpoint.Request(HttpRequest::Method::Get, _path);
    if (!_etag.empty()) request.headers.emplace_back("If-None-Match", _etag);
    request.timeoutSeconds = 8.0;
    request.maxResponseBytes = MAX_BODY_BYTES;
    request.retry = {3, 0.5, 4.0};
    // The handler holds no `this`, only a weak pointer to `_self`, which goes with the object. A
    // response that comes later is dropped and `done` is not called.
    std::weak_ptr<LiveOpsDocumentSource*> alive = _self;
    _http.Send(std::move(request), [alive, done = std::move(done)](const HttpResponse& response) {
        const auto self = alive.lock();
        if (!self) return;
        done((*self)->Read(response));
    });
}

// The early returns for a fault set `problem` and leave the status at its default.
RemoteDocument LiveOpsDocumentSource::Read(const HttpResponse& response) {
    RemoteDocument document;
    document.responseCode = response.status;
    if (!response.Answered()) {
        document.problem = response.Describe();
        return document;
    }
    // A 304 makes sense only if an ETag was sent. Without one there is no copy to fall back on,
    // and it is reported below like any other status that is not 200.
    if (response.status == 304 && !_etag.empty()) {
        document.status = RemoteDocument::Status::NotModified;
        return document;
    }
    if (response.status != 200) {
        document.problem = "HTTP " + std::to_string(response.status);
        if (const auto error = ParseErrorAnswer(response.body)) document.problem += " (" + *error + ")";
        return document;
    }
    const std::string contentType = response.Header("content-type").value_or("");
    if (!IsJsonContentType(contentType)) {
        document.problem = "answer is not JSON (Content-Type \"" + contentType.substr(0, 80) + "\")";
        return document;
    }
    DocumentAnswer answer = ParseDocumentAnswer(response.body, _membersName);
    if (!answer.members) {
        document.problem = answer.problem;
        return document;
    }
    document.status = RemoteDocument::Status::Received;
    // The text is written anew from the members kept, so the skipped ones and the rest of the body
    // do not reach the reader.
    document.text = DumpCompact(*answer.members);
    _group = answer.group;
    // The validator goes with the copy now held; a copy that is not taken keeps the old one.
    _etag = response.Header("etag").value_or("");
    return document;
}

} // namespace Platform::LiveOps
