// The live-ops server's geolocation answer: a country code kept is always two upper-case letters.
#include "FuzzSupport.h"

#include "integration/GeolocationManager.h"

#include <cctype>

// Parses each input once; a refused answer ends the run without complaint, and an accepted one has
// its code and name checked.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto geo = Integration::GeolocationManager::Parse(Fuzz::Text(data, size), problem);
    if (!geo) return 0;
    // The size test comes first, so a shorter code is never indexed past its end; the cast matters
    // because isupper is undefined for a negative char.
    if (geo->CountryCode.size() != 2 || !std::isupper(static_cast<unsigned char>(geo->CountryCode[0])) ||
        !std::isupper(static_cast<unsigned char>(geo->CountryCode[1])))
        Fuzz::Broken("a country code that is not two upper-case letters: " + geo->CountryCode);
    if (geo->Country.size() > 128) Fuzz::Broken("a country name longer than kept");
    return 0;
}
