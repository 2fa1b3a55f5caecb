#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Ball {

// A curve from 0..1 to a value, through keys joined by straight segments and held flat beyond the
// first and last key. It scales the path preview's length and, at 1, the launch speed.
class PowerCurve {
public:
    struct Key {
        float time;
        float value;
    };
    // The straight line from (0, 0) to (1, 1).
    PowerCurve();
    explicit PowerCurve(std::vector<Key> keys);
    // Reads {"keys": [{"time": t, "value": v}, ...]}; a missing or broken file is reported and the
    // straight line stands in.
    static PowerCurve Load(const std::filesystem::path& file);
    // The same from the record's text; `source` names it in the warnings.
    static PowerCurve Parse(std::string_view text, const std::string& source);

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

} // namespace Ball
