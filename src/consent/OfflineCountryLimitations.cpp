/*
 * Holds the minimum ages by region and the words for ages, read from JSON with a small built-in
 * table to fall back on. Load passes the file's text to Parse; GdprRoot then asks GetWordFromAge
 * for the word its dialog shows. Both lookups scan from the front, so the first of two entries
 * with the same key wins.
 */
#include "consent/OfflineCountryLimitations.h"

#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace Consent {

// Has no regions, so GetMinAgeByRegion finds nothing in this table.
OfflineCountryLimitations OfflineCountryLimitations::BuiltIn() {
    OfflineCountryLimitations table;
    table.AgeWords = {{16, "16"}};
    return table;
}

OfflineCountryLimitations OfflineCountryLimitations::Parse(std::string_view text, std::string_view source) {
    OfflineCountryLimitations table;
    try {
        const Platform::OrderedJson document = Platform::ParseJson(text, source);
        const Platform::JsonReader root(document, source);
        table.CountyLimitations =
            root.ReadList<CountryAge>("CountyLimitations", [](const Platform::JsonReader& item) {
                return CountryAge{item.ReadString("CountryCode"), item.ReadInt("MinAge")};
            });
        for (AgeWord word : root.ReadList<AgeWord>("AgeWords", [](const Platform::JsonReader& item) {
                 return AgeWord{item.ReadInt("Age"), item.ReadString("Word")};
             }))
            if (!word.Word.empty()) table.AgeWords.push_back(std::move(word));
    } catch (const std::exception& error) {
        Platform::Log::Warning("consent: " + std::string(source) + ": " + error.what() +
                               "; the built-in ages are used");
        // The regions may have been read before the error came; returning a fresh table drops them
        // too.
        return BuiltIn();
    }
    // Also reached when the document's entries all had empty words. Only the words are replaced
    // here; the regions that were read stay.
    if (table.AgeWords.empty()) {
        Platform::Log::Warning("consent: " + std::string(source) +
                               ": no age words; the built-in ones are used");
        table.AgeWords = BuiltIn().AgeWords;
    }
    return table;
}

OfflineCountryLimitations OfflineCountryLimitations::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Platform::Log::Warning("consent: " + file.string() + ": cannot be read; the built-in ages are used");
        return BuiltIn();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// With entries for 16 and 18, age 18 gets its own word, while 13 has no entry and gets the word
// for 16 if that comes first.
std::string OfflineCountryLimitations::GetWordFromAge(int age) const {
    for (const AgeWord& word : AgeWords)
        if (word.Age == age) return word.Word;
    // The table always holds an entry; a caller's empty table still gets a word to show.
    return AgeWords.empty() ? std::to_string(age) : AgeWords.front().Word;
}

std::optional<int> OfflineCountryLimitations::GetMinAgeByRegion(std::string_view region) const {
    // Lengths are compared first, so "de" matches "DE" but not "DEU", and the loop can index both
    // texts. The casts are needed because tolower is undefined for negative values other than EOF.
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const CountryAge& entry : CountyLimitations)
        if (same(entry.CountryCode, region)) return entry.MinAge;
    return std::nullopt;
}

} // namespace Consent
