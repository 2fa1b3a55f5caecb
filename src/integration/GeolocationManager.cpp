/*
 * Looks up the player's country with one web request and hands the result to everyone who asked.
 * Request queues callers until the answer is in, Parse checks the body, and Finish stores the
 * outcome and calls the queue. A failure is kept as the answer too, so later callers get it at
 * once and no new request is sent.
 */
#include "integration/GeolocationManager.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <cctype>

namespace Integration {

GeolocationManager::GeolocationManager(Platform::IHttpClient& http, std::string geoUrl)
    : _http(http), _url(std::move(geoUrl)), _self(std::make_shared<GeolocationManager*>(this)) {}

// The running request is not cancelled. Its callback finds the shared pointer gone, or null if
// something still holds it, and leaves the manager alone.
GeolocationManager::~GeolocationManager() {
    *_self = nullptr;
}

std::optional<GeolocationManager::GeoData> GeolocationManager::Parse(std::string_view body, std::string& problem) {
    try {
        const Platform::OrderedJson root = Platform::ParseJson(body, "geolocation answer");
        if (!root.is_object() || !root.contains("countryCode") || !root["countryCode"].is_string()) {
            problem = "no \"countryCode\" in the answer";
            return std::nullopt;
        }
        GeoData data;
        data.CountryCode = root["countryCode"].get<std::string>();
        // Letters are checked one by one after the size, so "us" passes and becomes "US", while
        // "USA", "u1" and an empty text are refused.
        if (data.CountryCode.size() != 2 || !std::isalpha(static_cast<unsigned char>(data.CountryCode[0])) ||
            !std::isalpha(static_cast<unsigned char>(data.CountryCode[1]))) {
            problem = "\"countryCode\" is not two letters";
            return std::nullopt;
        }
        for (char& c : data.CountryCode)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The country's name is optional: when it is missing or not text, Country stays empty and
        // the data still counts. A long name is cut to 128 bytes.
        if (root.contains("country") && root["country"].is_string())
            data.Country = root["country"].get<std::string>().substr(0, 128);
        return data;
    } catch (const std::exception& error) {
        // A body that is not valid JSON ends here, so callers see it as one more problem text and
        // not as an exception.
        problem = error.what();
        return std::nullopt;
    }
}

void GeolocationManager::Request(Callback done) {
    if (_answered) {
        done(_data);
        return;
    }
    _waiting.push_back(std::move(done));
    // Later callers are only queued; the first one's request answers them all. The flag is never
    // reset, which is why Finish runs once per manager.
    if (_asked) return;
    _asked = true;
    if (_url.empty()) {
        _problem = "no live-ops server to ask";
        Platform::Log::Dev("Geolocation: no server to ask; no country");
        Finish(std::nullopt);
        return;
    }
    Platform::HttpRequest request;
    request.url = _url;
    request.timeoutSeconds = 10.0;
    request.maxResponseBytes = 4096;
    request.retry.attempts = 2;
    std::weak_ptr<GeolocationManager*> self = _self;
    _http.Send(std::move(request), [self](const Platform::HttpResponse& response) {
        const auto alive = self.lock();
        if (!alive || !*alive) return;
        GeolocationManager& manager = **alive;
        if (!response.Ok()) {
            // The problem is set before Finish because the waiting callbacks may read Problem() as
            // they run, as the purchase check does.
            manager._problem = manager._url + ": " + response.Describe();
            Platform::Log::Dev("Geolocation: " + manager._problem + "; no country");
            manager.Finish(std::nullopt);
            return;
        }
        std::string problem;
        auto data = Parse(response.body, problem);
        if (!data) {
            manager._problem = manager._url + ": " + problem;
            Platform::Log::Dev("Geolocation: " + manager._problem + "; no country");
        }
        manager.Finish(std::move(data));
    });
}

void GeolocationManager::Finish(std::optional<GeoData> data) {
    // The answer is recorded before any callback runs, so one that calls Request again is served
    // at once instead of joining the queue.
    _answered = true;
    _data = std::move(data);
    if (_data) Platform::Log::Dev("Geolocation: country " + _data->CountryCode);
    // The queue is moved to a local so that the loop does not depend on the member while callbacks
    // run.
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& done : waiting)
        done(_data);
}

} // namespace Integration
