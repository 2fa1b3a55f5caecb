#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Consent {

struct LinkContainer {
    std::string Name;
    std::string Url;
};

// The consent dialog's record: where the consent check goes, the privacy policy, the partners of
// each kind of data with their pages, and the dialog's texts.
struct GdprLinksSettings {
    std::string DevCheckServerURL;
    // The consent check's address; the production one is used. Empty in the record: the composition
    // sets it from the live-ops server's address (or a setting of its own).
    std::string ProdCheckServerURL;
    std::string PrivacyPolicyURL;
    std::vector<LinkContainer> AdvertisementPartnersURLs;
    std::vector<LinkContainer> AnalyticsAndSupportPartnersURLs;
    std::string ExplanationText;
    std::string AdvertisementDescription;
    std::string AnalyticsDescription;
    std::string PrivacyPolicyDescription; // "<age>" stands for the age word

    // The record of `file`; one that is missing or broken gives the built-in texts, after a warning
    // naming the file and what is wrong, so the dialog can always be shown.
    static GdprLinksSettings Load(const std::filesystem::path& file);
    static GdprLinksSettings Parse(std::string_view text, std::string_view source);
    static GdprLinksSettings BuiltIn();

    // Each partner as a rich-text link to its page, one a line.
    static std::string ConvertToText(const std::vector<LinkContainer>& containers);
};

} // namespace Consent
