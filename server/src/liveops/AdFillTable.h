#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace LiveOps {

// How the studio's ad network fills, per format (interstitial, rewarded, banner), from ads.json in the
// data folder: the share of requests that fill, the load latency, and the impression's revenue figures.
// A fault (no-fill, load-error, show-error, slow) makes every game play it, for trials.
class AdFillTable {
public:
    struct Format {
        double fillRate = 1.0;  // 0..1
        int latencyMs = 800;    // 0..120000
        double revenue = 0.0;   // publisher revenue of one impression, 0..1000
        std::string currency = "USD";
        std::string precision = "estimated";
        std::string fault = "none";
    };

    // Every format filling at once-a-second latency with typical revenues.
    AdFillTable();
    // {"formats": {"interstitial": {"fill_rate": 0.9, "latency_ms": 800, "revenue": 0.012,
    //   "currency": "USD", "precision": "estimated", "fault": "none"}, ...}}; a format left out keeps
    // its defaults. Throws std::invalid_argument naming the entry that is wrong.
    static AdFillTable FromJson(const nlohmann::json& document);

    const Format* For(const std::string& format) const;
    // The answer to one request: `draw` in [0, 1) decides the fill.
    static nlohmann::json Answer(const Format& format, double draw);

private:
    std::map<std::string, Format> _formats;
};

} // namespace LiveOps
