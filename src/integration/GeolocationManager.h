#pragma once

#include "platform/services/IHttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

// The player's country from the live-ops server's IP geolocation ("GET /v1/geo"), asked once per run
// and shared by everyone who asks. No server, no answer, an error or an answer that does not read all
// mean "no data" (a log line says why); callers go on without a country.
class GeolocationManager {
public:
    struct GeoData {
        std::string Country;
        std::string CountryCode; // two letters, upper case
    };
    using Callback = std::function<void(const std::optional<GeoData>&)>;

    // `geoUrl` empty: there is no server to ask.
    GeolocationManager(Platform::IHttpClient& http, std::string geoUrl);
    ~GeolocationManager();
    GeolocationManager(const GeolocationManager&) = delete;
    GeolocationManager& operator=(const GeolocationManager&) = delete;

    // `done` hears the answer on the main thread: at once when it is known, else when it comes.
    void Request(Callback done);
    bool Answered() const { return _answered; }
    const std::optional<GeoData>& Data() const { return _data; }

    // The server's answer body, read: nothing unless it holds a two-letter "countryCode".
    static std::optional<GeoData> Parse(std::string_view body, std::string& problem);

private:
    void Finish(std::optional<GeoData> data);

    Platform::IHttpClient& _http;
    std::string _url;
    bool _asked = false;
    bool _answered = false;
    std::optional<GeoData> _data;
    std::vector<Callback> _waiting;
    std::shared_ptr<GeolocationManager*> _self;
};

} // namespace Integration
