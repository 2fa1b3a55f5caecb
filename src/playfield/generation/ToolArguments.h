#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace Playfield::Generation {

// The level tool's command line: plain arguments first, then options, each option taking the plain
// tokens that follow it ("--points 1,0 2,1", "--path-finding").
class ToolArguments {
public:
    struct Option {
        std::string name; // without the leading "--"
        std::vector<std::string> values;
    };
    explicit ToolArguments(const std::vector<std::string>& tokens);

    const std::vector<std::string>& Positional() const { return _positional; }
    const std::vector<Option>& Options() const { return _options; }
    // The last occurrence of an option, or none.
    const Option* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }

    static bool IsOption(const std::string& token) { return token.size() > 2 && token.rfind("--", 0) == 0; }

    static std::optional<float> Number(const std::string& text);
    static std::optional<int> Integer(const std::string& text);
    // "x,z" on the table (height 0) or "x,y,z".
    static std::optional<Platform::Vector3> Point(const std::string& text, bool onTable);
    // "RRGGBB", "#RRGGBB", "RRGGBBAA" or floats "r,g,b[,a]".
    static std::optional<Platform::Color> ParseColor(const std::string& text);

private:
    std::vector<std::string> _positional;
    std::vector<Option> _options;
};

} // namespace Playfield::Generation
