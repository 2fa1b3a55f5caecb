/*
 * Turns the advertising record into an AdsConfig in two stages. Parse reads the outer JSON and
 * keeps each placement list as text; OnEnable then parses those texts into the lists that
 * HasPlacement searches. Bad input becomes a warning and leaves defaults in place, and since the
 * formats default to off, an unreadable record leaves advertising off. Load only adds the reading
 * of the file.
 */
#include "ads/AdsConfig.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Ads {

namespace {

// These limits are also written out as numbers in the warning texts, so a change here needs a
// change there.
constexpr size_t MAX_PLACEMENTS = 64;
// Compared with std::string::size, which counts bytes: 40 letters of two bytes each make 80 and
// are refused.
constexpr size_t MAX_NAME = 64;
constexpr size_t MAX_STEPS = 64;
constexpr double MAX_TIMEOUT = 24.0 * 3600.0;

void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning(std::string(source) + ": " + what);
}

} // namespace

bool AdPlacements::HasPlacement(std::string_view placement) const {
    return std::find(value.begin(), value.end(), placement) != value.end();
}

// Writes to problem on failure alone, so the caller passes an empty string and tests it
// afterwards. Empty text and an object without "value" both give an empty list and no problem.
AdPlacements ParsePlacements(std::string_view text, std::string& problem) {
    AdPlacements placements;
    if (text.empty()) return placements;
    Platform::OrderedJson doc;
    try {
        doc = Platform::ParseJson(text, "placements");
    } catch (const std::exception& e) {
        problem = e.what();
        return placements;
    }
    if (!doc.is_object()) {
        problem = "a placement list is not an object";
        return placements;
    }
    const auto it = doc.find("value");
    if (it == doc.end()) return placements;
    if (!it->is_array() || it->size() > MAX_PLACEMENTS) {
        problem = "\"value\" is not a list of at most 64 placements";
        return placements;
    }
    for (const auto& item : *it) {
        // The type test must come first, because get_ref throws on a value that is not a string.
        if (!item.is_string() || item.get_ref<const std::string&>().size() > MAX_NAME) {
            problem = "a placement is not a text of at most 64 characters";
            // One bad entry drops the entries already collected: ["a", 5] gives an empty list, not
            // ["a"].
            return AdPlacements{};
        }
        placements.value.push_back(item.get<std::string>());
    }
    return placements;
}

// Replaces the three lists from the current texts, so it must run again after a text changes.
void AdsConfig::OnEnable(std::string_view source) {
    auto parse = [source](const std::string& text, const char* name) {
        std::string problem;
        AdPlacements placements = ParsePlacements(text, problem);
        if (!problem.empty()) Warn(source, std::string(name) + ": " + problem + "; no placements");
        return placements;
    };
    RewardedPlacements = parse(rewardPlacements, "rewardPlacements");
    InterPlacements = parse(interPlacements, "interPlacements");
    BannerPlacements = parse(bannerPlacements, "bannerPlacements");
}

// Each field is read on its own: a missing key keeps its default silently, a wrong type keeps it
// with a warning, and the other fields are still read.
AdsConfig AdsConfig::Parse(std::string_view text, std::string_view source) {
    AdsConfig config;
    Platform::OrderedJson doc;
    try {
        doc = Platform::ParseJson(text, source);
    } catch (const std::exception& e) {
        Warn(source, std::string(e.what()) + "; advertising stays off");
        return config;
    }
    // An array or a plain value is valid JSON too, but the lookups by name below need an object.
    if (!doc.is_object()) {
        Warn(source, "not an object; advertising stays off");
        return config;
    }
    auto flag = [&](const char* name, bool& out) {
        const auto it = doc.find(name);
        if (it == doc.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            Warn(source, std::string(name) + " is not a boolean");
    };
    // Both ends are allowed: 0 means no pause and 86400 is accepted, while -1 or 86401 keeps the
    // default.
    auto seconds = [&](const char* name, double& out) {
        const auto it = doc.find(name);
        if (it == doc.end()) return;
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 &&
            it->get<double>() <= MAX_TIMEOUT)
            out = it->get<double>();
        else
            Warn(source, std::string(name) + " is not a number of seconds from 0 to 86400");
    };
    // Accepts a list either as JSON inside a string or as a plain object. The object is dumped
    // back to text, so both forms reach ParsePlacements the same way.
    auto list = [&](const char* name, std::string& out) {
        const auto it = doc.find(name);
        if (it == doc.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else if (it->is_object())
            out = it->dump(); // the list written out rather than quoted
        else
            Warn(source, std::string(name) + " is not a placement list");
    };
    flag("isRewardedEnable", config.isRewardedEnable);
    flag("isInterEnabled", config.isInterEnabled);
    flag("isBannerEnabled", config.isBannerEnabled);
    seconds("interTimeoutAfterInter", config.interTimeoutAfterInter);
    seconds("interTimeoutAfterReward", config.interTimeoutAfterReward);
    seconds("interTimeoutAfterOpenApp", config.interTimeoutAfterOpenApp);
    list("rewardPlacements", config.rewardPlacements);
    list("interPlacements", config.interPlacements);
    list("bannerPlacements", config.bannerPlacements);
    // The list is taken whole or not at all: [1, 2.5] is refused because 2.5 is not an integer.
    if (const auto it = doc.find("interPerformSteps"); it != doc.end()) {
        if (it->is_array() && it->size() <= MAX_STEPS &&
            std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_number_integer(); })) {
            // Clamping in 64 bits before the cast keeps the result within int: -5 becomes 0 and
            // 5000000000 becomes 1000000000.
            for (const auto& v : *it)
                config.interPerformSteps.push_back(static_cast<int>(
                    std::clamp<std::int64_t>(v.template get<std::int64_t>(), 0, 1'000'000'000)));
        } else {
            Warn(source, "interPerformSteps is not a list of at most 64 whole numbers");
        }
    }
    // Has to follow the list calls above, since it parses the texts they store.
    config.OnEnable(source);
    return config;
}

AdsConfig AdsConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives the default configuration; an empty one opens and goes on
    // to Parse, which warns about it.
    if (!in) {
        Warn(file.string(), "cannot be read; advertising stays off");
        return AdsConfig{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

} // namespace Ads
