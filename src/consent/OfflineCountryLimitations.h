#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Consent {

struct CountryAge {
    std::string CountryCode;
    int MinAge = 16;
};

struct AgeWord {
    int Age = 16;
    std::string Word;
};

// The minimum ages by region and the words the dialog uses for them ("sixteen").
struct OfflineCountryLimitations {
    std::vector<CountryAge> CountyLimitations;
    std::vector<AgeWord> AgeWords; // never empty once loaded

    // A file that is missing, broken or without age words gives the built-in table, after a warning.
    static OfflineCountryLimitations Load(const std::filesystem::path& file);
    static OfflineCountryLimitations Parse(std::string_view text, std::string_view source);
    static OfflineCountryLimitations BuiltIn();

    // The word of the entry for `age`; the first entry's when there is none.
    std::string GetWordFromAge(int age) const;
    // The minimum age of the region's entry (case-insensitive), or nothing.
    std::optional<int> GetMinAgeByRegion(std::string_view region) const;
};

} // namespace Consent
