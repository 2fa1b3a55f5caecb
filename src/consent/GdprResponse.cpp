/*
 * Turns the consent server's reply into a GdprResponse without letting a parse error out. The
 * dialog type is the one required field: without it the reply is refused and the dialog is asked
 * for anyway, while a bad age or country only falls back to its default.
 */
#include "consent/GdprResponse.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

namespace Consent {

namespace {
constexpr int MAX_AGE = 21;
constexpr std::size_t MAX_TEXT = 64;
} // namespace

GdprResponse GdprResponse::Parse(std::string_view body, std::string_view source, int defaultMinAge) {
    const auto refuse = [&](const std::string& problem) {
        Platform::Log::Warning("consent: " + std::string(source) + ": " + problem + "; the dialog is shown");
        return AskAnyway(defaultMinAge);
    };
    Platform::OrderedJson document;
    try {
        document = Platform::ParseJson(body, source);
    } catch (const std::exception& error) {
        return refuse(std::string("the answer does not read: ") + error.what());
    }
    if (!document.is_object()) return refuse("the answer is not an object");
    const auto dialog = document.find("dialogType");
    // The limit counts bytes, so a text of 64 bytes passes and one of 65 refuses the whole answer.
    if (dialog == document.end() || !dialog->is_string() || dialog->get<std::string>().empty() ||
        dialog->get<std::string>().size() > MAX_TEXT)
        return refuse("the answer has no \"dialogType\" text");
    GdprResponse response{dialog->get<std::string>(), defaultMinAge, "none"};
    const auto age = document.find("minAge");
    // The range is checked on the 64-bit value before narrowing; 4294967312 cut to 32 bits first
    // could pass as 16. An age of 30 keeps the default, with a warning only when a dialog will use
    // it.
    if (age != document.end() && age->is_number_integer() && age->get<std::int64_t>() >= 0 &&
        age->get<std::int64_t>() <= MAX_AGE)
        response.minAge = static_cast<int>(age->get<std::int64_t>());
    else if (response.NeedsDialog())
        Platform::Log::Warning("consent: " + std::string(source) + ": no \"minAge\" of 0 to 21; taking " +
                               std::to_string(defaultMinAge));
    const auto country = document.find("country");
    if (country != document.end() && country->is_string() && country->get<std::string>().size() <= MAX_TEXT)
        response.country = country->get<std::string>();
    return response;
}

} // namespace Consent
