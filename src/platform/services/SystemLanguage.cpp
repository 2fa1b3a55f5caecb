/*
 * Maps a POSIX locale name, given or taken from the environment, to one of the enum's languages by
 * lowering it and comparing its parts.
 */
#include "platform/services/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace Platform {

const char* ToString(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Unknown:
        return "Unknown";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::Other:
        return "Other";
    }
    // Reached only by a value outside the enum's names.
    return "Unknown";
}

SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
    // "zh_TW.UTF-8@euro": the codeset and modifier say nothing of the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string lowered;
    for (char c : locale)
        lowered += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered.empty() || lowered == "c" || lowered == "posix") return SystemLanguage::Unknown;
    // "zh-Hant_HK" is "zh_hant_hk" by now, so the language is "zh" and the rest below is
    // "hant_hk".
    const std::string language = lowered.substr(0, lowered.find('_'));
    if (language == "en") return SystemLanguage::English;
    if (language != "zh") return SystemLanguage::Other;
    const std::string rest = lowered.size() > 3 ? lowered.substr(3) : std::string();
    if (rest.empty()) return SystemLanguage::Chinese;
    // A script is matched as a prefix because a region may follow it. A region counts only as the
    // whole rest, so "zh_Hans_HK" is simplified despite its "HK".
    if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
        return SystemLanguage::ChineseTraditional;
    if (rest.starts_with("hans") || rest == "cn" || rest == "sg" || rest == "my")
        return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

SystemLanguage SystemLanguageOfEnvironment() {
    // The first variable that is set and not empty decides, even if it gives Unknown: with
    // LC_ALL=C, LANG is not looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return SystemLanguageOfLocale(value);
    return SystemLanguage::Unknown;
}

} // namespace Platform
