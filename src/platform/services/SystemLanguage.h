#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The device's system language, as a platform names it (the few the game tells apart).
enum class SystemLanguage { Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, Other };

const char* ToString(SystemLanguage language);
// From a POSIX locale ("zh_CN.UTF-8", "zh_TW", "zh_Hant_HK", "en_GB"); "C", "POSIX" and "" are Unknown.
SystemLanguage SystemLanguageOfLocale(std::string_view locale);
// From the environment of this process: LC_ALL, LC_MESSAGES, then LANG.
SystemLanguage SystemLanguageOfEnvironment();

} // namespace Platform
