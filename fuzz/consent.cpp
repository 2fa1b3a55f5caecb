// The consent server's answer as the game reads it: whatever comes back, the reading names a dialog,
// an age it can word and a short region, and an answer that does not plainly say "none" asks the player.
#include "FuzzSupport.h"

#include "consent/GdprResponse.h"
#include "platform/json/JsonRecord.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body = Fuzz::Text(data, size);
    const Consent::GdprResponse answer = Consent::GdprResponse::Parse(body, "fuzz-consent");
    if (answer.dialogType.empty()) Fuzz::Broken("an answer without a dialog type");
    if (answer.minAge < 0 || answer.minAge > 21)
        Fuzz::Broken("an age out of 0..21: " + std::to_string(answer.minAge));
    if (answer.country.size() > 64) Fuzz::Broken("a region longer than 64 characters");
    if (!answer.NeedsDialog()) {
        // No dialog only when the body is an object whose "dialogType" is the text "none".
        Platform::OrderedJson document;
        try {
            document = Platform::ParseJson(body, "fuzz-consent");
        } catch (const std::exception&) {
            Fuzz::Broken("no dialog from an answer that does not read");
        }
        const auto dialog = document.is_object() ? document.find("dialogType") : document.end();
        if (!document.is_object() || dialog == document.end() || *dialog != Consent::GdprResponse::NO_DIALOG)
            Fuzz::Broken("no dialog from an answer that does not say \"none\"");
    }
    return 0;
}
