/*
 * Builds the record of texts and page addresses that the consent dialog shows, from a JSON file
 * laid over built-in defaults. Load reads the file and hands its text to Parse, which starts from
 * BuiltIn and replaces what the document supplies. The privacy policy and partner pages pass
 * IsPageAddress on the way in, because ConvertToText later puts partner addresses into link markup
 * without escaping them. An unreadable file or a parse error ends in a warning and the built-in
 * record.
 */
#include "consent/GdprLinksSettings.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <fstream>
#include <sstream>

namespace Consent {

namespace {

// A page the browser may open: http or https only, and no characters that would break out of the
// link markup.
bool IsPageAddress(std::string_view url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) return false;
    // The cast keeps bytes above 127 from turning negative where char is signed; without it they
    // would compare as below the space and be refused with the control characters.
    for (char c : url)
        if (c == '"' || c == '<' || c == '>' || static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

// Reads the list in document order and drops a bad entry on its own, so one wrong partner doesn't
// cost the others. An exception from the reader isn't caught here: it reaches Parse, which then
// gives up the whole record.
std::vector<LinkContainer> ReadLinks(const Platform::JsonReader& root, std::string_view name) {
    std::vector<LinkContainer> links;
    for (LinkContainer link : root.ReadList<LinkContainer>(name, [](const Platform::JsonReader& item) {
             return LinkContainer{item.ReadString("Name"), item.ReadString("Url")};
         })) {
        if (!IsPageAddress(link.Url) || link.Name.empty()) {
            Platform::Log::Warning("consent: " + std::string(root.Source()) + ": " + std::string(name) +
                                   ": \"" + link.Name + "\" has no http(s) page; left out");
            continue;
        }
        links.push_back(std::move(link));
    }
    return links;
}

} // namespace

GdprLinksSettings GdprLinksSettings::BuiltIn() {
    GdprLinksSettings s;
    s.PrivacyPolicyURL = "https://krevolt.example/privacy";
    s.ExplanationText = "We would like to use some data about how you play. You choose what we may use, "
                        "and you can change it any time in the privacy settings.";
    s.AdvertisementDescription = "Advertising data: our partners may use it to show ads that suit you.";
    s.AnalyticsDescription = "Analytics and support data: tells us how the game is played, so we can make "
                             "it better.";
    s.PrivacyPolicyDescription = "I have read the privacy policy and I am <age> or older.";
    return s;
}

GdprLinksSettings GdprLinksSettings::Parse(std::string_view text, std::string_view source) {
    GdprLinksSettings s = BuiltIn();
    try {
        const Platform::OrderedJson document = Platform::ParseJson(text, source);
        const Platform::JsonReader root(document, source);
        // An absent or empty text leaves the field as BuiltIn set it. For the two check server
        // addresses that means empty, since BuiltIn gives them no value.
        const auto take = [&](std::string_view name, std::string& field) {
            if (root.Has(name) && !root.ReadString(name).empty()) field = root.ReadString(name);
        };
        take("DevCheckServerURL", s.DevCheckServerURL);
        take("ProdCheckServerURL", s.ProdCheckServerURL);
        take("ExplanationText", s.ExplanationText);
        take("AdvertisementDescription", s.AdvertisementDescription);
        take("AnalyticsDescription", s.AnalyticsDescription);
        take("PrivacyPolicyDescription", s.PrivacyPolicyDescription);
        // Kept apart from the plain texts because the address must also pass the page check; a
        // refused one costs only this field.
        if (root.Has("PrivacyPolicyURL")) {
            const std::string url = root.ReadString("PrivacyPolicyURL");
            if (IsPageAddress(url))
                s.PrivacyPolicyURL = url;
            else
                Platform::Log::Warning("consent: " + std::string(source) +
                                       ": PrivacyPolicyURL is no http(s) page; the built-in one stays");
        }
        s.AdvertisementPartnersURLs = ReadLinks(root, "AdvertisementPartnersURLs");
        s.AnalyticsAndSupportPartnersURLs = ReadLinks(root, "AnalyticsAndSupportPartnersURLs");
    } catch (const std::exception& error) {
        Platform::Log::Warning("consent: " + std::string(source) + ": " + error.what() +
                               "; the built-in texts are used");
        // Returns a fresh record instead of s, which may already hold some of the document's
        // fields when the error comes.
        return BuiltIn();
    }
    return s;
}

GdprLinksSettings GdprLinksSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Platform::Log::Warning("consent: " + file.string() + ": cannot be read; the built-in texts are used");
        return BuiltIn();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// Adds one line per container in list order, each ending in a space and a newline, so two partners
// give two lines and an empty list gives an empty string.
std::string GdprLinksSettings::ConvertToText(const std::vector<LinkContainer>& containers) {
    std::string text;
    for (const LinkContainer& link : containers)
        text += "<link=\"" + link.Url + "\">" + link.Name + "</link> \n";
    return text;
}

} // namespace Consent
