// The cross-promotion endpoints of LiveOpsServer: the configuration document and the banner videos,
// each with its validator, 304 for a copy that still holds, and byte ranges of the videos.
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

// Whether If-None-Match names `etag` (a list of validators, weak ones compared by their value, or *).
bool StillHolds(const httplib::Request& request, const std::string& etag) {
    if (!request.has_header("If-None-Match")) return false;
    const std::string header = request.get_header_value("If-None-Match");
    std::size_t at = 0;
    while (at <= header.size()) {
        const std::size_t end = std::min(header.find(',', at), header.size());
        std::string_view candidate(header.data() + at, end - at);
        while (!candidate.empty() && candidate.front() == ' ')
            candidate.remove_prefix(1);
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.remove_suffix(1);
        if (candidate.starts_with("W/")) candidate.remove_prefix(2);
        if (candidate == "*" || candidate == etag) return true;
        at = end + 1;
    }
    return false;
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
