#pragma once

#include <string>
#include <string_view>

namespace Consent {

// The consent server's answer: which dialog the player's region needs ("none" for none), the minimum
// age of consent there and the region.
struct GdprResponse {
    static constexpr const char* NO_DIALOG = "none";
    static constexpr const char* DEFAULT_DIALOG = "gdpr";
    static constexpr int DEFAULT_MIN_AGE = 16;

    std::string dialogType;
    int minAge = DEFAULT_MIN_AGE;
    std::string country;

    bool NeedsDialog() const { return dialogType != NO_DIALOG; }

    // The answer when the server cannot tell: the dialog, for the age of `minAge`.
    static GdprResponse AskAnyway(int minAge = DEFAULT_MIN_AGE) { return {DEFAULT_DIALOG, minAge, "none"}; }
    // Reads a body. One that is not JSON, not an object, or says nothing about the dialog gives
    // AskAnyway and a warning naming `source` and what is wrong: an answer that says nothing shares
    // nothing. A "minAge" that is missing or out of 0..21 keeps `defaultMinAge`.
    static GdprResponse Parse(std::string_view body, std::string_view source,
                              int defaultMinAge = DEFAULT_MIN_AGE);
};

} // namespace Consent
