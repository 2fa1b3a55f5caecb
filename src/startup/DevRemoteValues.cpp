/*
 * Keeps a table that lets the tuning values be walked without knowing their types: a row joins a
 * remote key, a kind and a small function that turns the handler's typed answer into text. No
 * value is stored here; calling a row's function asks the handler passed in, so the text is as
 * fresh as its getter. KindName gives the words for a row's kind. The key, the kind and the getter
 * of a row are tied together by nothing but the row itself, so they have to be changed together.
 */
#include "startup/DevRemoteValues.h"

#include "remote/RemoteSettingsHandler.h"
#include "util/ListText.h"

#include <cstdio>

namespace Startup {

namespace {
using R = Remote::RemoteSettingsHandler;
using Kind = DevRemoteValues::Kind;

// "%g" keeps six significant digits and drops trailing zeros, which hides the float's rounding
// tail: 0.1f becomes "0.1" and 2.0f becomes "2". Larger values lose digits, so 1234567 reads
// "1.23457e+06". The longest "%g" text is far shorter than the 32 characters of the buffer.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
} // namespace

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Entry; one that captured would not compile. A key is not always its getter's name
// ("musicVolume_2" is read by MusicVolume), so neither can be derived from the other.
const std::vector<DevRemoteValues::Entry>& DevRemoteValues::Entries() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference or pointers to its rows.
    static const std::vector<Entry> entries{
        {"rewardCrystalsOnWatchInMarket", Kind::Int,
         [](const R& r) { return std::to_string(r.RewardCrystalsOnWatchInMarket()); }},
        {"giftBallLevelsInterval", Kind::Int,
         [](const R& r) { return std::to_string(r.GiftBallLevelsInterval()); }},
        {"ab_test_group", Kind::Text, [](const R& r) { return r.ABTestGroup(); }},
        {"ballSpeed", Kind::Float, [](const R& r) { return Number(r.BallSpeed()); }},
        {"endLevelDelay", Kind::Float, [](const R& r) { return Number(r.EndLevelDelay()); }},
        {"ballSpawnDelay", Kind::Bool,
         [](const R& r) { return std::string(r.BallSpawnDelay() ? "true" : "false"); }},
        {"interstageDelay", Kind::Float, [](const R& r) { return Number(r.InterstageDelay()); }},
        {"endLevelTimer", Kind::Float, [](const R& r) { return Number(r.EndLevelTimer()); }},
        {"indicatorMinimum", Kind::Float, [](const R& r) { return Number(r.IndicatorMinimum()); }},
        {"indicatorMaximum", Kind::Float, [](const R& r) { return Number(r.IndicatorMaximum()); }},
        {"payCrystalsAmount", Kind::Int, [](const R& r) { return std::to_string(r.PayCrystalsAmount()); }},
        {"payCrystalsOnLoose", Kind::Bool,
         [](const R& r) { return std::string(r.PayCrystalsOnLoose() ? "true" : "false"); }},
        {"trajectoryWidth", Kind::Float, [](const R& r) { return Number(r.TrajectoryWidth()); }},
        {"trajectoryLength", Kind::Float, [](const R& r) { return Number(r.TrajectoryLength()); }},
        {"ballMassZeroTimer", Kind::Float, [](const R& r) { return Number(r.BallMassZeroTimer()); }},
        {"dominosLeftCount", Kind::Int, [](const R& r) { return std::to_string(r.DominosLeftCount()); }},
        {"musicVolume_2", Kind::Float, [](const R& r) { return Number(r.MusicVolume()); }},
        {"ballOpenPrices", Kind::IntList,
         [](const R& r) { return Util::ListText::Join(r.BallOpenPrices()); }},
        {"planetPrices", Kind::IntList, [](const R& r) { return Util::ListText::Join(r.PlanetPrices()); }},
        {"crystalsMultFactor", Kind::Int, [](const R& r) { return std::to_string(r.CrystalsMultFactor()); }},
        {"crystalsMultFrom", Kind::Int, [](const R& r) { return std::to_string(r.CrystalsMultFrom()); }},
        {"levelsWithRate", Kind::IntList,
         [](const R& r) { return Util::ListText::Join(r.LevelsWithRate()); }},
        {"minLevelForRateUs", Kind::Int, [](const R& r) { return std::to_string(r.MinLevelForRateUs()); }},
        {"notify_Hour", Kind::Int, [](const R& r) { return std::to_string(r.NotifyHour()); }},
        {"present_names", Kind::TextList, [](const R& r) { return Util::ListText::Join(r.PresentNames()); }},
        {"spec_present_names", Kind::TextList,
         [](const R& r) { return Util::ListText::Join(r.SpecPresentNames()); }},
        {"present_minutes", Kind::IntList,
         [](const R& r) { return Util::ListText::Join(r.PresentMinutes()); }},
        {"reward_crystals", Kind::IntList,
         [](const R& r) { return Util::ListText::Join(r.RewardCrystals()); }},
        {"ad_ContinueType", Kind::Int, [](const R& r) { return std::to_string(r.AdContinueType()); }},
        {"ad_CrystalsMultType", Kind::Int, [](const R& r) { return std::to_string(r.AdCrystalsMultType()); }},
        {"ad_KeyRewardType", Kind::Int, [](const R& r) { return std::to_string(r.AdKeyRewardType()); }},
        {"ad_EndLevelType", Kind::Int, [](const R& r) { return std::to_string(r.AdEndLevelType()); }},
        {"ad_EndLevelStartFrom", Kind::Int,
         [](const R& r) { return std::to_string(r.AdEndLevelStartFrom()); }},
        {"ad_InterTimeout", Kind::Float, [](const R& r) { return Number(r.AdInterTimeout()); }},
        {"ad_RewardTimeout", Kind::Float, [](const R& r) { return Number(r.AdRewardTimeout()); }},
        {"loc_notification_news_headers", Kind::TextList,
         [](const R& r) { return Util::ListText::Join(r.LocNewsHeaders()); }},
        {"loc_notification_news_texts", Kind::TextList,
         [](const R& r) { return Util::ListText::Join(r.LocNewsTexts()); }},
        {"loc_notification_daily_headers", Kind::TextList,
         [](const R& r) { return Util::ListText::Join(r.LocDailyHeaders()); }},
        {"loc_notification_daily_texts", Kind::TextList,
         [](const R& r) { return Util::ListText::Join(r.LocDailyTexts()); }},
    };
    return entries;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// Kind grows.
const char* DevRemoteValues::KindName(Kind kind) {
    switch (kind) {
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::Bool:
        return "bool";
    case Kind::Text:
        return "text";
    case Kind::IntList:
        return "int list";
    case Kind::TextList:
        return "text list";
    }
    // Reached when `kind` holds a value outside the enumerators, for example after a cast from an
    // integer.
    return "";
}

} // namespace Startup
