#pragma once

#include "platform/services/IHttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

// The player's country from the live-ops server's IP geolocation ("GET /v1/geo"), asked once per run
// and shared by everyone who asks (the cross-promotion's segment, the purchases' offer gate). No
// server, no answer, an error or an answer that does not read all mean "no data" (a developer log line
// says why; the callers' own line tells the player's side); callers go on without a country.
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
    // The last data's, "n/a" while there is none.
    std::string Country() const { return _data ? _data->Country : NOT_AVAILABLE; }
    std::string CountryCode() const { return _data ? _data->CountryCode : NOT_AVAILABLE; }
    static constexpr const char* NOT_AVAILABLE = "n/a";
    // Why there is no data (the address asked and what went wrong), once answered without any.
    const std::string& Problem() const { return _problem; }

    // The server's answer body, read: nothing unless it holds a two-letter "countryCode".
    static std::optional<GeoData> Parse(std::string_view body, std::string& problem);

private:
    void Finish(std::optional<GeoData> data);

    Platform::IHttpClient& _http;
    std::string _url;
    bool _asked = false;
    bool _answered = false;
    std::optional<GeoData> _data;
    std::string _problem;
    std::vector<Callback> _waiting;
    std::shared_ptr<GeolocationManager*> _self;
};

} // namespace Integration
