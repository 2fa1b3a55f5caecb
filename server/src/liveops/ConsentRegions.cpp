/*
 * Checks a list of country rules into a map and answers, for a caller's place, which consent
 * dialog and minimum age apply. Codes are brought to upper case before they are stored, while a
 * lookup uses the place's code unchanged, so places must carry upper-case codes. A caller who
 * cannot be placed gets a separate rule, which differs from that of a placed caller in an unlisted
 * country.
 */
#include "liveops/ConsentRegions.h"

#include <cctype>
#include <stdexcept>

namespace LiveOps {
namespace {

using nlohmann::json;

constexpr int MAX_AGE = 21;

bool IsDialogType(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

ConsentRegions::Rule ReadRule(const json& entry, const std::string& where) {
    // The order counts: operator[] on a const object requires the key to exist, so contains must
    // come before it.
    if (!entry.is_object() || !entry.contains("dialogType") || !entry["dialogType"].is_string() ||
        !entry.contains("minAge") || !entry["minAge"].is_number_integer())
        throw std::invalid_argument(where + ": needs a text \"dialogType\" and a whole number \"minAge\"");
    ConsentRegions::Rule rule{entry["dialogType"].get<std::string>(), 0};
    if (!IsDialogType(rule.dialogType))
        throw std::invalid_argument(where + ": \"dialogType\" must be 1 to 32 of A-Z a-z 0-9 _ -");
    // Read as 64 bits and range-checked before narrowing: 4294967312 could otherwise turn into 16
    // as an int and pass.
    const auto age = entry["minAge"].get<std::int64_t>();
    if (age < 0 || age > MAX_AGE) throw std::invalid_argument(where + ": \"minAge\" must be 0 to 21");
    rule.minAge = static_cast<int>(age);
    return rule;
}

} // namespace

ConsentRegions ConsentRegions::FromJson(const json& document) {
    if (!document.is_object() || !document.contains("regions") || !document["regions"].is_array())
        throw std::invalid_argument("expected an object with a \"regions\" array");
    ConsentRegions table;
    // Without this entry the built-in rule, "gdpr" from 16, stays in force.
    if (document.contains("unknown")) table._unknown = ReadRule(document["unknown"], "unknown");
    std::size_t index = 0;
    for (const auto& entry : document["regions"]) {
        const std::string where = "regions[" + std::to_string(index++) + "]";
        if (!entry.is_object() || !entry.contains("countryCode") || !entry["countryCode"].is_string())
            throw std::invalid_argument(where + ": needs a text \"countryCode\"");
        std::string code = entry["countryCode"].get<std::string>();
        if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
            !std::isalpha(static_cast<unsigned char>(code[1])))
            throw std::invalid_argument(where + ": \"countryCode\" must be two letters");
        // Done before the insert, so that "de" and "DE" count as the same country and the second
        // is refused.
        for (char& c : code)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // emplace leaves an existing entry alone and reports false. The rule is read first, so a
        // faulty duplicate is reported for its own fault.
        if (!table._regions.emplace(code, ReadRule(entry, where)).second)
            throw std::invalid_argument(where + ": \"" + code + "\" is listed twice");
    }
    return table;
}

json ConsentRegions::Answer(const std::optional<GeoTable::Place>& place) const {
    // Unplaced callers get the unknown rule and the country "none". A placed caller in an unlisted
    // country gets no dialog and age 0, with the country still named.
    if (!place)
        return {{"dialogType", _unknown.dialogType}, {"minAge", _unknown.minAge}, {"country", "none"}};
    const auto found = _regions.find(place->countryCode);
    if (found == _regions.end())
        return {{"dialogType", "none"}, {"minAge", 0}, {"country", place->countryCode}};
    return {{"dialogType", found->second.dialogType},
            {"minAge", found->second.minAge},
            {"country", place->countryCode}};
}

} // namespace LiveOps
