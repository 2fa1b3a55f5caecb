// The cross-promotion endpoints of LiveOpsServer: the configuration document and the banner videos,
// each with its validator, 304 for a copy that still holds, and byte ranges of the videos.
#include "liveops/Etag.h"
#include "liveops/LiveOpsServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace LiveOps {
namespace {

void NotFound(httplib::Response& response, const std::string& message) {
    response.status = 404;
    const nlohmann::json body = {{"error", {{"code", "not_found"}, {"message", message}}}};
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

// Whether If-None-Match names `etag`.
bool StillHolds(const httplib::Request& request, const std::string& etag) {
    return request.has_header("If-None-Match") && EtagMatches(request.get_header_value("If-None-Match"), etag);
}

// The validator and caching headers; true when the answer is a 304.
bool Validated(const httplib::Request& request, httplib::Response& response,
               const CrossPromoContent::File& file, CrossPromoCounters& counters) {
    response.set_header("ETag", file.etag);
    response.set_header("Cache-Control", "no-cache");
    if (!StillHolds(request, file.etag)) return false;
    response.status = 304;
    ++counters.notModified;
    return true;
}

} // namespace

void LiveOpsServer::CrossPromoConfiguration(const httplib::Request& request, httplib::Response& response) {
    const auto content = CrossPromo();
    if (!content->Configuration()) return NotFound(response, "this server has no cross-promotion");
    const CrossPromoContent::File& file = *content->Configuration();
    if (Validated(request, response, file, _crossPromoCounters)) return;
    response.status = 200;
    response.set_content(file.body, file.type);
    ++_crossPromoCounters.configurationSent;
}

void LiveOpsServer::CrossPromoVideo(const httplib::Request& request, httplib::Response& response) {
    const auto content = CrossPromo();
    // The name is only a key of the videos read at load; it never becomes a path.
    const std::string name = request.matches.size() > 1 ? request.matches[1].str() : std::string();
    const CrossPromoContent::File* file =
        CrossPromoContent::IsVideoName(name) ? content->Video(name) : nullptr;
    if (!file) {
        ++_crossPromoCounters.unknownVideos;
        return NotFound(response, "no such video");
    }
    response.set_header("Accept-Ranges", "bytes");
    if (Validated(request, response, *file, _crossPromoCounters)) return;
    // The status stays open: the HTTP library answers 200 with the whole body, or 206 with the range
    // asked for (416 for one outside the file).
    response.set_content(file->body, file->type);
    ++_crossPromoCounters.videosSent;
}

} // namespace LiveOps
