/*
 * Lays an operator's JSON document over built-in defaults and turns one format plus one random
 * draw into the answer for a game. Parsing works on a fresh table and throws at the first bad
 * entry, so a caller gets a complete table or none. The answering step keeps no state: the caller
 * supplies the draw, which makes a result repeatable.
 */
#include "liveops/AdFillTable.h"

#include <cmath>
#include <stdexcept>

namespace LiveOps {

namespace {

using nlohmann::json;

constexpr std::size_t MAX_TEXT = 64;

// A missing key gives the fallback unchecked. A present one, null included, must be a finite
// number, and both bounds are allowed values.
double Number(const json& entry, const char* key, double fallback, double low, double high,
              const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
        it->get<double>() > high)
        throw std::invalid_argument(where + "." + key + " is not a number of " + json(low).dump() + " to " +
                                    json(high).dump());
    return it->get<double>();
}

std::string Text(const json& entry, const char* key, const std::string& fallback, const std::string& where) {
    const auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    // The length is counted in bytes, so letters outside ASCII use up the limit faster.
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        it->get_ref<const std::string&>().size() > MAX_TEXT)
        throw std::invalid_argument(where + "." + key + " is not a text of 1 to 64 characters");
    return it->get<std::string>();
}

} // namespace

AdFillTable::AdFillTable() {
    // These three keys are also the list of known formats: FromJson looks names up here and
    // refuses the others.
    _formats["interstitial"].revenue = 0.012;
    _formats["rewarded"].revenue = 0.025;
    _formats["banner"].revenue = 0.001;
}

AdFillTable AdFillTable::FromJson(const json& document) {
    if (!document.is_object()) throw std::invalid_argument("expected an object");
    AdFillTable table;
    const auto formats = document.find("formats");
    if (formats == document.end()) return table;
    if (!formats->is_object()) throw std::invalid_argument("\"formats\" is not an object");
    for (const auto& [name, entry] : formats->items()) {
        const std::string where = "formats." + name;
        const auto known = table._formats.find(name);
        if (known == table._formats.end())
            throw std::invalid_argument(where + " is no format (interstitial, rewarded, banner)");
        if (!entry.is_object()) throw std::invalid_argument(where + " is not an object");
        // The reference points into the table, so the current defaults serve as fallbacks. A
        // banner entry of {"fill_rate": 0.5} changes the rate and keeps the revenue of 0.001.
        Format& f = known->second;
        f.fillRate = Number(entry, "fill_rate", f.fillRate, 0.0, 1.0, where);
        // The range check runs before the cast, so the value fits an int; the cast drops a
        // fraction, 99.9 becoming 99.
        f.latencyMs = static_cast<int>(Number(entry, "latency_ms", f.latencyMs, 0.0, 120000.0, where));
        f.revenue = Number(entry, "revenue", f.revenue, 0.0, 1000.0, where);
        f.currency = Text(entry, "currency", f.currency, where);
        f.precision = Text(entry, "precision", f.precision, where);
        f.fault = Text(entry, "fault", f.fault, where);
        if (f.fault != "none" && f.fault != "no-fill" && f.fault != "load-error" && f.fault != "show-error" &&
            f.fault != "slow")
            throw std::invalid_argument(where + ".fault is none, no-fill, load-error, show-error or slow");
    }
    return table;
}

// The pointer leads into this table's map and is good only while the table lives; an unknown
// format gives null.
const AdFillTable::Format* AdFillTable::For(const std::string& format) const {
    const auto it = _formats.find(format);
    return it == _formats.end() ? nullptr : &it->second;
}

json AdFillTable::Answer(const Format& format, double draw) {
    // The comparison is strict: with a draw in [0, 1), a rate of 0 never fills and a rate of 1
    // always does.
    json answer{{"fill", draw < format.fillRate}, {"latency_ms", format.latencyMs}};
    if (draw < format.fillRate) {
        answer["revenue"] = format.revenue;
        answer["currency"] = format.currency;
        answer["precision"] = format.precision;
    } else {
        answer["error"] = "no fill";
    }
    // The fault is reported beside the fill decision and does not change it.
    if (format.fault != "none") answer["fault"] = format.fault;
    return answer;
}

} // namespace LiveOps
