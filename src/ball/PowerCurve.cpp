/*
 * Builds a piecewise linear curve from JSON keys and evaluates it. Load reads the text, Parse
 * turns it into keys, and the constructor cleans and sorts them, which Evaluate relies on.
 * Unusable input ends in the default straight line, so callers get a curve either way.
 */
#include "ball/PowerCurve.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <cmath>

namespace Ball {

PowerCurve::PowerCurve() : _keys{{0.0f, 0.0f}, {1.0f, 1.0f}} {}

PowerCurve::PowerCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Non-finite keys go first, since a NaN time would break the ordering the sort needs. The
    // stable sort keeps keys of equal time in their given order, which makes a step.
    std::erase_if(_keys, [](const Key& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (_keys.empty()) *this = PowerCurve();
}

PowerCurve PowerCurve::Load(const std::filesystem::path& file) {
    auto text = Platform::AssetPaths::ReadText(file);
    if (!text) return PowerCurve();
    return Parse(*text, file.filename().string());
}

PowerCurve PowerCurve::Parse(std::string_view text, const std::string& source) {
    try {
        Platform::OrderedJson doc = Platform::ParseJson(text, source);
        Platform::JsonReader root(doc, source);
        auto keys = root.ReadList<Key>("keys", [](const Platform::JsonReader& k) {
            return Key{k.ReadFloat("time"), k.ReadFloat("value")};
        });
        if (keys.empty()) {
            Platform::Log::Warning(source + ": the power curve has no keys; a straight line stands in");
            return PowerCurve();
        }
        return PowerCurve(std::move(keys));
    } catch (const Platform::JsonError& e) {
        Platform::Log::Warning(std::string(e.what()) + "; a straight line stands in");
        return PowerCurve();
    }
}

float PowerCurve::Evaluate(float t) const {
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    for (size_t i = 1; i < _keys.size(); ++i) {
        const Key& b = _keys[i];
        if (t > b.time) continue;
        const Key& a = _keys[i - 1];
        const float span = b.time - a.time;
        // With keys (0.5, 0.2) and (1, 1), t = 0.75 gives 0.2 + 0.8 * 0.25 / 0.5 = 0.6.
        return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
    }
    return _keys.back().value;
}

} // namespace Ball
